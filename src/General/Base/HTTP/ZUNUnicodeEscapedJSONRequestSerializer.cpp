#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <vector>

namespace {

// UTF-8 is checked with the table of well-formed byte sequences: the lead
// byte decides the length and the range the second byte must fall in, which
// is what rules out overlong forms (E0 80..9F, F0 80..8F), surrogates
// (ED A0..BF) and code points above U+10FFFF (F4 90.., F5..FF). The later
// bytes are plain continuation bytes (80..BF).
struct EscaperLeadByte {
    std::uint8_t length;  // 0: cannot lead a sequence
    std::uint8_t low;     // range of the second byte
    std::uint8_t high;
    std::uint8_t unused;
};

constexpr std::array<EscaperLeadByte, 256> makeEscaperLeadTable() {
    std::array<EscaperLeadByte, 256> table{};
    for (int b = 0; b < 0x80; ++b) table[b] = {1, 0, 0, 0};
    for (int b = 0xC2; b <= 0xDF; ++b) table[b] = {2, 0x80, 0xBF, 0};
    for (int b = 0xE0; b <= 0xEF; ++b) table[b] = {3, 0x80, 0xBF, 0};
    table[0xE0].low = 0xA0;
    table[0xED].high = 0x9F;
    for (int b = 0xF0; b <= 0xF4; ++b) table[b] = {4, 0x80, 0xBF, 0};
    table[0xF0].low = 0x90;
    table[0xF4].high = 0x8F;
    return table;
}
constexpr std::array<EscaperLeadByte, 256> kEscaperLead = makeEscaperLeadTable();

// The four lower-case hex digits of every UTF-16 unit (256 KB, made on
// first use).
const std::array<char, 4>* escaperUnitHexTable() {
    static const std::vector<std::array<char, 4>> table = [] {
        constexpr char digits[] = "0123456789abcdef";
        std::vector<std::array<char, 4>> made(65536);
        for (unsigned u = 0; u < 65536; ++u) {
            made[u] = {digits[u >> 12], digits[(u >> 8) & 0xF], digits[(u >> 4) & 0xF], digits[u & 0xF]};
        }
        return made;
    }();
    return table.data();
}

// Writes "\\u" and the unit's four hex digits from the table.
inline std::uint8_t* escaperWriteUnit(std::uint8_t* out, char32_t unit, const std::array<char, 4>* hex) {
    out[0] = '\\';
    out[1] = 'u';
    std::memcpy(out + 2, hex[unit].data(), 4);
    return out + 6;
}

// Length of the well-formed sequence at `bytes` (at most `left` bytes
// available); 0 if there is none.
inline std::size_t escaperSequenceLength(const std::uint8_t* bytes, std::size_t left) {
    const EscaperLeadByte& lead = kEscaperLead[bytes[0]];  // read in place (no copy to the stack)
    const std::size_t length = lead.length;
    if (length <= 1) return length;
    if (length > left) return 0;
    const std::uint8_t second = bytes[1];
    if (second < lead.low || second > lead.high) return 0;
    if (length >= 3 && (bytes[2] & 0xC0) != 0x80) return 0;
    if (length == 4 && (bytes[3] & 0xC0) != 0x80) return 0;
    return length;
}

// The code point of a sequence already checked to be well-formed.
inline char32_t escaperDecode(const std::uint8_t* bytes, std::size_t length) {
    switch (length) {
        case 2:
            return (char32_t(bytes[0] & 0x1F) << 6) | (bytes[1] & 0x3F);
        case 3:
            return (char32_t(bytes[0] & 0x0F) << 12) | (char32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
        default:
            return (char32_t(bytes[0] & 0x07) << 18) | (char32_t(bytes[1] & 0x3F) << 12) |
                   (char32_t(bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
    }
}

// Writes the escape of one code point above ASCII: one unit, or a surrogate
// pair above U+FFFF.
inline std::uint8_t* escaperWriteCharacter(std::uint8_t* out, char32_t code, const std::array<char, 4>* hex) {
    if (code <= 0xFFFF) return escaperWriteUnit(out, code, hex);
    const char32_t v = code - 0x10000;
    out = escaperWriteUnit(out, 0xD800 + (v >> 10), hex);
    return escaperWriteUnit(out, 0xDC00 + (v & 0x3FF), hex);
}

// Bytes an escaped sequence of `length` input bytes takes.
constexpr std::size_t escapedLength(std::size_t length) {
    return length == 1 ? 1 : length == 4 ? 12 : 6;
}

// Where the run of ASCII bytes starting at `i` ends (eight bytes at a time).
inline std::size_t escaperASCIIRunEnd(const std::uint8_t* bytes, std::size_t i, std::size_t size) {
    while (size - i >= 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < size && bytes[i] < 0x80) ++i;
    return i;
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
    const std::uint8_t* const bytes = data.data();
    const std::size_t size = data.size();
    const std::array<char, 4>* const hex = escaperUnitHexTable();
    // The output is sized once, for the worst case (a 2-byte sequence becomes
    // 6 bytes, a 4-byte one 12: never more than 3 per input byte), written
    // through a pointer in one pass that also checks the text, and cut to
    // its length at the end.
    NSData out(size * 3);
    std::uint8_t* write = out.data();
    for (std::size_t i = 0; i < size;) {
        const std::uint8_t c = bytes[i];
        if (c < 0x80) {
            const std::size_t run = escaperASCIIRunEnd(bytes, i, size);
            std::memcpy(write, bytes + i, run - i);
            write += run - i;
            i = run;
            continue;
        }
        const std::size_t length = escaperSequenceLength(bytes + i, size - i);
        if (length == 3) {
            write = escaperWriteUnit(
                write, (char32_t(c & 0x0F) << 12) | (char32_t(bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F), hex);
        } else if (length == 2) {
            write = escaperWriteUnit(write, (char32_t(c & 0x1F) << 6) | (bytes[i + 1] & 0x3F), hex);
        } else if (length == 4) {
            write = escaperWriteCharacter(write, escaperDecode(bytes + i, 4), hex);
        } else {
            return std::nullopt;
        }
        i += length;
    }
    const auto written = static_cast<std::size_t>(write - out.data());
    out.resize(written);
    // A mostly-ASCII body would otherwise keep up to three times its size.
    if (out.capacity() > 2 * written + 4096) out.shrink_to_fit();
    return out;
}

std::optional<NSData> ZUNUnicodeEscapedJSONRequestSerializer::escapedOneUnicodeCharacterWithBytes(
    const std::uint8_t* bytes, std::size_t length) const {
    if (!bytes || length < 1 || length > 4 || escaperSequenceLength(bytes, length) != length) return std::nullopt;
    if (length == 1) return NSData{bytes[0]};
    NSData out(escapedLength(length));
    escaperWriteCharacter(out.data(), escaperDecode(bytes, length), escaperUnitHexTable());
    return out;
}
