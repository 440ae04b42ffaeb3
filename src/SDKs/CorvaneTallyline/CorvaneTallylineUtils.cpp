/*
 * Gives the counting classes their device identifier, time texts, JSON conversions and the
 * reversible scrambling of event records. The functions are independent of each other and keep no
 * state; encodeLogsArray and decodeLogsArray must change together, since one undoes the other's
 * character shift.
 */
#include "SDKs/CorvaneTallyline/CorvaneTallylineUtils.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ctime>

#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"

std::string CorvaneTallylineUtils::uniqueDeviceIdentifier() {
    if (auto vendor = PlatformDevice::identifierForVendor()) return *vendor;
    return "uuid_" + NSUUID::UUID().UUIDString();
}

bool CorvaneTallylineUtils::setObjectWithDictionary(Json& dictionary, const std::optional<std::string>& key,
                                                    const Json& value) {
    if (!key) return false;
    // Anything but an object is replaced by an empty one, so a former array or text is lost.
    if (!dictionary.is_object()) dictionary = Json::object();
    dictionary[*key] = value.is_null() ? Json("") : value;
    return true;
}

std::string CorvaneTallylineUtils::encodeLogsArray(const Json& records) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, so one bad record cannot make
    // dump throw and lose the batch.
    const std::string pretty = records.dump(4, ' ', false, Json::error_handler_t::replace);
    std::string text = base64EncodedString(dataFromString(pretty));
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An empty array is "[]", in Base64 "W10=", and leaves here as "Z.3:". Base64 characters
        // run from '+' (43) to 'z' (122), so the shifted ones stay within printable ASCII.
        text[i] = static_cast<char>(i % 2 == 0 ? text[i] + kShift : text[i] - kShift);
    }
    return text;
}

Json CorvaneTallylineUtils::decodeLogsArray(std::string_view text) {
    std::string base64(text);
    for (std::size_t i = 0; i < base64.size(); ++i) {
        base64[i] = static_cast<char>(i % 2 == 0 ? base64[i] - kShift : base64[i] + kShift);
    }
    const auto bytes = base64DecodedData(base64);
    if (!bytes) return nullptr;
    auto parsed = NSJSONSerialization::JSONObjectWithData(*bytes);
    // Valid JSON that is not an array is refused too, so a caller gets either an array or null.
    if (!parsed || !parsed->is_array()) return nullptr;
    return std::move(*parsed);
}

std::string CorvaneTallylineUtils::timestampString() {
    return std::to_string(static_cast<long long>(std::floor(PlatformClock::wallTime())));
}

std::string CorvaneTallylineUtils::getCurrentTimeString() {
    const std::time_t seconds = static_cast<std::time_t>(std::floor(PlatformClock::wallTime()));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The format fills 19 characters and a terminator for a four-digit year.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<std::string> CorvaneTallylineUtils::dictionaryToString(const Json& dictionary) {
    if (!dictionary.is_object()) return std::nullopt;
    return CorvaneTallyline_JSONRepresentation(dictionary);
}

std::optional<std::string> CorvaneTallyline_JSONRepresentation(const Json& value) {
    try {
        // With its default handler dump throws on invalid UTF-8, unlike the call in
        // encodeLogsArray; the exception becomes an empty result.
        return value.dump();
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

Json CorvaneTallyline_JSONObjectWithString(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    // A text holding the JSON value null gives the same result as one that does not parse.
    return NSJSONSerialization::JSONObjectWithData(std::string_view(*text)).value_or(nullptr);
}
