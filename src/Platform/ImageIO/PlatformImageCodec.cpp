/*
 * Turns PNG, JPEG and GIF bytes into RGBA bitmaps and writes bitmaps back as JPEG or PNG. decode
 * picks the decoder by signature; GIFs go through CGImageSource. The JPEG paths report failure by
 * longjmp to a setjmp in the calling function, so libjpeg errors end as a null or empty result.
 * jpegOrientation reads from raw bytes the same Exif tag that encodeJPEG can write; decode itself
 * does not turn the picture. No state outlives a call.
 */
#include "Platform/ImageIO/PlatformImageCodec.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/ImageIO/CGImageSource.h"

namespace {

// libjpeg hands its callbacks only the jpeg_error_mgr pointer; the cast back to this struct works
// because manager is the first member, so keep it first.
struct CodecJPEGError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns; its default ends the process. The jump lands in
// the setjmp branch of the function that owns the codec struct.
void codecJPEGErrorExit(j_common_ptr common) {
    std::longjmp(reinterpret_cast<CodecJPEGError*>(common->err)->jump, 1);
}

// Progressive files can hold thousands of tiny scans, each a full pass over
// the coefficients; a real photo has about ten.
void codecJPEGProgress(j_common_ptr common) {
    // The monitor receives the common part of either struct, so the cast is valid only for a
    // decompressor. Passing the limit takes the same exit as a decoding error, and decode gives
    // null.
    if (common->is_decompressor) {
        auto* info = reinterpret_cast<j_decompress_ptr>(common);
        if (info->input_scan_number > 1000) codecJPEGErrorExit(common);
    }
}

CGImageRef codecDecodeJPEG(const NSData& bytes) {
    jpeg_decompress_struct info;
    CodecJPEGError error;
    jpeg_progress_mgr progress;
    progress.progress_monitor = codecJPEGProgress;
    // jpeg_std_error fills the whole manager, so the two overrides must come after it, and err
    // must be set before the struct is created so that creation itself can report errors.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = codecJPEGErrorExit;
    error.manager.output_message = [](j_common_ptr) {};
    // Declared before setjmp so a jump back never skips their construction.
    std::vector<std::uint8_t> pixels;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    // jpeg_create_decompress zeroes the struct apart from err and client_data, so progress can
    // only be attached after it.
    info.progress = &progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The header gives the size before jpeg_start_decompress or the resize below allocates for it.
    // The product is taken in double, so it cannot wrap: 65535 x 65535 is about 4.29e9, well over
    // 67108864 and refused, while 8192 x 8192 is exactly the cap and passes.
    if (double(info.image_width) * double(info.image_height) > PlatformImageCodec::kMaximumDecodedPixels) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // libjpeg can turn YCCK into CMYK but neither into RGB, so those files come out as CMYK and
    // are converted below. Both output layouts have four bytes a pixel, which lets one stride
    // serve both.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    std::size_t width = info.output_width, height = info.output_height;
    std::size_t stride = width * 4;
    pixels.resize(stride * height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;  // truncated data: the rest stays grey-black
    }
    if (cmyk) {
        // Adobe writes CMYK JPEGs inverted: each byte is 255 - ink.
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // With inverted bytes 255 means no ink, so each colour is its byte scaled by k: 200
            // with k 128 gives 25600 / 255 = 100. k is saved first because its slot becomes the
            // alpha.
            unsigned k = pixels[i + 3];
            pixels[i] = static_cast<std::uint8_t>(pixels[i] * k / 255);
            pixels[i + 1] = static_cast<std::uint8_t>(pixels[i + 1] * k / 255);
            pixels[i + 2] = static_cast<std::uint8_t>(pixels[i + 2] * k / 255);
            pixels[i + 3] = 255;
        }
    }
    // jpeg_finish_decompress raises an error when rows are still unread, which would throw away a
    // picture after the early break; aborting accepts it.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return CGImage::create(width, height, std::move(pixels), false);
}

CGImageRef codecDecodePNG(const NSData& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    // The simplified libpng API wants a zeroed struct with its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    if (double(image.width) * double(image.height) > PlatformImageCodec::kMaximumDecodedPixels) {
        png_image_free(&image);
        return nullptr;
    }
    // Must be read before format is overwritten: begin_read stores the file's own format here, and
    // the next line replaces it with the wanted output, to which libpng converts palette, grey and
    // 16-bit files.
    bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE is computed from format, so it counts four bytes a pixel only after the
    // assignment above. The 0 stride passed below means tightly packed rows.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return CGImage::create(image.width, image.height, std::move(pixels), hasAlpha);
}

// Reads the orientation tag of the first IFD of an Exif block (TIFF layout).
int codecExifOrientation(const std::uint8_t* tiff, std::size_t size) {
    // Eight bytes cover the byte order, the 42 and the IFD offset, so the reads up to u32(4) stay
    // inside. The lambdas check nothing themselves; each later read needs its own bound first.
    if (size < 8) return 1;
    bool little = tiff[0] == 'I' && tiff[1] == 'I';
    bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!little && !big) return 1;
    auto u16 = [&](std::size_t at) -> unsigned {
        // Bytes 01 12 read as 0x0112 in big-endian data and as 0x1201 in little-endian data.
        return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return little ? std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16)
                      : (std::uint32_t(u16(at)) << 16) | u16(at + 2);
    };
    if (u16(2) != 42) return 1;
    std::uint32_t ifd = u32(4);
    // Comparing ifd first keeps the unsigned subtraction from wrapping; two bytes must remain for
    // the entry count.
    if (ifd > size || size - ifd < 2) return 1;
    unsigned count = u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        // An entry is 12 bytes: tag at 0, type at 2, count at 4, value at 8. With the IFD at 8,
        // entry 0 starts at 10 and its value at 18.
        std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * 12;
        if (entry + 12 > size) return 1;
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            // A SHORT sits in the first two bytes of the four-byte value field in either byte
            // order, so a 16-bit read is right for both.
            unsigned value = u16(entry + 8);
            return value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

// An Exif block holding only the orientation (big-endian TIFF).
std::vector<std::uint8_t> codecExifWithOrientation(int orientation) {
    // 32 bytes in all: 6 of Exif header, then 26 of TIFF data. codecExifOrientation reads it back
    // from the TIFF part: IFD at 8, one entry at 10, value at 18.
    return {'E',  'x',
            'i',  'f',
            0,    0,  // Exif header
            'M',  'M',
            0,    42,
            0,    0,
            0,    8,  // TIFF header, IFD0 at 8
            0,    1,  // one entry
            0x01, 0x12,
            0,    3,
            0,    0,
            0,    1,  // orientation, SHORT, 1 value
            0,    static_cast<std::uint8_t>(orientation),
            0,    0,  // the value
            0,    0,
            0,    0};  // no next IFD
}

// Whether every alpha of the row is 255 (then compositing over black changes
// nothing).
bool codecRowIsOpaque(const std::uint8_t* row, std::size_t bytes) {
    std::uint32_t all = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < bytes; i += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row + i, 4);
        // A bit survives only if every pixel has it, so a single alpha of 254 leaves 0xFE in the
        // high byte and the row counts as not opaque. memcpy avoids any alignment demand on row.
        all &= pixel;
    }
    return (all >> 24) == 0xFF;  // alpha is the fourth byte: the high one, read little-endian
}

}  // namespace

namespace PlatformImageCodec {

// Each size test comes before its comparison, so short or empty data falls through to None without
// being read past its end.
Format formatOfData(const NSData& d) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() >= 8 && std::memcmp(d.data(), png, 8) == 0) return Format::PNG;
    if (d.size() >= 6 && (std::memcmp(d.data(), "GIF87a", 6) == 0 || std::memcmp(d.data(), "GIF89a", 6) == 0))
        return Format::GIF;
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return Format::JPEG;
    return Format::None;
}

CGImageRef decode(const NSData& data) {
    switch (formatOfData(data)) {
        case Format::PNG:
            return codecDecodePNG(data);
        case Format::JPEG:
            return codecDecodeJPEG(data);
        case Format::GIF: {
            auto source = CGImageSource::createWithData(data);
            return source ? source->createImageAtIndex(0) : nullptr;
        }
        case Format::None:
            return nullptr;
    }
    return nullptr;
}

// Walks the JPEG segments from just after the two-byte start marker. Malformed structure, or
// reaching the image data first, gives 1, meaning no rotation.
int jpegOrientation(const NSData& d) {
    if (formatOfData(d) != Format::JPEG) return 1;
    std::size_t at = 2;
    while (at + 4 <= d.size()) {
        if (d[at] != 0xFF) return 1;
        std::uint8_t marker = d[at + 1];
        // Repeated 0xFF bytes are padding before a marker; stepping one byte keeps the last of
        // them as the marker's prefix.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone with no length field, so reading one would misplace the rest
        // of the walk.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return 1;  // image data: no Exif before it
        // The length counts its own two bytes but not the marker: 00 10 is 16, and the next
        // segment begins 18 bytes on. Less than 2 is impossible in a valid file.
        std::size_t length = (std::size_t(d[at + 2]) << 8) | d[at + 3];
        if (length < 2 || at + 2 + length > d.size()) return 1;
        // Other data, such as XMP, also uses this marker, so the name is checked and the walk goes
        // on if it differs. The 8 is the length field plus the six name bytes; the TIFF data
        // follows at at + 10.
        if (marker == 0xE1 && length >= 8 && std::memcmp(d.data() + at + 4, "Exif\0\0", 6) == 0)
            return codecExifOrientation(d.data() + at + 10, length - 8);
        at += 2 + length;
    }
    return 1;
}

std::optional<NSData> encodeJPEG(const CGImage* image, double quality, int exifOrientation) {
    if (!image) return std::nullopt;
    jpeg_compress_struct info;
    CodecJPEGError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = codecJPEGErrorExit;
    error.manager.output_message = [](j_common_ptr) {};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    std::vector<std::uint8_t> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(image->width());
    info.image_height = static_cast<JDIMENSION>(image->height());
    // RGBX takes four bytes a pixel and ignores the fourth, so bitmap rows can be passed without
    // repacking.
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBX;
    // Picks the file's colour space from in_color_space, so it must come after that is set, and
    // before the quality, whose tables it would otherwise reset.
    jpeg_set_defaults(&info);
    if (!(quality >= 0)) quality = 0;  // NaN too
    // 0.85 becomes 85 and anything above 1 becomes 100. TRUE keeps the quantisation values within
    // baseline's 8 bits.
    jpeg_set_quality(&info, static_cast<int>(std::lround(std::min(quality, 1.0) * 100)), TRUE);
    jpeg_start_compress(&info, TRUE);
    // 1 and values out of range write no block, which jpegOrientation reads as 1. The marker has
    // to be written after jpeg_start_compress and before the first row.
    if (exifOrientation >= 2 && exifOrientation <= 8) {
        auto exif = codecExifWithOrientation(exifOrientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    const std::uint8_t* pixels = image->rgba().data();
    std::size_t stride = image->width() * 4;
    const bool opaque = !image->hasAlpha();
    // The scratch row is needed only for images with alpha; even there, fully opaque rows are
    // passed straight from the bitmap.
    if (!opaque) row.resize(stride);
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* source = pixels + stride * info.next_scanline;
        JSAMPROW line;
        if (opaque || codecRowIsOpaque(source, stride)) {
            line = const_cast<JSAMPROW>(source);  // libjpeg only reads input rows
        } else {
            // Composited over black, as the premultiplied bitmap shows it.
            for (std::size_t i = 0; i < stride; i += 4) {
                unsigned a = source[i + 3];
                // Adding 127 rounds to nearest: 100 at alpha 127 gives 12827 / 255 = 50, where
                // plain division would give 49. The fourth byte of row is left alone because RGBX
                // ignores it.
                row[i] = static_cast<std::uint8_t>((source[i] * a + 127) / 255);
                row[i + 1] = static_cast<std::uint8_t>((source[i + 1] * a + 127) / 255);
                row[i + 2] = static_cast<std::uint8_t>((source[i + 2] * a + 127) / 255);
            }
            line = row.data();
        }
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Flushes the last bytes and sets out and outSize to their final values, so the copy below
    // must follow it. The buffer belongs to the caller, and destroying the struct does not free
    // it.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    NSData data(out, out + outSize);
    std::free(out);
    return data;
}

std::optional<NSData> encodePNG(const CGImage* image) {
    if (!image) return std::nullopt;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image->width());
    png.height = static_cast<png_uint_32>(image->height());
    std::vector<std::uint8_t> rgb;
    const void* buffer = image->rgba().data();
    if (image->hasAlpha()) {
        png.format = PNG_FORMAT_RGBA;
    } else {
        png.format = PNG_FORMAT_RGB;
        const auto& rgba = image->rgba();
        rgb.resize(image->width() * image->height() * 3);
        // Drops each fourth byte: the pixel at 4 in rgba goes to 3 in rgb. The vector is declared
        // outside this branch because buffer points into it until the write is done.
        for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) std::memcpy(&rgb[j], &rgba[i], 3);
        buffer = rgb.data();
    }
    // Compressed once, into room for the largest file the image can make (only
    // the pages the file fills are ever touched), then copied out.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::unique_ptr<std::uint8_t, decltype(&std::free)> out(static_cast<std::uint8_t*>(std::malloc(size)), &std::free);
    // size goes in as the room available and comes back as the bytes written, which is the length
    // copied below.
    if (!out || !png_image_write_to_memory(&png, out.get(), &size, 0, buffer, 0, nullptr)) return std::nullopt;
    return NSData(out.get(), out.get() + size);
}

}  // namespace PlatformImageCodec
