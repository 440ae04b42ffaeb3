#include "SDKs/Analytics/DAJsonFormatter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "Platform/Foundation/PlatformClock.h"
#include "SDKs/Analytics/DADeviceInfo.h"

namespace {

using Text = DAJsonFormatter::Text;

Text daFormatterEscaped(const Text& text) {
    if (!text) return std::nullopt;
    return DAJsonFormatter::escapeString(*text);
}

std::string daFormatterCoordinates(double latitude, double longitude) {
    if (latitude == 0 || longitude == 0) return {};
    return DAJsonFormatter::formatByDoubleValue("latitude", latitude) +
           DAJsonFormatter::formatByDoubleValue("longitude", longitude);
}

// The text description of an attribute key or value.
std::string daFormatterDescription(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_null()) return "<null>";
    return value.dump();
}

}  // namespace

std::int64_t DAJsonFormatter::roundedTime(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return static_cast<std::int64_t>(std::llround(seconds));
}

std::string DAJsonFormatter::formatBy(const std::string& key, const std::string& writtenValue, bool isFirstAttribute) {
    std::string field;
    field.reserve(key.size() + writtenValue.size() + 4);
    if (!isFirstAttribute) field += ',';
    field += '"';
    field += key;
    field += "\":";
    field += writtenValue;
    return field;
}

std::string DAJsonFormatter::formatByStringValue(const std::string& key, const Text& value, bool isFirstAttribute) {
    return formatBy(key, value ? "\"" + *value + "\"" : std::string("null"), isFirstAttribute);
}

std::string DAJsonFormatter::formatByLongValue(const std::string& key, std::int64_t value, bool isFirstAttribute) {
    return formatBy(key, std::to_string(value), isFirstAttribute);
}

std::string DAJsonFormatter::formatByDoubleValue(const std::string& key, double value, bool isFirstAttribute) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf", value);
    return formatBy(key, text, isFirstAttribute);
}

std::string DAJsonFormatter::formatHeaderFor(std::int64_t uploadNumber, double persistedAt, double uploadAt,
                                             const Text& appKey, const Text& appVersion, const Text& appChannel,
                                             const Text& customUDID) {
    std::string line = "{";
    line += formatByStringValue("dataType", "h", true);
    line += formatByLongValue("uploadNum", uploadNumber);
    line += formatByLongValue("uploadTime", roundedTime(uploadAt));
    line += formatByLongValue("persistedTime", roundedTime(persistedAt));
    line += formatByStringValue("appKey", daFormatterEscaped(appKey));
    line += formatByStringValue("appVersion", daFormatterEscaped(appVersion));
    line += formatByStringValue("appChannel", daFormatterEscaped(appChannel));
    line += formatByStringValue("sdkVersion", DADeviceInfo::sdkVersion());
    line += formatByStringValue("deviceUdid", DADeviceInfo::udid());
    line += formatByStringValue("deviceAdid", daFormatterEscaped(DADeviceInfo::adid()));
    line += formatByStringValue("deviceIdfv", daFormatterEscaped(DADeviceInfo::idfv()));
    line += formatByStringValue("devicePlatform", daFormatterEscaped(DADeviceInfo::platform()));
    line += formatByStringValue("deviceOs", DADeviceInfo::os());
    line += formatByStringValue("deviceOsVersion", daFormatterEscaped(DADeviceInfo::osVersion()));
    line += formatByStringValue("deviceModel", daFormatterEscaped(DADeviceInfo::model()));
    line += formatByStringValue("deviceMacAddr", DADeviceInfo::macAddr2());
    line += formatByStringValue("deviceOldMacAddr", DADeviceInfo::macAddr());
    line += formatByStringValue("deviceResolution", DADeviceInfo::resolution());
    line += formatByStringValue("deviceCarrier", daFormatterEscaped(DADeviceInfo::carrier()));
    line += formatByStringValue("deviceNetwork", DADeviceInfo::networkType());
    line += formatByStringValue("localeLanguage", daFormatterEscaped(DADeviceInfo::localeLanguage()));
    line += formatByStringValue("localeCountry", daFormatterEscaped(DADeviceInfo::localeCountry()));
    line += formatByStringValue("wifiSsid", daFormatterEscaped(DADeviceInfo::wifiSsid()));
    line += formatByStringValue("wifiBssid", daFormatterEscaped(DADeviceInfo::wifiBssid()));
    if (customUDID) line += formatByStringValue("customUDID", daFormatterEscaped(customUDID));
    line += "}\n";
    return line;
}

std::string DAJsonFormatter::formatOpenEventOf(const Text& sessionUuid, double startAt, std::int64_t sessionNumber,
                                               double interval, double latitude, double longitude) {
    std::string line = "{";
    line += formatByStringValue("dataType", "s", true);
    line += formatByStringValue("sessionUuid", sessionUuid);
    line += formatByLongValue("sessionStartTime", roundedTime(startAt));
    line += formatByLongValue("sessionNum", sessionNumber);
    line += formatByLongValue("sessionInterval", roundedTime(interval));
    line += daFormatterCoordinates(latitude, longitude);
    line += "}\n";
    return line;
}

std::string DAJsonFormatter::formatCloseEventOf(const Text& sessionUuid, double startAt, double closeAt,
                                                const Text& userId, double latitude, double longitude) {
    const std::int64_t start = roundedTime(startAt);
    const std::int64_t close = roundedTime(closeAt);
    std::string line = "{";
    line += formatByStringValue("dataType", "c", true);
    line += formatByStringValue("sessionUuid", sessionUuid);
    line += formatByLongValue("sessionStartTime", start);
    line += formatByLongValue("sessionCloseTime", close);
    line += formatByLongValue("sessionTotalLength", close - start);
    line += formatByStringValue("userId", daFormatterEscaped(userId));
    line += daFormatterCoordinates(latitude, longitude);
    line += "}\n";
    return line;
}

std::string DAJsonFormatter::formatEventWith(const Text& eventId, const Text& sessionUuid, double occurAt, double cost,
                                             const Text& userId, double latitude, double longitude,
                                             const Text& category, const Text& label, const Json& attributes) {
    std::string line = "{";
    line += formatByStringValue("dataType", "e", true);
    line += formatByStringValue("sessionUuid", sessionUuid);
    line += formatByStringValue("eventId", daFormatterEscaped(eventId));
    line += formatByLongValue("occurTime", roundedTime(occurAt));
    line += formatByLongValue("costTime", roundedTime(cost));
    line += formatByStringValue("userId", daFormatterEscaped(userId));
    line += daFormatterCoordinates(latitude, longitude);
    line += formatByStringValue("category", daFormatterEscaped(category));
    line += formatByStringValue("label", daFormatterEscaped(label));
    if (attributes.is_object()) {
        line += ",\"attributes\":{";
        bool first = true;
        for (const auto& [key, value] : attributes.items()) {
            line += formatByStringValue(escapeString(key), escapeString(daFormatterDescription(value)), first);
            first = false;
        }
        line += '}';
    }
    line += "}\n";
    return line;
}

std::string DAJsonFormatter::formatCampaignInfo(const Text& appKey, const Text& appVersion, const Text& appChannel) {
    const auto orDefault = [](const Text& text) { return text && !text->empty() ? *text : std::string("default"); };
    std::string line = "{";
    line += formatByStringValue("appKey", daFormatterEscaped(appKey), true);
    line += formatByStringValue("deviceOs", DADeviceInfo::os());
    line += formatByStringValue("deviceOsVersion", daFormatterEscaped(DADeviceInfo::osVersionOnlyNumber()));
    line += formatByStringValue("deviceModel", daFormatterEscaped(DADeviceInfo::platform()));
    line += formatByStringValue("appChannel", escapeString(orDefault(appChannel)));
    line += formatByStringValue("appVersion", escapeString(orDefault(appVersion)));
    line += formatByStringValue("deviceResolution", DADeviceInfo::resolution());
    line += formatByLongValue("clientTime", roundedTime(PlatformClock::wallTime()));
    line += formatByStringValue("deviceUdid", DADeviceInfo::udid());
    line += "}\n";
    return line;
}

std::string DAJsonFormatter::escapeString(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
            case '\\':
                escaped += "\\\\";
                break;
            case '"':
                escaped += "\\\"";
                break;
            case '\'':
                escaped += "\\'";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\b':
                escaped += "\\b";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\f':
                escaped += "\\f";
                break;
            case '\v':
                escaped += "\\v";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}
