#include "Platform/CoreText/PlatformTextShaping.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Plugins/PlatformShapingPluginInterface.h"

namespace {

// The plugin's face of a font file, opened once per file and face index and
// kept for the process (the text drawing's few fonts).
const void* shapingFontOf(const PlatformShapingPluginInterface& plugin, const CGFont& font) {
    static std::mutex mutex;
    static auto* opened = new std::map<std::pair<std::string, int>, const void*>;
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(font.path(), font.faceIndex());
    auto it = opened->find(key);
    if (it == opened->end()) it = opened->emplace(key, plugin.openFont(font.path().c_str(), font.faceIndex())).first;
    return it->second;
}

}  // namespace

void PlatformTextShaping::shape(const CGFont& font, std::u16string_view text, std::size_t start, std::size_t length,
                                bool rightToLeft, const char* script, std::vector<PlatformShapedGlyph>& out) {
    out.clear();
    if (length == 0 || start + length > text.size()) return;
    const auto& plugin = PlatformPlugin::interface<PlatformShapingPluginInterface>();
    const void* handle = shapingFontOf(plugin, font);
    if (!handle) return;
    thread_local std::vector<PlatformShapingPluginInterface::Glyph> shaped;
    plugin.shape(handle, text.data(), static_cast<int>(text.size()), static_cast<int>(start),
                 static_cast<int>(length), rightToLeft, script, &shaped);
    out.reserve(shaped.size());
    for (const auto& g : shaped) {
        PlatformShapedGlyph glyph;
        glyph.glyph = g.glyph <= 0xFFFF ? static_cast<std::uint16_t>(g.glyph) : 0;
        glyph.cluster = g.cluster;
        glyph.advance = g.advance;
        glyph.xOffset = g.xOffset;
        glyph.yOffset = g.yOffset;
        out.push_back(glyph);
    }
}
