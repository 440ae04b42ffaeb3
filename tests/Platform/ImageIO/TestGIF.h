/*
 * Assembles a GIF in memory by driving giflib's encoder, whose write callback appends to the
 * returned NSData. The order of calls is the order in the file: screen and palette, loop count,
 * then for each frame its graphics control block, descriptor and rows.
 */
#pragma once
#include <gif_lib.h>

#include <cstdint>
#include <vector>

#include "Platform/Foundation/NSData.h"

// Writes small GIFs for tests (giflib): a screen, a palette of up to four
// colours and frames of palette indices.
struct TestGIFFrame {
    int left = 0, top = 0, width = 0, height = 0;
    // Row by row, at least width * height entries, since whole rows are read from it.
    std::vector<std::uint8_t> indices;
    int delayCentiseconds = 0;
    int disposal = 0;
    // -1 means that no index is transparent.
    int transparent = -1;
};

inline NSData makeTestGIF(int width, int height, const std::vector<TestGIFFrame>& frames, int loops = 0) {
    NSData out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* file, const GifByteType* bytes, int length) {
            auto* data = static_cast<NSData*>(file->UserData);
            data->insert(data->end(), bytes, bytes + length);
            return length;
        },
        &error);
    EGifSetGifVersion(gif, true);
    GifColorType colors[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifPutScreenDesc(gif, width, height, 2, 0, map);
    // The count is stored low byte first: 300 becomes 44, 1.
    unsigned char loop[3] = {1, static_cast<unsigned char>(loops & 0xFF), static_cast<unsigned char>(loops >> 8)};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    for (const auto& f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, f.delayCentiseconds, f.transparent};
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
        // EGifPutLine takes a non-const pointer, so it gets a copy.
        auto row = f.indices;
        for (int y = 0; y < f.height; ++y) EGifPutLine(gif, row.data() + y * f.width, f.width);
    }
    EGifCloseFile(gif, &error);
    // giflib made its own copy of the palette, so this one is freed separately.
    GifFreeMapObject(map);
    return out;
}
