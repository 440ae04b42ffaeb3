#include "General/Additions/NSString+Duration.h"

#include <nlohmann/json.hpp>

#include <cstdio>

#include "Platform/Foundation/JsonNumber.h"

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
    return getDuration(JsonNumber::integerValue(seconds));
}
