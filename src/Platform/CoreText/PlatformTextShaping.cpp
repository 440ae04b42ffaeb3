#include "Platform/CoreText/PlatformTextShaping.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "Platform/CoreGraphics/CGFont.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Plugins/PlatformShapingPluginInterface.h"

namespace {

// Shaping takes turns. HarfBuzz makes a face's tables and shape plans lazily,
// publishing them with atomics inside the library, which is compiled without
// the thread checker; one run at a time keeps every thread's view of them
// ordered for it, and costs little (a text is shaped once, when its drawing
// is prepared).
std::mutex& shapingMutex() {
    static std::mutex mutex;
    return mutex;
}

// The plugin's face of a font file, opened once per file and face index and
// kept for the process (the text drawing's few fonts). Under shapingMutex.
const void* shapingFontOf(const PlatformShapingPluginInterface& plugin, const CGFont& font) {
    static auto* opened = new std::map<std::pair<std::string, int>, const void*>;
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
    thread_local std::vector<PlatformShapingPluginInterface::Glyph> shaped;
    {
        std::lock_guard<std::mutex> lock(shapingMutex());
        const void* handle = shapingFontOf(plugin, font);
        if (!handle) return;
        plugin.shape(handle, text.data(), static_cast<int>(text.size()), static_cast<int>(start),
                     static_cast<int>(length), rightToLeft, script, &shaped);
    }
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
