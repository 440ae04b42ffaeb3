/*
 * Pairs a callback with a weakly held target, whose life decides whether the record still counts.
 * Triggering doesn't check the target, so the caller must lock it first and hold it during the
 * call.
 */
#include "General/ServerConfig/ZUNServerConfigEventListenObject.h"

ZUNServerConfigEventListenObject::ZUNServerConfigEventListenObject(std::weak_ptr<NSObject> target,
                                                                   ActionBlock actionBlock)
    : target_(std::move(target)), actionBlock_(std::move(actionBlock)) {}

ZUNServerConfigEventListenObject::~ZUNServerConfigEventListenObject() = default;

bool ZUNServerConfigEventListenObject::isAvailable() const {
    return !target_.expired();
}

void ZUNServerConfigEventListenObject::triggerWithNewModel(
    const std::shared_ptr<ZUNServerConfigModel>& newModel) const {
    if (actionBlock_) actionBlock_(newModel);
}
