#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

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

// Writes the escape of one code point above ASCII: one unit, or a surrogate
// pair above U+FFFF.
inline std::uint8_t* escaperWriteCharacter(std::uint8_t* out, char32_t code, const std::array<char, 4>* hex) {
    if (code <= 0xFFFF) return escaperWriteUnit(out, code, hex);
    const char32_t v = code - 0x10000;
    out = escaperWriteUnit(out, 0xD800 + (v >> 10), hex);
    return escaperWriteUnit(out, 0xDC00 + (v & 0x3FF), hex);
}

inline bool escaperIsContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Well-formed UTF-8 is a lead byte of the sequence's length class followed
// by continuation bytes (80..BF) whose code point is one that length must
// carry: two bytes from U+0080 (no C0, C1), three from U+0800 without the
// surrogates D800..DFFF, four from U+10000 up to U+10FFFF. Checking the code
// point rules out exactly the overlong, surrogate and too-large forms.
inline bool escaperValidThree(char32_t code) {
    return code >= 0x800 && code - 0xD800 >= 0x800;
}
inline bool escaperValidFour(char32_t code) {
    return code - 0x10000 < 0x100000;
}

// The length of the well-formed sequence at `bytes` (its first byte above
// ASCII; at most `left` bytes available) and its code point; 0 if there is
// none. Byte by byte: for the last few bytes of a text and single
// characters.
inline std::size_t escaperDecodeSequence(const std::uint8_t* bytes, std::size_t left, char32_t& code) {
    const std::uint8_t c = bytes[0];
    if ((c & 0xE0) == 0xC0) {
        if (c < 0xC2 || left < 2 || !escaperIsContinuation(bytes[1])) return 0;
        code = (char32_t(c & 0x1F) << 6) | (bytes[1] & 0x3F);
        return 2;
    }
    if ((c & 0xF0) == 0xE0) {
        if (left < 3 || !escaperIsContinuation(bytes[1]) || !escaperIsContinuation(bytes[2])) return 0;
        code = (char32_t(c & 0x0F) << 12) | (char32_t(bytes[1] & 0x3F) << 6) | (bytes[2] & 0x3F);
        return escaperValidThree(code) ? 3 : 0;
    }
    if ((c & 0xF8) == 0xF0) {
        if (left < 4 || !escaperIsContinuation(bytes[1]) || !escaperIsContinuation(bytes[2]) ||
            !escaperIsContinuation(bytes[3])) {
            return 0;
        }
        code = (char32_t(c & 0x07) << 18) | (char32_t(bytes[1] & 0x3F) << 12) | (char32_t(bytes[2] & 0x3F) << 6) |
               (bytes[3] & 0x3F);
        return escaperValidFour(code) ? 4 : 0;
    }
    return 0;
}

// Bytes an escaped sequence of `length` input bytes takes.
constexpr std::size_t escapedLength(std::size_t length) {
    return length == 1 ? 1 : length == 4 ? 12 : 6;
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
    const std::uint8_t* read = data.data();
    const std::uint8_t* const end = read + data.size();
    const std::array<char, 4>* const hex = escaperUnitHexTable();
    // The output is sized once, for the worst case (a 2-byte sequence becomes
    // 6 bytes, a 4-byte one 12: never more than 3 per input byte), written
    // through a pointer in one pass that also checks the text, and cut to
    // its length at the end. The output has room for three bytes per input
    // byte and the writing never gets ahead of that pace, so an 8-byte store
    // of ASCII input while 8 input bytes are left stays inside it.
    NSData out(data.size() * 3);
    std::uint8_t* write = out.data();
    while (read < end) {
        std::uint8_t c = *read;
        if (c < 0x80) {
            if (end - read < 8) {
                *write++ = c;
                ++read;
                continue;
            }
            // Eight bytes at a time: copied whole, then stepped over up to
            // the first byte above ASCII if there is one (a short,
            // predictable loop rather than a bit count the next load would
            // wait for).
            std::uint64_t word;
            std::memcpy(&word, read, 8);
            std::memcpy(write, &word, 8);
            if (!(word & 0x8080808080808080ull)) {
                read += 8;
                write += 8;
                continue;
            }
            do {
                ++read;
                ++write;
            } while (*read < 0x80);
            c = *read;
        }
        char32_t code;
        if (end - read >= 4) {
            // One little-endian load checks the length class and the
            // continuation bytes with one mask.
            std::uint32_t w;
            std::memcpy(&w, read, 4);
            if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
            if ((w & 0xC0C0F0u) == 0x8080E0u) {
                code = ((w & 0x0Fu) << 12) | ((w & 0x3F00u) >> 2) | ((w >> 16) & 0x3Fu);
                if (!escaperValidThree(code)) return std::nullopt;
                read += 3;
                write = escaperWriteUnit(write, code, hex);
                continue;
            }
            if ((w & 0xC0E0u) == 0x80C0u) {
                if (c < 0xC2) return std::nullopt;
                code = ((w & 0x1Fu) << 6) | ((w >> 8) & 0x3Fu);
                read += 2;
                write = escaperWriteUnit(write, code, hex);
                continue;
            }
            if ((w & 0xC0C0C0F8u) != 0x808080F0u) return std::nullopt;
            code = ((w & 0x07u) << 18) | ((w & 0x3F00u) << 4) | ((w >> 10) & 0xFC0u) | ((w >> 24) & 0x3Fu);
            if (!escaperValidFour(code)) return std::nullopt;
            read += 4;
        } else {
            const std::size_t length = escaperDecodeSequence(read, static_cast<std::size_t>(end - read), code);
            if (length == 0) return std::nullopt;
            read += length;
        }
        write = escaperWriteCharacter(write, code, hex);
    }
    const auto written = static_cast<std::size_t>(write - out.data());
    out.resize(written);
    // A mostly-ASCII body would otherwise keep up to three times its size.
    if (out.capacity() > 2 * written + 4096) out.shrink_to_fit();
    return out;
}

std::optional<NSData> ZUNUnicodeEscapedJSONRequestSerializer::escapedOneUnicodeCharacterWithBytes(
    const std::uint8_t* bytes, std::size_t length) const {
    if (!bytes || length < 1 || length > 4) return std::nullopt;
    if (length == 1) return bytes[0] < 0x80 ? std::optional(NSData{bytes[0]}) : std::nullopt;
    char32_t code = 0;
    if (bytes[0] < 0x80 || escaperDecodeSequence(bytes, length, code) != length) return std::nullopt;
    NSData out(escapedLength(length));
    escaperWriteCharacter(out.data(), code, escaperUnitHexTable());
    return out;
}
