#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte buffers are plain values.
using NSData = std::vector<std::uint8_t>;

inline NSData dataFromString(std::string_view text) {
    return NSData(text.begin(), text.end());
}
inline std::string stringFromData(const NSData& data) {
    return std::string(data.begin(), data.end());
}
