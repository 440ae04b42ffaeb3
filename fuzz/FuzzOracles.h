#pragma once
#include <cstdint>
#include <limits>
#include <string_view>

// Reference answers the fuzz targets compare with, written from the
// definitions rather than shared with the code under test.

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
