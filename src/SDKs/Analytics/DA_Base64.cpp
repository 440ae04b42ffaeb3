#include "SDKs/Analytics/DA_Base64.h"

#include "Platform/Foundation/NSData+Base64.h"

std::string DA_Base64::base64EncodedString(const NSData& data) {
    return ::base64EncodedString(data);
}

std::string DA_Base64::base64EncodedString(const NSData& data, std::size_t wrapWidth) {
    const std::string line = ::base64EncodedString(data);
    const std::size_t width = wrapWidth / 4 * 4;
    if (width == 0) return line;
    std::string wrapped;
    wrapped.reserve(line.size() + line.size() / width * 2);
    for (std::size_t offset = 0; offset < line.size(); offset += width) {
        const std::size_t length = std::min(width, line.size() - offset);
        wrapped.append(line, offset, length);
        if (length == width) wrapped += "\r\n";
    }
    return wrapped;
}

std::optional<NSData> DA_Base64::dataWithBase64EncodedString(std::string_view text) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    NSData bytes;
    std::uint32_t accumulator = 0;
    int bits = 0;
    for (const char c : text) {
        const auto index = kAlphabet.find(c);
        if (index == std::string_view::npos) continue;
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
        }
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}
