#include "SDKs/Analytics/DADeviceInfo.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/CommonCrypto/SecRandom.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformReachability.h"

namespace {

constexpr const char* kDADeviceInfoUdidKey = "gaugewell.device.udid";

bool daDeviceInfoIsUdid(const std::string& text) {
    if (text.size() != 40) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string daDeviceInfoHexAddress(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        if (i) text += ':';
        text += pair;
    }
    return text;
}

std::optional<std::string> daDeviceInfoDisplayName(bool language, const std::string& code) {
    if (code.empty()) return std::nullopt;
    const icu::Locale subject(code.c_str());
    const icu::Locale current(NSLocale::currentLocale().localeIdentifier().c_str());
    icu::UnicodeString name;
    if (language) {
        subject.getDisplayLanguage(current, name);
    } else {
        const icu::Locale region(("und_" + code).c_str());
        region.getDisplayCountry(current, name);
    }
    std::string text;
    name.toUTF8String(text);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::string DADeviceInfo::sdkVersion() {
    return "1.5";
}

std::string DADeviceInfo::udid() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (auto stored = defaults->stringForKey(kDADeviceInfoUdidKey); stored && daDeviceInfoIsUdid(*stored)) {
        return *stored;
    }
    // Derived from the vendor identifier where there is one, so that a wiped
    // defaults file gives the same identifier again; random otherwise.
    NSData seed;
    if (auto vendor = PlatformDevice::identifierForVendor()) {
        seed = dataFromString("gaugewell:" + *vendor);
    } else if (auto random = SecRandomCopyBytes(32)) {
        seed = *random;
    }
    const std::string made = hexEncodedString(CC_SHA1(seed));
    defaults->setObject(made, kDADeviceInfoUdidKey);
    return made;
}

std::optional<std::string> DADeviceInfo::adid() {
    return PlatformDevice::advertisingIdentifier();
}

std::string DADeviceInfo::idfv() {
    return PlatformDevice::identifierForVendor().value_or("");
}

std::string DADeviceInfo::platform() {
    return PlatformDevice::model();
}

std::string DADeviceInfo::os() {
    return "iOS";
}

std::string DADeviceInfo::osVersionOnlyNumber() {
    return PlatformDevice::systemVersion();
}

std::string DADeviceInfo::osVersion() {
    return os() + " " + osVersionOnlyNumber();
}

std::optional<std::string> DADeviceInfo::model() {
    std::size_t length = 0;
    if (PlatformDevice::sysctlbyname("hw.machine", nullptr, &length, nullptr, 0) != 0 || length == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(length);
    if (PlatformDevice::sysctlbyname("hw.machine", buffer.data(), &length, nullptr, 0) != 0) return std::nullopt;
    return std::string(buffer.data());
}

std::optional<std::string> DADeviceInfo::macAddr2() {
    const auto bytes = PlatformDevice::linkLayerAddress();
    if (bytes.size() < 6) return std::nullopt;
    return daDeviceInfoHexAddress({bytes.begin(), bytes.begin() + 6});
}

std::string DADeviceInfo::macAddr() {
    return daDeviceInfoHexAddress(PlatformDevice::linkLayerAddress());
}

std::string DADeviceInfo::resolution() {
    const CGRect bounds = PlatformDevice::screenBounds();
    const CGFloat scale = PlatformDevice::screenScale();
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", static_cast<double>(bounds.size.width * scale),
                  static_cast<double>(bounds.size.height * scale));
    return text;
}

std::optional<std::string> DADeviceInfo::carrier() {
    return PlatformDevice::carrierName();
}

std::optional<std::string> DADeviceInfo::networkType() {
    switch (PlatformReachability::status()) {
        case PlatformReachabilityStatusNotReachable:
            return "unreachable";
        case PlatformReachabilityStatusReachableViaWiFi:
            return "wifi";
        case PlatformReachabilityStatusReachableViaWWAN:
            return "cellular";
        default:
            return std::nullopt;
    }
}

std::optional<std::string> DADeviceInfo::localeLanguage() {
    const auto languages = PlatformDevice::preferredLanguages();
    if (languages.empty()) return std::nullopt;
    return daDeviceInfoDisplayName(true, languages.front());
}

std::optional<std::string> DADeviceInfo::localeCountry() {
    const icu::Locale current(NSLocale::currentLocale().localeIdentifier().c_str());
    const std::string country = current.getCountry();
    return daDeviceInfoDisplayName(false, country);
}

std::string DADeviceInfo::wifiSsid() {
    const auto network = PlatformDevice::currentWiFiNetwork();
    return network ? network->ssid : std::string();
}

std::string DADeviceInfo::wifiBssid() {
    const auto network = PlatformDevice::currentWiFiNetwork();
    return network ? network->bssid : std::string();
}
