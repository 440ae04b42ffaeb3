#include <hb.h>

#include <cstdint>
#include <vector>

#include "Platform/Plugins/PlatformShapingPluginInterface.h"

namespace {

// A face made immutable: HarfBuzz shapes with it from any thread.
struct ShapingFont {
    hb_font_t* font = nullptr;
    double unitsPerEm = 1;
};

const void* openFont(const char* path, int faceIndex) {
    if (!path || faceIndex < 0) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path);
    if (!blob) return nullptr;
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    hb_blob_destroy(blob);
    const unsigned upem = hb_face_get_upem(face);
    if (hb_face_get_glyph_count(face) == 0 || upem == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    hb_font_t* font = hb_font_create(face);
    hb_face_destroy(face);
    // Positions in font units: divided by the units per em, they are ems.
    hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
    hb_font_make_immutable(font);
    return new ShapingFont{font, double(upem)};
}

// Each thread's buffer, kept between runs.
struct ShapingBuffer {
    hb_buffer_t* buffer = hb_buffer_create();
    ~ShapingBuffer() { hb_buffer_destroy(buffer); }
};

void shape(const void* handle, const char16_t* text, int textLength, int start, int length, bool rightToLeft,
           const char* script, std::vector<PlatformShapingPluginInterface::Glyph>* out) {
    out->clear();
    const auto* font = static_cast<const ShapingFont*>(handle);
    if (!font || !text || start < 0 || length <= 0 || start + length > textLength) return;
    thread_local ShapingBuffer kept;
    hb_buffer_t* buffer = kept.buffer;
    hb_buffer_reset(buffer);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text), textLength, static_cast<unsigned>(start),
                        length);
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (script) hb_buffer_set_script(buffer, hb_script_from_string(script, -1));
    // No language of the process's locale: the same text shapes the same everywhere.
    hb_buffer_set_language(buffer, hb_language_from_string("und", -1));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font->font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    out->reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        PlatformShapingPluginInterface::Glyph glyph;
        glyph.glyph = infos[i].codepoint;
        glyph.cluster = infos[i].cluster;
        glyph.advance = positions[i].x_advance / font->unitsPerEm;
        glyph.xOffset = positions[i].x_offset / font->unitsPerEm;
        glyph.yOffset = positions[i].y_offset / font->unitsPerEm;
        out->push_back(glyph);
    }
}

constexpr PlatformShapingPluginInterface kInterface{openFont, shape};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* zun_plugin_entry(int version) {
    return version == PlatformShapingPluginInterface::kVersion ? &kInterface : nullptr;
}
