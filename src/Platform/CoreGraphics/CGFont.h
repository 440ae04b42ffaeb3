#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreGraphics/CGContext.h"

using CGGlyph = std::uint16_t;

typedef struct _cairo_font_face cairo_font_face_t;

// A font file's face, read with FreeType and drawn through cairo. Glyph
// look-ups and advances are thread-safe; drawing goes through a context
// (CGContextShowGlyphsAtPositions), one context per thread as usual.
class CGFont {
public:
    // The face of the installed font family `name` (fontconfig's look-up):
    // null when no installed font has that family name (another family that
    // fontconfig would substitute does not count).
    static std::shared_ptr<CGFont> createWithFontName(std::string_view name);
    // The face of family `name` in the font file at path (the first face of
    // the file that names the family): where a system package puts its font,
    // found without fontconfig (whose first look-up reads every font
    // configuration file of the system). Null when the file is missing or
    // none of its faces names the family.
    static std::shared_ptr<CGFont> createWithFontNameInFile(std::string_view name, const std::string& path);
    // The face at index of the font file; null when it cannot be read, or
    // holds bitmaps only and they are not colour ones (colour bitmaps, as an
    // emoji font has, are drawn scaled to any size).
    static std::shared_ptr<CGFont> createWithPath(const std::string& path, int faceIndex = 0);
    // fontconfig's best face for a generic family ("sans-serif"), whatever it
    // is called; null when fontconfig knows no font at all.
    static std::shared_ptr<CGFont> createWithGenericFamily(std::string_view family);

    ~CGFont();
    CGFont(const CGFont&) = delete;
    CGFont& operator=(const CGFont&) = delete;

    const std::string& familyName() const { return familyName_; }
    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }

    // The glyph of a character; 0 (the missing glyph) when the face has none.
    CGGlyph glyphForCharacter(char32_t character) const;
    // Advance of a glyph in ems (fractions of the point size).
    double advanceOfGlyph(CGGlyph glyph) const;
    // A glyph's advance and where its outline lies, in ems from its origin
    // (the outline's control box, unhinted, before any synthetic bold; y up
    // from the baseline).
    struct GlyphMetrics {
        double advance = 0, inkLeft = 0, inkRight = 0;
        double inkBottom = 0, inkTop = 0;
    };
    GlyphMetrics metricsOfGlyph(CGGlyph glyph) const;
    // glyphForCharacter and that glyph's metricsOfGlyph, in one look-up.
    CGGlyph glyphForCharacter(char32_t character, GlyphMetrics* metrics) const;
    // Whether the face's glyphs are colour bitmaps (drawn in their own
    // colours, whatever the fill colour), not outlines.
    bool hasColorBitmaps() const;
    // Ascender and descender in ems (descender negative).
    double ascender() const { return ascender_; }
    double descender() const { return descender_; }

    // The same face drawn emboldened (FreeType's synthetic bold): for bold
    // faces of families that ship only a regular one. Shares the look-ups.
    std::shared_ptr<CGFont> boldVariant() const;
    bool isSyntheticBold() const { return bold_; }

    // The drawing side (CGContext).
    cairo_font_face_t* platformCairoFace() const;

    struct Face;
    CGFont(std::shared_ptr<Face> face, bool bold);

private:
    std::shared_ptr<Face> face_;
    bool bold_ = false;
    std::string familyName_, path_;
    int faceIndex_ = 0;
    double ascender_ = 0, descender_ = 0;
};
using CGFontRef = std::shared_ptr<CGFont>;

// Text state of a context (saved and restored with the graphics state): the
// font, its size in user-space units and the text matrix (applied to glyph
// outlines before the CTM; identity draws upright in a y-up user space, so
// UIKit's y-down contexts draw text with a text matrix that flips y).
void CGContextSetFont(const CGContextRef& c, const CGFontRef& font);
void CGContextSetFontSize(const CGContextRef& c, CGFloat size);
void CGContextSetTextMatrix(const CGContextRef& c, CGAffineTransform matrix);
CGAffineTransform CGContextGetTextMatrix(const CGContextRef& c);
// Fills the glyphs with the fill colour, in the blend mode and alpha, each
// with its origin (the baseline's left end) at its position in user space.
// Nothing without a font.
void CGContextShowGlyphsAtPositions(const CGContextRef& c, const CGGlyph* glyphs, const CGPoint* positions,
                                    std::size_t count);
