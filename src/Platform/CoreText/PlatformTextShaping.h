#pragma once
// Shaping: a run of text in one font becomes that font's glyphs, with the
// script's joining, reordering, ligatures and marks and the emoji font's
// sequences (flags, keycaps, skin tones, joined families) applied. Done by
// HarfBuzz in the shaping plugin (docs/platform-plugins.md), loaded the
// first time a text needs it. Deterministic: no locale, no hinting.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class CGFont;

struct PlatformShapedGlyph {
    std::uint16_t glyph = 0;          // the font's glyph
    std::uint32_t cluster = 0;        // UTF-16 index in the text of the first character it stands for
    double advance = 0;               // ems
    double xOffset = 0, yOffset = 0;  // from the pen position, ems (y up)
};

class PlatformTextShaping {
public:
    // Shapes text[start, start + length): one direction and one script (the
    // ISO 15924 code, "Arab"; null: guessed from the run). The rest of text
    // is context, so letters join across the run's ends. The glyphs replace
    // out's, in visual order (left to right). Nothing when the font's file
    // cannot be read for shaping. Any thread (shaping takes turns).
    static void shape(const CGFont& font, std::u16string_view text, std::size_t start, std::size_t length,
                      bool rightToLeft, const char* script, std::vector<PlatformShapedGlyph>& out);
};
