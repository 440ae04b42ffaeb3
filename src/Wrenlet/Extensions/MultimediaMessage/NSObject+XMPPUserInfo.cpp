#include "Wrenlet/Extensions/MultimediaMessage/NSObject+XMPPUserInfo.h"

namespace {
// The association key; its address is what counts.
const char kXMPPUserInfoAssociationKey = 0;

std::mutex& xmppUserInfoCreationMutex() {
    static std::mutex mutex;
    return mutex;
}
}  // namespace

void XMPPUserInfo::setObject(const std::string& key, std::any value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!value.has_value()) {
        values_.erase(key);
    } else {
        values_[key] = std::move(value);
    }
}

std::any XMPPUserInfo::objectForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = values_.find(key);
    return it == values_.end() ? std::any() : it->second;
}

void XMPPUserInfo::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.erase(key);
}

std::size_t XMPPUserInfo::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.size();
}

std::shared_ptr<XMPPUserInfo> xmppUserInfo(NSObject& object) {
    // Two first reads on two threads must end with one dictionary.
    std::lock_guard<std::mutex> lock(xmppUserInfoCreationMutex());
    if (auto* existing = object.associatedValue<std::shared_ptr<XMPPUserInfo>>(&kXMPPUserInfoAssociationKey)) {
        if (*existing) return *existing;
    }
    auto created = std::make_shared<XMPPUserInfo>();
    object.setAssociatedObject(&kXMPPUserInfoAssociationKey, created);
    return created;
}

void setXmppUserInfo(NSObject& object, std::shared_ptr<XMPPUserInfo> userInfo) {
    std::lock_guard<std::mutex> lock(xmppUserInfoCreationMutex());
    if (userInfo) {
        object.setAssociatedObject(&kXMPPUserInfoAssociationKey, std::move(userInfo));
    } else {
        object.setAssociatedObject(&kXMPPUserInfoAssociationKey, std::any());
    }
}
