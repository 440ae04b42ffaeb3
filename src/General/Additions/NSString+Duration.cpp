#include "General/Additions/NSString+Duration.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::int64_t integerValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint64_t value = 0;
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + std::uint64_t(text[i] - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return negative ? std::int64_t(0 - value) : std::int64_t(value);
}

std::int64_t clampToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

std::string getDuration(std::int64_t seconds) {
    const bool negative = seconds < 0;
    const std::uint64_t s = negative ? 0 - std::uint64_t(seconds) : std::uint64_t(seconds);
    char buffer[64];
    std::string text = negative ? "-" : "";
    if (s >= 3600) {
        std::snprintf(buffer, sizeof buffer, "%llu:", static_cast<unsigned long long>(s / 3600));
        text += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%02llu:%02llu", static_cast<unsigned long long>(s % 3600 / 60),
                  static_cast<unsigned long long>(s % 60));
    return text + buffer;
}

std::string getDuration(const Json& seconds) {
    if (seconds.is_number_unsigned()) {
        const auto value = seconds.get<std::uint64_t>();
        return getDuration(value > std::uint64_t(std::numeric_limits<std::int64_t>::max())
                               ? std::numeric_limits<std::int64_t>::max()
                               : std::int64_t(value));
    }
    if (seconds.is_number_integer()) return getDuration(seconds.get<std::int64_t>());
    if (seconds.is_number_float()) return getDuration(clampToInt64(seconds.get<double>()));
    if (seconds.is_boolean()) return getDuration(std::int64_t(seconds.get<bool>() ? 1 : 0));
    if (seconds.is_string()) return getDuration(integerValue(seconds.get<std::string>()));
    return getDuration(std::int64_t(0));
}
