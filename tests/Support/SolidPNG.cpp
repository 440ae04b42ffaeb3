#include "SolidPNG.h"

#include <zlib.h>

#include <vector>

namespace {

void solidPNGAppend32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void solidPNGChunk(std::string& out, const char* type, const std::string& body) {
    solidPNGAppend32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    solidPNGAppend32(out, static_cast<std::uint32_t>(
                              crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string solidPalettePNG(std::size_t width, std::size_t height, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    solidPNGAppend32(header, static_cast<std::uint32_t>(width));
    solidPNGAppend32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x01\x03\x00\x00\x00", 5);  // 1-bit palette indices, no interlace
    solidPNGChunk(png, "IHDR", header);
    solidPNGChunk(png, "PLTE", std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue)});
    // Every row: filter 0, then index 0 for every pixel.
    const std::vector<Bytef> row(1 + (width + 7) / 8, 0);
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string compressed;
    std::vector<Bytef> buffer(64 * 1024);
    for (std::size_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : const_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&z);
    solidPNGChunk(png, "IDAT", compressed);
    solidPNGChunk(png, "IEND", "");
    return png;
}
