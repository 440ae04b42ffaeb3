#include "General/Base/Push/BelfryManager.h"

#include <cmath>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/PlatformKeychain.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/Belfry/Belfry.h"

namespace {

std::string belfryKeeperService() {
    return NSBundle::mainBundle()->bundleIdentifier();
}

std::optional<NSData> belfryKeeperFromHex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    NSData bytes;
    bytes.reserve(text.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

}  // namespace

std::shared_ptr<BelfryManager> BelfryManager::manager() {
    static const std::shared_ptr<BelfryManager> keeper = std::make_shared<BelfryManager>();
    return keeper;
}

std::optional<NSData> BelfryManager::storedDeviceToken() {
    const auto text = PlatformKeychain::stringForService(belfryKeeperService(), keychainAccount);
    if (!text) return std::nullopt;
    return belfryKeeperFromHex(*text);
}

void BelfryManager::setDeviceToken(const NSData& deviceToken) {
    ZUN_ASSERT_MAIN_THREAD();
    deviceToken_ = deviceToken;
    const auto stored = storedDeviceToken();
    const std::string hex = Belfry::serializeDeviceToken(deviceToken);
    if (stored != deviceToken) {
        if (stored)
            Belfry::deleteDeviceToken(
                stored, [] {}, [](long) {});
        PlatformKeychain::setString(hex, belfryKeeperService(), keychainAccount);
    }
    belfryDeviceToken_ = hex;
    Belfry::registerDeviceToken(
        deviceToken, [] {}, [](long) {});
    reportToAppServer();
}

void BelfryManager::registerOrDeleteBelfryDeviceTokenToAppServer() {
    ZUN_ASSERT_MAIN_THREAD();
    reportToAppServer();
}

void BelfryManager::reportToAppServer() {
    const auto interface = ZUNHTTPInterfaceManager::manager();
    const auto now = static_cast<NSUInteger>(std::trunc(NSDate::date().timeIntervalSince1970()));
    if (!deviceToken_ || deviceToken_->empty()) return;
    interface->updateBelfryToken(
        belfryDeviceToken_.value_or(""), now, [](const auto&) {}, [](const auto&) {});
}
