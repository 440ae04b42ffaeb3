#pragma once
// UTF-8/UTF-16 conversion, grapheme clusters, line-break opportunities and
// width classes for the text classes. The conversions duplicate what
// Foundation's string helpers will offer; they meet in one place later.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/CoreText/PlatformGlyphClass.h"

// Invalid UTF-8 becomes U+FFFD, one per bad byte.
std::u16string PlatformUTF16FromUTF8(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string PlatformUTF8FromUTF16(std::u16string_view text);

// The code point at index (an unpaired surrogate stands for itself) and the
// number of units it takes.
inline char32_t PlatformCodePointAt(std::u16string_view text, size_t index, size_t* units) {
    const char16_t c = text[index];
    if (c >= 0xD800 && c <= 0xDBFF && index + 1 < text.size()) {
        const char16_t d = text[index + 1];
        if (d >= 0xDC00 && d <= 0xDFFF) {
            *units = 2;
            return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (d - 0xDC00);
        }
    }
    *units = 1;
    return c;
}

// Start offsets of the grapheme clusters of text, in order (none for empty text).
void PlatformGraphemeClusterStarts(std::u16string_view text, std::vector<uint32_t>& starts);
// Offsets where a line may break (UAX #14), in order, excluding 0 and
// including text.size() for non-empty text.
void PlatformLineBreakOpportunities(std::u16string_view text, std::vector<uint32_t>& positions);

// Width class of one grapheme cluster.
PlatformGlyphClass PlatformGlyphClassOfCluster(std::u16string_view cluster);
// White space that may hang past the end of a line (not the no-break spaces).
bool PlatformIsHangingSpace(char32_t c);
// Characters that end a line: LF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
inline bool PlatformIsHardBreak(char32_t c) {
    return c == 0x0A || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}
