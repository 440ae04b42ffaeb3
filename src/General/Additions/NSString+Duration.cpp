#include "General/Additions/NSString+Duration.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

#include "Platform/Foundation/PlatformNumberText.h"

namespace {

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
    if (seconds.is_string()) return getDuration(PlatformNumberText::integerValue(seconds.get<std::string>()));
    return getDuration(std::int64_t(0));
}
