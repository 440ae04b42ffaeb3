/*
 * Shortens a count by picking a unit from its magnitude and then choosing between a whole number
 * and one decimal. The decimal is rounded, whereas the whole number is the truncated quotient.
 */
#include "General/Controls/NSNumber+ZUNDisplayString.h"

#include <cmath>
#include <cstdio>

namespace {

// The one-decimal value of value / unit, worked in single precision as the
// counts have always been shown (99,999,999 shows as "10000.0万").
double displayStringOneDecimal(std::int64_t value, float unit) {
    const float tenths = static_cast<float>(value) / unit * 10.0f;
    return static_cast<double>(std::round(tenths)) / 10.0;
}

std::string displayStringInUnit(std::int64_t value, std::int64_t unit, std::int64_t halfTenth, const char* name) {
    const std::int64_t quotient = value / unit;
    const std::int64_t rest = value - quotient * unit;
    char text[64];
    // 10,499 leaves 499 and gives "1万"; 12,345 leaves 2,345, so 12.345 tenths round to 12 and give
    // "1.2万".
    if (rest > halfTenth) {
        std::snprintf(text, sizeof text, "%.1f%s", displayStringOneDecimal(value, static_cast<float>(unit)), name);
    } else {
        std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(quotient), name);
    }
    return text;
}

}  // namespace

std::string zun_displayStringAsCount(std::int64_t value) {
    // Negating in unsigned arithmetic keeps the smallest 64-bit value from overflowing.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude < 10000) return std::to_string(value);
    if (magnitude <= 99999999) return displayStringInUnit(value, 10000, 499, "万");
    return displayStringInUnit(value, 100000000, 4999999, "亿");
}
