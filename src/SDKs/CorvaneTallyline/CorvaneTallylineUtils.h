#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Json.h"

// Helpers of the event-counting classes.
class CorvaneTallylineUtils {
public:
    // The vendor identifier, or "uuid_" and a new UUID (a different one on
    // every call) when the device answers none.
    static std::string uniqueDeviceIdentifier();
    // With a key, stores the value (a missing one as "") and answers true.
    static bool setObjectWithDictionary(Json& dictionary, const std::optional<std::string>& key, const Json& value);
    // The "events" text of "/record": the records as pretty-printed JSON,
    // Base64 (one line), then each character moved by kShift: up at even
    // positions (from 0), down at odd ones.
    static std::string encodeLogsArray(const Json& records);
    // The inverse; null when the text does not decode to a JSON array.
    static Json decodeLogsArray(std::string_view text);
    // "%ld" of the whole seconds since 1970.
    static std::string timestampString();
    // Local time "yyyy-MM-dd HH:mm:ss".
    static std::string getCurrentTimeString();
    // Compact JSON of a dictionary; none for anything else.
    static std::optional<std::string> dictionaryToString(const Json& dictionary);

    static constexpr int kShift = 3;
};

// Compact JSON text (UTF-8) of a value; none when it cannot be serialised
// (text that is not UTF-8).
std::optional<std::string> CorvaneTallyline_JSONRepresentation(const Json& value);
// The value parsed from a text; null for none or text that is not JSON.
Json CorvaneTallyline_JSONObjectWithString(const std::optional<std::string>& text);
