#include "General/Base/UserInfo/ZUNUserInfoEventLisetenObject.h"

#include <utility>

ZUNUserInfoEventLisetenObject::ZUNUserInfoEventLisetenObject(std::weak_ptr<NSObject> target, ActionBlock actionBlock)
    : target_(std::move(target)), actionBlock_(std::move(actionBlock)) {}

ZUNUserInfoEventLisetenObject::~ZUNUserInfoEventLisetenObject() = default;

bool ZUNUserInfoEventLisetenObject::isAvailable() const {
    return !target_.expired();
}

void ZUNUserInfoEventLisetenObject::triggerWithNewUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo) const {
    const auto alive = target_.lock();
    if (!alive || !actionBlock_) return;
    actionBlock_(userInfo);
}
