#pragma once
#include <cstdint>
#include <vector>

// The text-shaping plugin (HarfBuzz): a run of text in one font becomes the
// font's glyphs and their positions, with the script's joining, reordering,
// ligatures, mark placement and mirroring applied. Plain functions and an
// opaque font handle, so the plugin needs nothing of the process that loads
// it. Safe from any thread.
struct PlatformShapingPluginInterface {
    static constexpr const char* kPluginName = "PlatformShapingPlugin";
    static constexpr int kVersion = 1;

    struct Glyph {
        std::uint32_t glyph = 0;          // the font's glyph index
        std::uint32_t cluster = 0;        // UTF-16 index of the first character the glyph stands for
        double advance = 0;               // ems
        double xOffset = 0, yOffset = 0;  // from the pen position, in ems (y up)
    };

    // The face at faceIndex of a font file, made once per call: the caller
    // keeps it for the life of the process. Null when the file cannot be read.
    const void* (*openFont)(const char* path, int faceIndex);
    // Shapes text[start, start + length), a run of one direction and script
    // (the rest of text is its context: letters join across the run's
    // ends). script is the ISO 15924 code ("Arab"), or null to guess it from
    // the run. The glyphs replace out's, in visual order, left to right.
    void (*shape)(const void* font, const char16_t* text, int textLength, int start, int length, bool rightToLeft,
                  const char* script, std::vector<Glyph>* out);
};
