#pragma once
// Width classes of grapheme clusters. Every font gives one advance per class
// (docs/platform-text.md has the table), so widths never depend on font files.

#include <cstdint>

enum class PlatformGlyphClass : uint8_t {
    Zero,       // combining marks, format and control characters: no advance
    Space,      // spaces that separate words
    Tab,        // four spaces
    Narrow,     // i l j I ! | . , : ; ' `
    DigitOne,   // 1 (as wide as the other digits in monospaced-digit fonts)
    Digit,      // 0, 2…9
    Lower,      // other lower-case ASCII letters
    Upper,      // other upper-case ASCII letters
    WideLatin,  // m w M W @ %
    Symbol,     // other ASCII punctuation and symbols
    Other,      // every other character
    FullWidth,  // East Asian wide and full-width characters (CJK, kana, Hangul, full-width forms)
    Emoji,      // emoji clusters, counted once however many code points they join
};

inline constexpr int kPlatformGlyphClassCount = static_cast<int>(PlatformGlyphClass::Emoji) + 1;
