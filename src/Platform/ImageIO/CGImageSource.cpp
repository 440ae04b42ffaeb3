/*
 * Opens GIF, PNG and JPEG data and hands out images with their size and timing. A GIF is parsed
 * when the source is made, into palette indices for each frame; full pictures are composed on
 * request, on a canvas that carries over between calls under a mutex. A PNG or JPEG is decoded
 * once at creation, to prove it readable and learn its size, and again from the kept bytes for
 * each request.
 */
#include "Platform/ImageIO/CGImageSource.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/ImageIO/PlatformImageCodec.h"

// One GIF image as stored, before composing. Its rectangle may reach beyond the screen; compose
// clips it.
struct CGImageSource::Frame {
    std::size_t left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // width × height, rows in display order
    std::vector<std::uint8_t> palette;  // RGB triples, 256 entries
    // -1 means none and can never equal an index, which is 0 to 255.
    int transparent = -1;
    // 2 clears the frame's rectangle and 3 brings back the canvas from before it; compose leaves
    // the canvas alone for other values.
    int disposal = 0;
    double delay = 0;  // seconds, as in the file
};

struct CGImageSource::Impl {
    PlatformImageCodec::Format format = PlatformImageCodec::Format::None;
    // GIF
    std::size_t screenWidth = 0, screenHeight = 0;
    std::vector<Frame> frames;
    // Stays 1 when the file has no loop block; otherwise it is the number as stored, where 0 by
    // convention means endless.
    long loops = 1;
    mutable std::mutex mutex;
    mutable std::vector<std::uint8_t> canvas;  // RGBA after frame `composed`, before its disposal
    mutable std::vector<std::uint8_t> saved;   // for "restore to previous"
    // Index of the last frame drawn on canvas, -1 for none. It and the two buffers change
    // together, and only with mutex held.
    mutable long composed = -1;
    // PNG and JPEG
    NSData bytes;
    std::size_t stillWidth = 0, stillHeight = 0;

    void compose(std::size_t index) const;
};

namespace {

struct ImageSourceGIFReader {
    // Borrowed: the data must stay alive until the GIF is closed, which happens before
    // imageSourceParseGIF returns.
    const NSData* data;
    std::size_t at = 0;
};

int imageSourceReadGIF(GifFileType* gif, GifByteType* buffer, int length) {
    auto* reader = static_cast<ImageSourceGIFReader*>(gif->UserData);
    // Never copies past the end of the data. At the end it returns fewer bytes than asked for,
    // which giflib takes as a read error.
    std::size_t n = std::min<std::size_t>(std::size_t(std::max(length, 0)), reader->data->size() - reader->at);
    std::memcpy(buffer, reader->data->data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

void imageSourceFillPalette(std::vector<std::uint8_t>& palette, const ColorMapObject* map) {
    // The palette has 256 entries whatever the size of the map, so compose can look up any index
    // byte without a check. Entries beyond the map are black.
    palette.assign(256 * 3, 0);
    if (!map || !map->Colors) return;
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
        palette[i * 3] = map->Colors[i].Red;
        palette[i * 3 + 1] = map->Colors[i].Green;
        palette[i * 3 + 2] = map->Colors[i].Blue;
    }
}

// Reads every frame; false when the file is broken before the first frame
// ends or breaks a limit.
bool imageSourceParseGIF(const NSData& data, CGImageSource::Impl& impl) {
    ImageSourceGIFReader reader{&data};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, imageSourceReadGIF, &error);
    if (!gif) return false;
    // Closes the GIF on every way out of the function, including the early returns.
    struct Closer {
        GifFileType* gif;
        ~Closer() {
            int e = 0;
            DGifCloseFile(gif, &e);
        }
    } closer{gif};
    impl.screenWidth = std::size_t(std::max(gif->SWidth, 0));
    impl.screenHeight = std::size_t(std::max(gif->SHeight, 0));
    // Multiplying as doubles avoids integer overflow, and the test comes before any canvas of this
    // size is allocated.
    if (impl.screenWidth == 0 || impl.screenHeight == 0 ||
        double(impl.screenWidth) * double(impl.screenHeight) > PlatformImageCodec::kMaximumDecodedPixels)
        return false;
    std::vector<std::uint8_t> globalPalette;
    imageSourceFillPalette(globalPalette, gif->SColorMap);
    double totalPixels = 0;
    // A graphics extension describes the image that follows it, so its values wait here until that
    // image is read.
    int transparent = -1, disposal = 0;
    double delay = 0;
    bool loopsSeen = false;
    GifRecordType record;
    while (true) {
        // A broken stream ends the loop but keeps the frames read so far.
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) break;
        if (record == TERMINATE_RECORD_TYPE) break;
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) break;
            bool netscape = false;
            bool first = true;
            // In each block, byte 0 is the length and the data starts at byte 1, so the length
            // tests come before the bytes are used.
            while (block) {
                if (code == GRAPHICS_EXT_FUNC_CODE && first && block[0] >= 4) {
                    // The packed byte holds the disposal in bits 2 to 4 and the transparency flag
                    // in bit 0: 9 gives disposal 2 with a transparent index.
                    disposal = (block[1] >> 2) & 7;
                    // Hundredths of a second, low byte first: 10 and 0 give 0.1.
                    delay = (block[2] | (block[3] << 8)) / 100.0;
                    transparent = (block[1] & 1) ? block[4] : -1;
                } else if (code == APPLICATION_EXT_FUNC_CODE && first && block[0] >= 11) {
                    // The first block only names the application; the loop count comes in a later
                    // one, so the match is remembered.
                    netscape = std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0;
                } else if (netscape && !first && !loopsSeen && block[0] >= 3 && block[1] == 1) {
                    // Only the first loop count in the file is used.
                    impl.loops = block[2] | (block[3] << 8);
                    loopsSeen = true;
                }
                first = false;
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return !impl.frames.empty();
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR) break;
        const GifImageDesc& desc = gif->Image;
        CGImageSource::Frame frame;
        frame.left = std::size_t(std::max(desc.Left, 0));
        frame.top = std::size_t(std::max(desc.Top, 0));
        frame.width = std::size_t(std::max(desc.Width, 0));
        frame.height = std::size_t(std::max(desc.Height, 0));
        double pixels = double(frame.width) * double(frame.height);
        totalPixels += pixels;
        // The sum is limited as well, since many small frames could also fill the memory. Breaking
        // the limit rejects the whole file, even if earlier frames were read.
        if (pixels > PlatformImageCodec::kMaximumDecodedPixels ||
            totalPixels > PlatformImageCodec::kMaximumDecodedPixels)
            return false;
        frame.indices.resize(frame.width * frame.height);
        bool complete = true;
        if (desc.Interlace) {
            // Interlaced rows arrive in four passes and are stored at their display position. For
            // height 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
            static const std::size_t offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4 && complete; ++pass)
                for (std::size_t y = offsets[pass]; y < frame.height && complete; y += steps[pass])
                    complete = DGifGetLine(gif, frame.indices.data() + y * frame.width, int(frame.width)) != GIF_ERROR;
        } else {
            for (std::size_t y = 0; y < frame.height && complete; ++y)
                complete = DGifGetLine(gif, frame.indices.data() + y * frame.width, int(frame.width)) != GIF_ERROR;
        }
        // A frame's own colour map takes the place of the global one.
        if (desc.ColorMap)
            imageSourceFillPalette(frame.palette, desc.ColorMap);
        else
            frame.palette = globalPalette;
        frame.transparent = transparent;
        frame.disposal = disposal;
        frame.delay = delay;
        // Reset so that an image without its own extension does not inherit these values.
        transparent = -1;
        disposal = 0;
        delay = 0;
        // A frame cut short still shows what arrived (the rest stays index 0
        // or transparent); nothing after it is read.
        if (!complete) {
            if (frame.transparent >= 0)
                std::fill(frame.indices.begin(), frame.indices.end(), std::uint8_t(frame.transparent));
            impl.frames.push_back(std::move(frame));
            break;
        }
        impl.frames.push_back(std::move(frame));
    }
    return !impl.frames.empty();
}

}  // namespace

// Brings canvas to the state after frame index; the caller must hold mutex. Frames build on each
// other, so it can only go forward: from 5 to 7 it draws 6 and 7, but from 5 to 3 it starts over
// and draws 0 to 3. Asking for the same frame again draws nothing.
void CGImageSource::Impl::compose(std::size_t index) const {
    std::size_t stride = screenWidth * 4;
    if (composed < 0 || std::size_t(composed) > index) {
        canvas.assign(stride * screenHeight, 0);
        composed = -1;
    }
    while (std::size_t(composed + 1) <= index) {
        // Dispose of the frame shown so far.
        if (composed >= 0) {
            // Disposal waits until the next frame is due, so the picture handed out for a frame
            // still shows it.
            const Frame& previous = frames[std::size_t(composed)];
            if (previous.disposal == 2) {
                // Clears to transparent, not to the file's background colour. The limits keep a
                // rectangle that reaches outside the screen within the canvas.
                for (std::size_t y = previous.top; y < std::min(screenHeight, previous.top + previous.height); ++y) {
                    std::size_t x0 = std::min(screenWidth, previous.left);
                    std::size_t x1 = std::min(screenWidth, previous.left + previous.width);
                    std::fill(canvas.begin() + long(y * stride + x0 * 4), canvas.begin() + long(y * stride + x1 * 4),
                              0);
                }
            } else if (previous.disposal == 3 && saved.size() == canvas.size()) {
                canvas = saved;
            }
        }
        const Frame& frame = frames[std::size_t(composed + 1)];
        // Taken after the previous frame's disposal and before this one is drawn, which is the
        // state that disposal 3 returns to.
        if (frame.disposal == 3) saved = canvas;
        for (std::size_t y = 0; y < frame.height; ++y) {
            std::size_t sy = frame.top + y;
            if (sy >= screenHeight) break;
            for (std::size_t x = 0; x < frame.width; ++x) {
                std::size_t sx = frame.left + x;
                if (sx >= screenWidth) break;
                int i = frame.indices[y * frame.width + x];
                // A transparent pixel leaves what earlier frames put there.
                if (i == frame.transparent) continue;
                std::uint8_t* p = &canvas[sy * stride + sx * 4];
                p[0] = frame.palette[std::size_t(i) * 3];
                p[1] = frame.palette[std::size_t(i) * 3 + 1];
                p[2] = frame.palette[std::size_t(i) * 3 + 2];
                p[3] = 255;
            }
        }
        ++composed;
    }
}

CGImageSource::CGImageSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
CGImageSource::~CGImageSource() = default;

std::shared_ptr<CGImageSource> CGImageSource::createWithData(const NSData& data) {
    auto impl = std::make_unique<Impl>();
    impl->format = PlatformImageCodec::formatOfData(data);
    switch (impl->format) {
        case PlatformImageCodec::Format::None:
            return nullptr;
        case PlatformImageCodec::Format::GIF:
            if (!imageSourceParseGIF(data, *impl)) return nullptr;
            break;
        case PlatformImageCodec::Format::PNG:
        case PlatformImageCodec::Format::JPEG: {
            // This image only serves as a check and for its size; it is dropped afterwards and the
            // encoded bytes are kept.
            auto image = PlatformImageCodec::decode(data);
            if (!image) return nullptr;
            impl->bytes = data;
            impl->stillWidth = image->width();
            impl->stillHeight = image->height();
            break;
        }
    }
    return std::make_shared<CGImageSource>(std::move(impl));
}

std::shared_ptr<CGImageSource> CGImageSource::createWithFile(const std::string& path) {
    auto bytes = PlatformFileIO::read(path);
    if (!bytes) return nullptr;
    return createWithData(NSData(bytes->begin(), bytes->end()));
}

std::string CGImageSource::type() const {
    switch (impl_->format) {
        case PlatformImageCodec::Format::GIF:
            return "com.compuserve.gif";
        case PlatformImageCodec::Format::PNG:
            return "public.png";
        case PlatformImageCodec::Format::JPEG:
            return "public.jpeg";
        case PlatformImageCodec::Format::None:
            break;
    }
    return "";
}

std::size_t CGImageSource::count() const {
    return impl_->format == PlatformImageCodec::Format::GIF ? impl_->frames.size() : 1;
}

CGImageRef CGImageSource::createImageAtIndex(std::size_t index) const {
    if (index >= count()) return nullptr;
    if (impl_->format != PlatformImageCodec::Format::GIF) return PlatformImageCodec::decode(impl_->bytes);
    // compose changes shared state although this method is const. The lock is held until the image
    // has been created from the canvas, as another call could redraw it.
    std::lock_guard lock(impl_->mutex);
    impl_->compose(index);
    return CGImage::create(impl_->screenWidth, impl_->screenHeight, impl_->canvas, true);
}

double CGImageSource::unclampedDelayTimeAtIndex(std::size_t index) const {
    if (impl_->format != PlatformImageCodec::Format::GIF || index >= impl_->frames.size()) return 0;
    return impl_->frames[index].delay;
}

double CGImageSource::delayTimeAtIndex(std::size_t index) const {
    if (impl_->format != PlatformImageCodec::Format::GIF || index >= impl_->frames.size()) return 0;
    double delay = impl_->frames[index].delay;
    // Very short delays, zero included, become a tenth of a second: 0.01 gives 0.1, while 0.02
    // stays.
    return delay < 0.011 ? 0.1 : delay;
}

long CGImageSource::loopCount() const {
    return impl_->format == PlatformImageCodec::Format::GIF ? impl_->loops : 1;
}

Json CGImageSource::propertiesAtIndex(std::size_t index) const {
    // An index out of range gives a JSON null, not an empty object.
    if (index >= count()) return nullptr;
    bool gif = impl_->format == PlatformImageCodec::Format::GIF;
    // For a GIF this is the size of the whole screen, not of the frame's own rectangle, and so
    // matches the image that createImageAtIndex returns.
    Json properties = {{"PixelWidth", gif ? impl_->screenWidth : impl_->stillWidth},
                       {"PixelHeight", gif ? impl_->screenHeight : impl_->stillHeight}};
    if (gif)
        properties["{GIF}"] = {{"DelayTime", delayTimeAtIndex(index)},
                               {"UnclampedDelayTime", unclampedDelayTimeAtIndex(index)}};
    return properties;
}
