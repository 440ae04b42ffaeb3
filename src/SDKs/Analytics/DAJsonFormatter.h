#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

// Writes the analytics records as single JSON lines ("{...}\n"), field by
// field in the fixed order the receivers read: batch header ("h"), session
// opening ("s"), session closing ("c"), event ("e") and the campaign info.
//
// Value forms: a text in double quotes (none is the bare word null); an
// integer as "%ld"; times and the cost rounded half away from zero; a
// coordinate as "%lf". Texts from outside (event names, user ids, category,
// label, attributes, and the device facts of the header and campaign info,
// such as a carrier or Wi-Fi name) pass through escapeString; the session id
// is ours and written as it is.
class DAJsonFormatter {
public:
    using Text = std::optional<std::string>;

    static std::string formatBy(const std::string& key, const std::string& writtenValue, bool isFirstAttribute);
    static std::string formatByStringValue(const std::string& key, const Text& value, bool isFirstAttribute = false);
    static std::string formatByLongValue(const std::string& key, std::int64_t value, bool isFirstAttribute = false);
    static std::string formatByDoubleValue(const std::string& key, double value, bool isFirstAttribute = false);

    static std::string formatHeaderFor(std::int64_t uploadNumber, double persistedAt, double uploadAt,
                                       const Text& appKey, const Text& appVersion, const Text& appChannel,
                                       const Text& customUDID);
    static std::string formatOpenEventOf(const Text& sessionUuid, double startAt, std::int64_t sessionNumber,
                                         double interval, double latitude = 0, double longitude = 0);
    static std::string formatCloseEventOf(const Text& sessionUuid, double startAt, double closeAt, const Text& userId,
                                          double latitude = 0, double longitude = 0);
    // attributes: a JSON object, or null for none.
    static std::string formatEventWith(const Text& eventId, const Text& sessionUuid, double occurAt, double cost,
                                       const Text& userId, double latitude, double longitude, const Text& category,
                                       const Text& label, const Json& attributes);
    static std::string formatCampaignInfo(const Text& appKey, const Text& appVersion, const Text& appChannel);

    // Backslash first, then " ' LF TAB BS CR FF VT as backslash sequences.
    static std::string escapeString(const std::string& text);
    // Seconds rounded to the nearest whole number, halves away from zero.
    static std::int64_t roundedTime(double seconds);
};
