#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"

// An image source over GIF, PNG or JPEG bytes: the number of images, each
// image and its properties. GIFs give one image per frame, composed on the
// logical screen the way a viewer shows them (disposal, transparency, frame
// offsets); PNG and JPEG give one image.
//
// Limits (the bytes come from outside): a GIF's screen and every frame must
// stay within 64 Mpixel, and all frames together within 64 Mpixel of
// compressed-away raster; otherwise creation fails. Frames are kept as
// palette indices and composed on demand (the last composed frame is kept, so
// playing in order costs one frame each). Safe from any thread.
class CGImageSource {
public:
    // Null for bytes that are no readable GIF, PNG or JPEG.
    static std::shared_ptr<CGImageSource> createWithData(const NSData& data);
    static std::shared_ptr<CGImageSource> createWithFile(const std::string& path);

    // "com.compuserve.gif", "public.png" or "public.jpeg".
    std::string type() const;
    std::size_t count() const;
    // Null past the last image.
    CGImageRef createImageAtIndex(std::size_t index) const;
    // Seconds a GIF frame stays: the file's value, or 0.1 s for values below
    // 0.011 s (as players do); 0 for other formats or past the last frame.
    double delayTimeAtIndex(std::size_t index) const;
    // The file's own value.
    double unclampedDelayTimeAtIndex(std::size_t index) const;
    // How often a GIF plays (0: without end); 1 when it does not say.
    long loopCount() const;
    // {"PixelWidth", "PixelHeight"} and for GIF frames
    // {"{GIF}": {"DelayTime", "UnclampedDelayTime"}}; null past the end.
    Json propertiesAtIndex(std::size_t index) const;

    struct Frame;
    struct Impl;
    explicit CGImageSource(std::unique_ptr<Impl> impl);
    ~CGImageSource();

private:
    std::unique_ptr<Impl> impl_;
};

using CGImageSourceRef = std::shared_ptr<CGImageSource>;
inline CGImageSourceRef CGImageSourceCreateWithData(const NSData& data) {
    return CGImageSource::createWithData(data);
}
inline std::size_t CGImageSourceGetCount(const CGImageSourceRef& source) {
    return source ? source->count() : 0;
}
inline CGImageRef CGImageSourceCreateImageAtIndex(const CGImageSourceRef& source, std::size_t index) {
    return source ? source->createImageAtIndex(index) : nullptr;
}
