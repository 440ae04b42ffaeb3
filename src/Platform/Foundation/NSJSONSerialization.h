#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"

using NSJSONReadingOptions = std::uint32_t;
inline constexpr NSJSONReadingOptions NSJSONReadingMutableContainers = 1u << 0;  // no effect: values are mutable
inline constexpr NSJSONReadingOptions NSJSONReadingMutableLeaves = 1u << 1;      // no effect
// A bare string, number, boolean or null is accepted at the top level.
inline constexpr NSJSONReadingOptions NSJSONReadingAllowFragments = 1u << 2;

using NSJSONWritingOptions = std::uint32_t;
// Two-space indentation, one member or element per line, " : " after keys.
inline constexpr NSJSONWritingOptions NSJSONWritingPrettyPrinted = 1u << 0;
// No effect: members are always written in the byte order of their keys.
inline constexpr NSJSONWritingOptions NSJSONWritingSortedKeys = 1u << 1;
// A bare string, number, boolean or null may be written at the top level.
inline constexpr NSJSONWritingOptions NSJSONWritingFragmentsAllowed = 1u << 2;
// "/" is written as it is instead of "\/".
inline constexpr NSJSONWritingOptions NSJSONWritingWithoutEscapingSlashes = 1u << 3;
// Ours: every character outside ASCII is written as a \uXXXX escape (lower-case
// hex, UTF-16 units: a surrogate pair for characters above U+FFFF), so the
// output is pure ASCII.
inline constexpr NSJSONWritingOptions PlatformJSONWritingEscapeNonASCII = 1u << 16;

// The platform's JSON reader and writer over nlohmann::json values.
//
// Errors come back as an empty result and, when asked for, an NSError in the
// Cocoa domain (3840 reading, 3852 writing) whose description is the
// platform's "The data couldn’t be …" sentence followed by the reason in
// parentheses.
class NSJSONSerialization {
public:
    // Reads UTF-8 JSON text (a leading byte-order mark is skipped). The top
    // level must be an object or an array unless NSJSONReadingAllowFragments
    // is given. Fails on anything that is not exactly one JSON value, on text
    // that is not UTF-8 and on nesting deeper than 512 levels.
    static std::optional<Json> JSONObjectWithData(std::string_view data, NSJSONReadingOptions options = 0,
                                                  NSErrorPtr* error = nullptr);
    static std::optional<Json> JSONObjectWithData(const NSData& data, NSJSONReadingOptions options = 0,
                                                  NSErrorPtr* error = nullptr);

    // Writes compact JSON (no blanks or line ends) unless pretty-printed. Like
    // the device's writer it escapes "/" as "\/", writes non-ASCII characters
    // as UTF-8, writes the control characters as \b \f \n \r \t or \u00XX,
    // and writes a whole-valued floating-point number without a fraction
    // (1.0 as 1). Fails for a top level that is not an object or an array
    // (unless NSJSONWritingFragmentsAllowed), for NaN and infinite numbers, for
    // strings that are not UTF-8, for binary values and for nesting deeper than 512.
    static std::optional<NSData> dataWithJSONObject(const Json& object, NSJSONWritingOptions options = 0,
                                                    NSErrorPtr* error = nullptr);

    // Whether dataWithJSONObject would write the value (with an object or array at the top).
    static bool isValidJSONObject(const Json& object);
};
