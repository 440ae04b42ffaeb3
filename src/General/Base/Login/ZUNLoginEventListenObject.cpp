#include "General/Base/Login/ZUNLoginEventListenObject.h"

#include <utility>

ZUNLoginEventListenObject::ZUNLoginEventListenObject(std::weak_ptr<NSObject> target, ActionBlock actionBlock)
    : target_(std::move(target)), actionBlock_(std::move(actionBlock)) {}

ZUNLoginEventListenObject::~ZUNLoginEventListenObject() = default;

bool ZUNLoginEventListenObject::isAvailable() const {
    return !target_.expired();
}

void ZUNLoginEventListenObject::triggerWithOldUser(const std::shared_ptr<ZUNLoginUser>& oldUser,
                                                   const std::shared_ptr<ZUNLoginUser>& newUser) const {
    const auto alive = target_.lock();
    if (!alive || !actionBlock_) return;
    actionBlock_(oldUser, newUser);
}
