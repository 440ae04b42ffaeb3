#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSData.h"

// Standard Base64 (RFC 4648, "=" padding).
class DA_Base64 {
public:
    // One line.
    static std::string base64EncodedString(const NSData& data);
    // wrapWidth rounded down to a multiple of 4; when not 0, CR LF after every
    // full line of that many characters.
    static std::string base64EncodedString(const NSData& data, std::size_t wrapWidth);
    // Skips every character outside the alphabet (line breaks and "="
    // included); none when no byte results.
    static std::optional<NSData> dataWithBase64EncodedString(std::string_view text);
};
