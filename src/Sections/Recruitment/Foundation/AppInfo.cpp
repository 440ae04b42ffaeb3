#include "Sections/Recruitment/Foundation/AppInfo.h"

#include <cmath>

#include "General/Additions/NSString+MD5.h"
#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Recruitment/Foundation/HRDes.h"
#include "Sections/Recruitment/Foundation/LoginUser.h"
#include "Sections/Recruitment/Foundation/RecruitmentKeys.h"

namespace {

std::string newClientId() {
    std::string id;
    for (const char c : lowercaseString(NSUUID::UUID().UUIDString())) {
        if (c != '-') id.push_back(c);
    }
    return id;
}

}  // namespace

std::shared_ptr<AppInfo> AppInfo::share() {
    static const auto shared = std::make_shared<AppInfo>();
    return shared;
}

AppInfo::AppInfo()
    : host_(kDefaultHost),
      fileServiceHost_(kDefaultFileServiceHost),
      cri_(newClientId()),
      borderWidth_(PlatformNumberText::doubleValue(PlatformDevice::systemVersion()) < 8.0 ? 1.0 : 0.5),
      timeKey_(RecruitmentKeys::timeKey()),
      identifierKey_(RecruitmentKeys::identifierKey()),
      desVector_(RecruitmentKeys::vector()),
      dateDigit_(RecruitmentKeys::dateDigit()) {}

std::string AppInfo::host() const {
    std::lock_guard lock(mutex_);
    return host_;
}
void AppInfo::setHost(std::string host) {
    std::lock_guard lock(mutex_);
    host_ = host.empty() ? std::string(kDefaultHost) : std::move(host);
}

std::string AppInfo::fileServiceHost() const {
    std::lock_guard lock(mutex_);
    return fileServiceHost_;
}
void AppInfo::setFileServiceHost(std::string host) {
    std::lock_guard lock(mutex_);
    fileServiceHost_ = host.empty() ? std::string(kDefaultFileServiceHost) : std::move(host);
}

std::shared_ptr<LoginUser> AppInfo::loginUser() {
    std::lock_guard lock(mutex_);
    if (!loginUser_) loginUser_ = std::make_shared<LoginUser>();
    return loginUser_;
}
void AppInfo::setLoginUser(std::shared_ptr<LoginUser> user) {
    std::lock_guard lock(mutex_);
    loginUser_ = std::move(user);
}

std::string AppInfo::appName() const {
    std::lock_guard lock(mutex_);
    return appName_;
}
void AppInfo::setAppName(std::string name) {
    std::lock_guard lock(mutex_);
    appName_ = std::move(name);
}
bool AppInfo::isLockpip() const {
    return appName() == kAppNameLockpip;
}
bool AppInfo::isCorvaneGame() const {
    return appName() == kAppNameCorvaneGame;
}

std::string AppInfo::cri() const {
    return cri_;
}

double AppInfo::borderWidth() const {
    std::lock_guard lock(mutex_);
    return borderWidth_;
}
void AppInfo::setBorderWidth(double width) {
    std::lock_guard lock(mutex_);
    borderWidth_ = width;
}

std::shared_ptr<UIViewController> AppInfo::resumesVC() const {
    std::lock_guard lock(mutex_);
    return resumesVC_.lock();
}
void AppInfo::setResumesVC(const std::shared_ptr<UIViewController>& screen) {
    std::lock_guard lock(mutex_);
    resumesVC_ = screen;
}

#define ZUN_APP_INFO_TEXT(getter, setter, member) \
    std::string AppInfo::getter() const {         \
        std::lock_guard lock(mutex_);             \
        return member;                            \
    }                                             \
    void AppInfo::setter(std::string value) {     \
        std::lock_guard lock(mutex_);             \
        member = std::move(value);                \
    }
ZUN_APP_INFO_TEXT(passport, setPassport, passport_)
ZUN_APP_INFO_TEXT(bindedPassport, setBindedPassport, bindedPassport_)
ZUN_APP_INFO_TEXT(lockpipSN, setLockpipSN, lockpipSN_)
ZUN_APP_INFO_TEXT(deviceId, setDeviceId, deviceId_)
ZUN_APP_INFO_TEXT(timeKey, setTimeKey, timeKey_)
ZUN_APP_INFO_TEXT(identifierKey, setIdentifierKey, identifierKey_)
ZUN_APP_INFO_TEXT(desVector, setDesVector, desVector_)
ZUN_APP_INFO_TEXT(dateDigit, setDateDigit, dateDigit_)
#undef ZUN_APP_INFO_TEXT

std::vector<std::string> AppInfo::userPassports() const {
    std::lock_guard lock(mutex_);
    return userPassports_;
}
void AppInfo::setUserPassports(std::vector<std::string> passports) {
    std::lock_guard lock(mutex_);
    userPassports_ = std::move(passports);
}

std::int32_t AppInfo::lockpipBindingState() const {
    std::lock_guard lock(mutex_);
    return lockpipBindingState_;
}
void AppInfo::setLockpipBindingState(std::int32_t state) {
    std::lock_guard lock(mutex_);
    lockpipBindingState_ = state;
}

std::string AppInfo::requestAccount() const {
    std::lock_guard lock(mutex_);
    return appName_ == kAppNameLockpip ? lockpipSN_ : passport_;
}

std::optional<std::string> AppInfo::requestIdentifier() const {
    const auto seconds = static_cast<long long>(std::floor(PlatformClock::wallTime()));
    const std::string time = std::to_string(seconds * 1000);
    const auto enciphered = HRDes::encryptUseDES(time, identifierKey(), desVector());
    if (!enciphered) return std::nullopt;
    return cri_ + MD5Digest(time) + *enciphered;
}
