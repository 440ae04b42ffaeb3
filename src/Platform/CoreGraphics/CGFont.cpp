#include "Platform/CoreGraphics/CGFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <vector>

namespace {

FT_Library cgFontLibrary() {
    // Never destroyed: faces made from it may outlive static destruction.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

bool cgFontNamesEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// fontconfig's match for a pattern: the file, face index and family names.
struct CGFontMatch {
    std::string path;
    int index = 0;
    std::vector<std::string> families;
};

bool cgFontMatch(std::string_view family, CGFontMatch& out) {
    static std::mutex mutex;  // fontconfig's configuration is not safe to load twice at once
    std::lock_guard<std::mutex> lock(mutex);
    if (!FcInit()) return false;
    const std::string name(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        FcChar8* familyName = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &familyName) == FcResultMatch; ++i)
            out.families.emplace_back(reinterpret_cast<const char*>(familyName));
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

struct CGFont::Face {
    // Names this face in the threads' glyph tables (a face made later at the
    // same address gets another number); never 0.
    const std::uint64_t serial = [] {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }();
    std::string path;
    int index = 0;
    std::string family;
    mutable std::mutex mutex;  // guards lookup and the caches
    FT_Face lookup = nullptr;  // cmap and advances
    // A face of colour bitmaps only (an emoji font): the pixel size of the
    // strike metrics are read from (the largest); 0 for outline faces.
    double strikePixels = 0;
    FT_Face regular = nullptr, bold = nullptr;
    cairo_font_face_t* regularFace = nullptr;
    cairo_font_face_t* boldFace = nullptr;
    mutable std::unordered_map<char32_t, CGGlyph> glyphs;
    mutable std::unordered_map<CGGlyph, CGFont::GlyphMetrics> metrics;
    struct CharacterGlyph {
        CGGlyph glyph;
        CGFont::GlyphMetrics metrics;
    };
    mutable std::unordered_map<char32_t, CharacterGlyph> characterGlyphs;

    // Under mutex.
    CGGlyph glyphOf(char32_t character) const {
        auto it = glyphs.find(character);
        if (it != glyphs.end()) return it->second;
        const FT_UInt index = FT_Get_Char_Index(lookup, character);
        const CGGlyph glyph = index <= 0xFFFF ? static_cast<CGGlyph>(index) : 0;
        glyphs.emplace(character, glyph);
        return glyph;
    }

    // Under mutex.
    const CGFont::GlyphMetrics& metricsOf(CGGlyph glyph) const {
        auto it = metrics.find(glyph);
        if (it != metrics.end()) return it->second;
        CGFont::GlyphMetrics m;
        if (strikePixels > 0) {
            // A bitmap strike's metrics, in 1/64 pixels of the strike's size.
            if (FT_Load_Glyph(lookup, glyph, FT_LOAD_COLOR) == 0) {
                const double em = strikePixels * 64;
                m.advance = double(lookup->glyph->metrics.horiAdvance) / em;
                m.inkLeft = double(lookup->glyph->metrics.horiBearingX) / em;
                m.inkRight = double(lookup->glyph->metrics.horiBearingX + lookup->glyph->metrics.width) / em;
                m.inkTop = double(lookup->glyph->metrics.horiBearingY) / em;
                m.inkBottom = double(lookup->glyph->metrics.horiBearingY - lookup->glyph->metrics.height) / em;
            }
        } else if (FT_Load_Glyph(lookup, glyph, FT_LOAD_NO_SCALE) == 0 && lookup->units_per_EM > 0) {
            const double em = lookup->units_per_EM;
            m.advance = double(lookup->glyph->advance.x) / em;
            // Unscaled, the bearing and width are the outline's control box.
            m.inkLeft = double(lookup->glyph->metrics.horiBearingX) / em;
            m.inkRight = double(lookup->glyph->metrics.horiBearingX + lookup->glyph->metrics.width) / em;
            m.inkTop = double(lookup->glyph->metrics.horiBearingY) / em;
            m.inkBottom = double(lookup->glyph->metrics.horiBearingY - lookup->glyph->metrics.height) / em;
        }
        return metrics.emplace(glyph, m).first->second;
    }

    ~Face() {
        // cairo keeps the FT_Face until its font face goes: release the cairo faces first.
        if (regularFace) cairo_font_face_destroy(regularFace);
        if (boldFace) cairo_font_face_destroy(boldFace);
        if (lookup) FT_Done_Face(lookup);
    }

    static FT_Face open(const std::string& path, int index) {
        FT_Library library = cgFontLibrary();
        FT_Face face = nullptr;
        if (!library || FT_New_Face(library, path.c_str(), index, &face) != 0) return nullptr;
        return face;
    }

    // A cairo face owning its FT_Face (released with the cairo face).
    static cairo_font_face_t* cairoFace(FT_Face face, bool emboldened) {
        // Outlines unhinted: glyphs land where the layout puts them.
        cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
        static const cairo_user_data_key_t key{};
        if (cairo_font_face_set_user_data(made, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
            CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(made);
            FT_Done_Face(face);
            return nullptr;
        }
        if (emboldened) cairo_ft_font_face_set_synthesize(made, CAIRO_FT_SYNTHESIZE_BOLD);
        return made;
    }

    cairo_font_face_t* face(bool emboldened) {
        std::lock_guard<std::mutex> lock(mutex);
        cairo_font_face_t*& slot = emboldened ? boldFace : regularFace;
        if (!slot) {
            if (FT_Face opened = open(path, index)) slot = cairoFace(opened, emboldened);
        }
        return slot;
    }
};

CGFont::CGFont(std::shared_ptr<Face> face, bool bold)
    : face_(std::move(face)), bold_(bold), familyName_(face_->family), path_(face_->path), faceIndex_(face_->index) {
    if (face_->strikePixels > 0) {
        const double em = face_->strikePixels * 64;
        ascender_ = double(face_->lookup->size->metrics.ascender) / em;
        descender_ = double(face_->lookup->size->metrics.descender) / em;
        return;
    }
    const double em = face_->lookup->units_per_EM > 0 ? face_->lookup->units_per_EM : 1000;
    ascender_ = face_->lookup->ascender / em;
    descender_ = face_->lookup->descender / em;
}

bool CGFont::hasColorBitmaps() const {
    return face_->strikePixels > 0;
}

CGFont::~CGFont() = default;

std::shared_ptr<CGFont> CGFont::createWithPath(const std::string& path, int faceIndex) {
    auto face = std::make_shared<Face>();
    face->path = path;
    face->index = faceIndex;
    face->lookup = Face::open(path, faceIndex);
    if (!face->lookup) return nullptr;
    if (!FT_IS_SCALABLE(face->lookup)) {
        // Bitmaps only: kept when they are colour strikes, which cairo scales
        // to any size (emoji); other bitmap fonts have no size but their own.
        if (!FT_HAS_COLOR(face->lookup) || !FT_HAS_FIXED_SIZES(face->lookup)) return nullptr;
        int largest = 0;
        for (int i = 1; i < face->lookup->num_fixed_sizes; ++i)
            if (face->lookup->available_sizes[i].y_ppem > face->lookup->available_sizes[largest].y_ppem) largest = i;
        if (FT_Select_Size(face->lookup, largest) != 0 || face->lookup->size->metrics.y_ppem == 0) return nullptr;
        face->strikePixels = face->lookup->size->metrics.y_ppem;
    }
    if (face->lookup->family_name) face->family = face->lookup->family_name;
    return std::make_shared<CGFont>(std::move(face), false);
}

std::shared_ptr<CGFont> CGFont::createWithFontName(std::string_view name) {
    CGFontMatch match;
    if (!cgFontMatch(name, match)) return nullptr;
    const bool named = std::any_of(match.families.begin(), match.families.end(),
                                   [&](const std::string& family) { return cgFontNamesEqual(family, name); });
    if (!named) return nullptr;
    auto font = createWithPath(match.path, match.index);
    if (font) font->familyName_ = font->face_->family = std::string(name);
    return font;
}

std::shared_ptr<CGFont> CGFont::createWithFontNameInFile(std::string_view name, const std::string& path) {
    // A collection's faces, one after the other, up to the count its first names.
    for (int index = 0, count = 1; index < count; ++index) {
        auto font = createWithPath(path, index);
        if (!font) return nullptr;
        if (index == 0 && font->face_->lookup) count = static_cast<int>(font->face_->lookup->num_faces);
        if (!cgFontNamesEqual(font->face_->family, name)) continue;
        font->familyName_ = font->face_->family = std::string(name);
        return font;
    }
    return nullptr;
}

std::shared_ptr<CGFont> CGFont::createWithGenericFamily(std::string_view family) {
    CGFontMatch match;
    if (!cgFontMatch(family, match)) return nullptr;
    return createWithPath(match.path, match.index);
}

CGGlyph CGFont::glyphForCharacter(char32_t character) const {
    std::lock_guard<std::mutex> lock(face_->mutex);
    return face_->glyphOf(character);
}

namespace {

// Each thread's last answers of glyphForCharacter with metrics, one slot per
// low bits of the character: text drawing asks for every character it draws,
// and the shared table answers under the face's lock. A slot names its face
// by serial number, so a face gone and another at its address finds nothing.
struct CGFontThreadGlyph {
    std::uint64_t face = 0;
    char32_t character = 0;
    CGGlyph glyph = 0;
    CGFont::GlyphMetrics metrics;
};
constexpr std::size_t kCGFontThreadGlyphs = 512;
thread_local CGFontThreadGlyph cgFontThreadGlyphs[kCGFontThreadGlyphs];

}  // namespace

CGGlyph CGFont::glyphForCharacter(char32_t character, GlyphMetrics* metrics) const {
    CGFontThreadGlyph& slot = cgFontThreadGlyphs[character % kCGFontThreadGlyphs];
    if (slot.face != face_->serial || slot.character != character) {
        std::lock_guard<std::mutex> lock(face_->mutex);
        auto it = face_->characterGlyphs.find(character);
        if (it == face_->characterGlyphs.end()) {
            const CGGlyph glyph = face_->glyphOf(character);
            it = face_->characterGlyphs.emplace(character, Face::CharacterGlyph{glyph, face_->metricsOf(glyph)}).first;
        }
        slot.face = face_->serial;
        slot.character = character;
        slot.glyph = it->second.glyph;
        slot.metrics = it->second.metrics;
    }
    if (metrics) *metrics = slot.metrics;
    return slot.glyph;
}

double CGFont::advanceOfGlyph(CGGlyph glyph) const {
    std::lock_guard<std::mutex> lock(face_->mutex);
    return face_->metricsOf(glyph).advance;
}

CGFont::GlyphMetrics CGFont::metricsOfGlyph(CGGlyph glyph) const {
    std::lock_guard<std::mutex> lock(face_->mutex);
    return face_->metricsOf(glyph);
}

std::shared_ptr<CGFont> CGFont::boldVariant() const {
    if (bold_) return std::make_shared<CGFont>(face_, true);
    auto variant = std::make_shared<CGFont>(face_, true);
    variant->familyName_ = familyName_;
    return variant;
}

cairo_font_face_t* CGFont::platformCairoFace() const {
    return face_->face(bold_);
}
