#pragma once
#include <functional>
#include <memory>

#include "Platform/Foundation/NSObject.h"

class ZUNServerConfigModel;

// One listener of a configuration class: a weak target and the callback that
// receives the reloaded model. The record is dead once its target is gone.
class ZUNServerConfigEventListenObject : public NSObject {
public:
    using ActionBlock = std::function<void(const std::shared_ptr<ZUNServerConfigModel>& newModel)>;

    ZUNServerConfigEventListenObject(std::weak_ptr<NSObject> target, ActionBlock actionBlock);
    ~ZUNServerConfigEventListenObject() override;

    const std::weak_ptr<NSObject>& target() const { return target_; }
    const ActionBlock& actionBlock() const { return actionBlock_; }

    // True while the target lives.
    bool isAvailable() const;
    // Calls the callback with the model.
    void triggerWithNewModel(const std::shared_ptr<ZUNServerConfigModel>& newModel) const;

private:
    std::weak_ptr<NSObject> target_;
    ActionBlock actionBlock_;
};
