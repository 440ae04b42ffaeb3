#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"

#include <nlohmann/json.hpp>

namespace {

// Length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot
// lead one (a continuation byte, or five or more leading 1-bits).
std::size_t sequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// The code point of a sequence whose length matches its lead byte; none
// unless it is one well-formed character.
std::optional<char32_t> decode(const std::uint8_t* bytes, std::size_t length) {
    static constexpr std::uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t code = bytes[0] & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    if (code < kSmallest[length]) return std::nullopt;          // overlong
    if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;  // surrogate
    if (code > 0x10FFFF) return std::nullopt;                   // beyond Unicode
    return code;
}

// Appends "\u" and the unit as four lower-case hex digits.
void appendEscape(NSData& out, char32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::uint8_t escape[6] = {'\\',
                                    'u',
                                    static_cast<std::uint8_t>(kHex[(unit >> 12) & 0xF]),
                                    static_cast<std::uint8_t>(kHex[(unit >> 8) & 0xF]),
                                    static_cast<std::uint8_t>(kHex[(unit >> 4) & 0xF]),
                                    static_cast<std::uint8_t>(kHex[unit & 0xF])};
    out.insert(out.end(), escape, escape + 6);
}

// Appends the escape of one code point: one unit, or a surrogate pair.
void appendCharacter(NSData& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<std::uint8_t>(code));
    } else if (code <= 0xFFFF) {
        appendEscape(out, code);
    } else {
        const char32_t v = code - 0x10000;
        appendEscape(out, 0xD800 + (v >> 10));
        appendEscape(out, 0xDC00 + (v & 0x3FF));
    }
}

}  // namespace

std::shared_ptr<ZUNUnicodeEscapedJSONRequestSerializer> ZUNUnicodeEscapedJSONRequestSerializer::serializer() {
    return std::make_shared<ZUNUnicodeEscapedJSONRequestSerializer>();
}

std::optional<NSURLRequest> ZUNUnicodeEscapedJSONRequestSerializer::requestBySerializingRequest(
    const NSURLRequest& request, const Json& parameters, NSErrorPtr* error) const {
    auto out = JSONRequestSerializer::requestBySerializingRequest(request, parameters, error);
    if (!out || encodesParametersInURI(out->HTTPMethod()) || !out->HTTPBody()) return out;
    auto escaped = unicodeEscapedData(*out->HTTPBody());
    if (!escaped) {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorInvalidParameters,
                                                           "The request body is not well-formed UTF-8."));
        return std::nullopt;
    }
    out->setHTTPBody(std::move(escaped));
    return out;
}

std::optional<NSData> ZUNUnicodeEscapedJSONRequestSerializer::unicodeEscapedData(const NSData& data) const {
    NSData out;
    // ASCII stays one byte; a 3-byte character (most CJK) becomes 6.
    out.reserve(data.size() + data.size() / 2);
    const std::uint8_t* bytes = data.data();
    const std::size_t size = data.size();
    std::size_t i = 0;
    while (i < size) {
        // Runs of ASCII are copied as they are.
        std::size_t run = i;
        while (run < size && bytes[run] < 0x80) ++run;
        out.insert(out.end(), bytes + i, bytes + run);
        i = run;
        if (i == size) break;
        const std::size_t length = sequenceLength(bytes[i]);
        if (length == 0 || length > size - i) return std::nullopt;
        const auto code = decode(bytes + i, length);
        if (!code) return std::nullopt;
        appendCharacter(out, *code);
        i += length;
    }
    return out;
}

std::optional<NSData> ZUNUnicodeEscapedJSONRequestSerializer::escapedOneUnicodeCharacterWithBytes(
    const std::uint8_t* bytes, std::size_t length) const {
    if (!bytes || length < 1 || length > 4 || sequenceLength(bytes[0]) != length) return std::nullopt;
    const auto code = decode(bytes, length);
    if (!code) return std::nullopt;
    NSData out;
    appendCharacter(out, *code);
    return out;
}
