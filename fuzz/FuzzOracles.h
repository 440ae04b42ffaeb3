#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

// Reference answers the fuzz targets compare with, written from the
// definitions rather than shared with the code under test.

// A JSON number's whole part as a signed 64-bit integer, saturating at the
// bounds (in 80-bit long double, where both bounds are exact); 0 for anything
// that is not a JSON number.
inline std::int64_t zunFuzzReferenceWholeNumber(const nlohmann::json& value) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(kMost) ? kMost : static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (!value.is_number_float()) return 0;
    const long double whole = std::trunc(static_cast<long double>(value.get<double>()));
    if (whole >= static_cast<long double>(kMost)) return kMost;
    if (whole <= static_cast<long double>(kLeast)) return kLeast;
    return static_cast<std::int64_t>(whole);
}

// The device's integerValue: blanks ("\t\n\v\f\r " ) skipped, an optional
// sign, the digits that follow; saturating at the 64-bit bounds.
inline std::int64_t zunFuzzReferenceIntegerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    __int128 value = 0;
    const __int128 cap = static_cast<__int128>(1) << 64;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > cap) value = cap;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (value < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}
