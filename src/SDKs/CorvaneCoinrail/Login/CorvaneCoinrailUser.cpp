#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& userDelegatesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::weak_ptr<CorvaneCoinrailDelegate>& userDelegateSlot() {
    static std::weak_ptr<CorvaneCoinrailDelegate> slot;
    return slot;
}
std::weak_ptr<CorvaneCoinrailBackgroundLoginDelegate>& userBackgroundDelegateSlot() {
    static std::weak_ptr<CorvaneCoinrailBackgroundLoginDelegate> slot;
    return slot;
}

}  // namespace

std::optional<std::string> CorvaneCoinrailUser::originGuestUid() const {
    if (!originGuestUid_ || originGuestUid_->empty()) return std::nullopt;
    return originGuestUid_;
}

std::string CorvaneCoinrailUser::description() const {
    const auto show = [](const std::optional<std::string>& v) { return v ? *v : std::string("(null)"); };
    const auto secret = [](const std::optional<std::string>& v) {
        return v ? std::string("(set)") : std::string("(null)");
    };
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("<CorvaneCoinrailUser: ") + address + "> deviceId:" + show(deviceId) +
           ", passmereDeviceId: " + show(passmereDeviceId) + ", uid:" + show(uid) + ", token:" + secret(token) +
           "\ntype:" + show(userType) + ", ext_access_token:" + secret(extAccessToken) +
           ",origin_guest_uid:" + show(originGuestUid()) + ", username: " + show(username) +
           ", avatar:" + show(avatar) + ", nickname:" + show(nickname);
}

std::shared_ptr<CorvaneCoinrailDelegate> CorvaneCoinrailHostDelegates::delegate() {
    std::lock_guard lock(userDelegatesMutex());
    return userDelegateSlot().lock();
}

void CorvaneCoinrailHostDelegates::setDelegate(const std::shared_ptr<CorvaneCoinrailDelegate>& delegate) {
    std::lock_guard lock(userDelegatesMutex());
    userDelegateSlot() = delegate;
}

std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate> CorvaneCoinrailHostDelegates::backgroundLoginDelegate() {
    std::lock_guard lock(userDelegatesMutex());
    return userBackgroundDelegateSlot().lock();
}

void CorvaneCoinrailHostDelegates::setBackgroundLoginDelegate(
    const std::shared_ptr<CorvaneCoinrailBackgroundLoginDelegate>& delegate) {
    std::lock_guard lock(userDelegatesMutex());
    userBackgroundDelegateSlot() = delegate;
}
