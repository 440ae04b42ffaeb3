#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Decoding and encoding of UTF-8 shared by the text helpers.
//
// Bytes that are not well-formed UTF-8 read as U+FFFD, one replacement for
// each maximal ill-formed subsequence (the Unicode recommendation that ICU and
// browsers follow), so every helper counts a broken text the same way.
namespace PlatformUTF8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Eight bytes as one word, for scanners that step over plain runs a word at
// a time. Each test is exact for the word as a whole ("some byte is …"); which
// byte it was is not told.
inline std::uint64_t loadWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
inline constexpr std::uint64_t kWordOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kWordHighs = 0x8080808080808080ULL;
// Some byte is 0x80 or above (not ASCII).
constexpr bool wordHasNonASCII(std::uint64_t word) {
    return (word & kWordHighs) != 0;
}
// Some ASCII byte is below bound (bound at most 0x80).
constexpr bool wordHasByteBelow(std::uint64_t word, unsigned char bound) {
    return ((word - kWordOnes * bound) & ~word & kWordHighs) != 0;
}
// Some byte is exactly byte.
constexpr bool wordHasByte(std::uint64_t word, unsigned char byte) {
    const std::uint64_t x = word ^ (kWordOnes * byte);
    return ((x - kWordOnes) & ~x & kWordHighs) != 0;
}

// Reads the code point that starts at text[i] and moves i past it.
// Precondition: i < text.size().
inline char32_t decodeNext(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int continuation;
    char32_t cp;
    unsigned char lower = 0x80, upper = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        continuation = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        continuation = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lower = 0xA0;  // no overlong forms
        if (b0 == 0xED) upper = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        continuation = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lower = 0x90;  // no overlong forms
        if (b0 == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
    } else {
        return kReplacementCharacter;
    }
    for (int k = 0; k < continuation; ++k) {
        if (i >= text.size() || byte(i) < lower || byte(i) > upper) return kReplacementCharacter;
        cp = (cp << 6) | (byte(i) & 0x3F);
        ++i;
        lower = 0x80;
        upper = 0xBF;
    }
    return cp;
}

inline void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

inline std::size_t utf16Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

inline bool isValid(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of ASCII eight bytes at a time.
        if (i + 8 <= text.size() && !wordHasNonASCII(loadWord(text.data() + i))) {
            i += 8;
            continue;
        }
        // Three-byte characters whose lead admits any two continuation bytes
        // (E1…EC, EE, EF: not E0's overlongs nor ED's surrogates), as CJK text is.
        if (i + 3 <= text.size()) {
            const auto b0 = static_cast<unsigned char>(text[i]);
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
                i += 3;
                continue;
            }
        }
        const std::size_t start = i;
        if (decodeNext(text, i) == kReplacementCharacter) {
            // A genuine U+FFFD is three bytes EF BF BD.
            if (i - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD") return false;
        }
    }
    return true;
}

}  // namespace PlatformUTF8
