#include "General/Base/Login/ZUNLoginUser.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"

namespace {

std::string loginUserKeychainService() {
    return NSBundle::mainBundle()->bundleIdentifier();
}

std::string loginUserEntry(const Json& dictionary, const char* key) {
    const auto found = dictionary.find(key);
    if (found == dictionary.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

}  // namespace

ZUNLoginUser::~ZUNLoginUser() = default;

std::shared_ptr<ZUNLoginUser> ZUNLoginUser::initWithCoinrailUser(const std::shared_ptr<CorvaneCoinrailUser>& user) {
    if (!user) return nullptr;
    const auto present = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    if (!present(user->uid) || !present(user->deviceId) || !present(user->token)) return nullptr;
    return std::make_shared<ZUNLoginUser>(*user->uid, *user->deviceId, *user->token);
}

std::shared_ptr<ZUNLoginUser> ZUNLoginUser::lastLoginUserFormKeyChain() {
    const auto stored = PlatformKeychain::stringForService(loginUserKeychainService(), kKeychainKey);
    if (!stored) return nullptr;
    const auto dictionary = NSJSONSerialization::JSONObjectWithData(*stored);
    if (!dictionary || !dictionary->is_object()) return nullptr;
    return std::make_shared<ZUNLoginUser>(
        loginUserEntry(*dictionary, kUserIdKey), loginUserEntry(*dictionary, kDeviceIdKey),
        loginUserEntry(*dictionary, kTokenKey), loginUserEntry(*dictionary, kDisplayNameKey));
}

void ZUNLoginUser::clearKeychain() {
    PlatformKeychain::deleteItem(loginUserKeychainService(), kKeychainKey);
}

bool ZUNLoginUser::saveToKeychain() const {
    return PlatformKeychain::setString(keychainDictionary().dump(), loginUserKeychainService(), kKeychainKey);
}

Json ZUNLoginUser::keychainDictionary() const {
    return Json{{kUserIdKey, userId}, {kDeviceIdKey, deviceId}, {kTokenKey, token}, {kDisplayNameKey, displayName}};
}

bool ZUNLoginUser::isEqualToUser(const ZUNLoginUser& other) const {
    return userId == other.userId && deviceId == other.deviceId && token == other.token &&
           displayName == other.displayName;
}
