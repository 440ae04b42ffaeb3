#include "SDKs/CorvaneTallyline/CorvaneTallylineDeviceInfo.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/PlatformDevice.h"

std::optional<std::string> CorvaneTallylineDeviceInfo::device() {
    return PlatformDevice::machineIdentifier();
}

std::optional<std::string> CorvaneTallylineDeviceInfo::osName() {
    return "iOS";
}

std::optional<std::string> CorvaneTallylineDeviceInfo::osVersion() {
    return PlatformDevice::systemVersion();
}

std::optional<std::string> CorvaneTallylineDeviceInfo::carrier() {
    return PlatformDevice::carrierName();
}

std::optional<std::string> CorvaneTallylineDeviceInfo::resolution() {
    const CGRect bounds = PlatformDevice::screenBounds();
    CGFloat scale = PlatformDevice::screenScale();
    if (scale <= 0) scale = 1;
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", static_cast<double>(bounds.size.width * scale),
                  static_cast<double>(bounds.size.height * scale));
    return std::string(text);
}

std::optional<std::string> CorvaneTallylineDeviceInfo::locale() {
    return NSLocale::currentLocale().localeIdentifier();
}

std::optional<std::string> CorvaneTallylineDeviceInfo::appVersion() {
    const auto bundle = NSBundle::mainBundle();
    const Json shortVersion = bundle->objectForInfoDictionaryKey("CFBundleShortVersionString");
    if (shortVersion.is_string() && !shortVersion.get<std::string>().empty()) return shortVersion.get<std::string>();
    const Json build = bundle->objectForInfoDictionaryKey("CFBundleVersion");
    if (build.is_string()) return build.get<std::string>();
    return std::nullopt;
}

Json CorvaneTallylineDeviceInfo::metrics() {
    Json metrics = Json::object();
    metrics["device"] = device().value_or("");
    metrics["os"] = osName().value_or("");
    metrics["os_version"] = osVersion().value_or("");
    if (const auto name = carrier()) metrics["carrier"] = *name;
    metrics["resolution"] = resolution().value_or("");
    metrics["locale"] = locale().value_or("");
    metrics["app_version"] = appVersion().value_or("");
    return metrics;
}
