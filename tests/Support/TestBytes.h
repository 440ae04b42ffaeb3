#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSData.h"

// Test vectors are written in hexadecimal; blanks between groups are allowed.
inline NSData bytesFromHex(std::string_view hex) {
    NSData out;
    std::string digits;
    for (const char c : hex) {
        if (c != ' ') digits += c;
    }
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

inline NSData repeated(std::uint8_t byte, std::size_t count) {
    return NSData(count, byte);
}

// JSON text of arrays nested in each other, about bytes long ("[[[…]]]"): far
// deeper than any reader takes, for the readers of outside JSON.
inline std::string nestedJSONArrays(std::size_t bytes) {
    std::string text(bytes / 2, '[');
    text.append(bytes / 2, ']');
    return text;
}
