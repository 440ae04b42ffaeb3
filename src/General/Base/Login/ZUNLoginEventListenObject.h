#pragma once

#include <functional>
#include <memory>

#include "Platform/Foundation/NSObject.h"

class ZUNLoginUser;

// One login-change listener: a weakly held target and the block told of
// every change of the login user. The listener is dead once its target is
// gone; there is no other way to remove it.
class ZUNLoginEventListenObject : public NSObject {
public:
    using ActionBlock =
        std::function<void(const std::shared_ptr<ZUNLoginUser>& oldUser, const std::shared_ptr<ZUNLoginUser>& newUser)>;

    ZUNLoginEventListenObject(std::weak_ptr<NSObject> target, ActionBlock actionBlock);
    ~ZUNLoginEventListenObject() override;

    const std::weak_ptr<NSObject>& target() const { return target_; }
    // True while the target lives.
    bool isAvailable() const;
    // Calls the block while the target lives (keeping it alive during the
    // call); does nothing once it is gone.
    void triggerWithOldUser(const std::shared_ptr<ZUNLoginUser>& oldUser,
                            const std::shared_ptr<ZUNLoginUser>& newUser) const;

private:
    std::weak_ptr<NSObject> target_;
    ActionBlock actionBlock_;
};
