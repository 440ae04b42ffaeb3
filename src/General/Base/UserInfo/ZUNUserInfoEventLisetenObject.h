#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/NSObject.h"

class ZUNUserInfoModel;

// One profile listener: a weakly held target and the block told of every new
// profile (null after a logout). Dead once its target is gone.
class ZUNUserInfoEventLisetenObject : public NSObject {
public:
    using ActionBlock = std::function<void(const std::shared_ptr<ZUNUserInfoModel>& userInfo)>;

    ZUNUserInfoEventLisetenObject(std::weak_ptr<NSObject> target, ActionBlock actionBlock);
    ~ZUNUserInfoEventLisetenObject() override;

    const std::weak_ptr<NSObject>& target() const { return target_; }
    bool isAvailable() const;
    // Calls the block while the target lives (kept alive during the call).
    void triggerWithNewUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo) const;

private:
    std::weak_ptr<NSObject> target_;
    ActionBlock actionBlock_;
};
