#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "Platform/CoreGraphics/PlatformPixelBuffer.h"

// An immutable bitmap: width × height pixels of 8-bit red, green, blue and
// alpha (straight, not premultiplied), rows top to bottom, no padding. The
// pixel buffer is shared, never copied, between the images and UIImages that
// show it. Drawing needs premultiplied pixels; they are made once, on first
// use, and kept with the image (safe from any thread).
//
// An image taken from a context (createPremultiplied) starts from the other
// side: it keeps the context's premultiplied pixels, which drawing uses as they
// are, and makes the straight bytes on the first rgba()/sharedRGBA() (safe from
// any thread). Either way an image that has been drawn and read holds both.
class CGImage {
public:
    using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Null when the buffer does not hold width × height × 4 bytes or a side is 0.
    static std::shared_ptr<const CGImage> create(std::size_t width, std::size_t height, Pixels rgba,
                                                 bool hasAlpha = true);
    static std::shared_ptr<const CGImage> create(std::size_t width, std::size_t height, std::vector<std::uint8_t> rgba,
                                                 bool hasAlpha = true);
    // From premultiplied 32-bit pixels in the drawing library's layout (see
    // premultipliedARGB); null when there are not width × height of them or a
    // side is 0.
    static std::shared_ptr<const CGImage> createPremultiplied(std::size_t width, std::size_t height,
                                                              PlatformPixelBuffer argb, bool hasAlpha);

    std::size_t width() const { return width_; }
    std::size_t height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return *sharedRGBA(); }
    const Pixels& sharedRGBA() const {
        if (!straightMade_.load(std::memory_order_acquire)) makeStraight();
        return rgba_;
    }
    // False for images decoded from formats without alpha (JPEG) and images
    // of opaque contexts.
    bool hasAlpha() const { return hasAlpha_; }
    // Bytes the pixels take (the cost an image cache counts).
    std::size_t byteCount() const { return width_ * height_ * 4; }

    // Premultiplied 32-bit pixels, alpha in the high byte (the drawing
    // library's native layout), rows top to bottom; made on first call.
    std::span<const std::uint32_t> premultipliedARGB() const;

    CGImage(std::size_t width, std::size_t height, Pixels rgba, bool hasAlpha);
    CGImage(std::size_t width, std::size_t height, PlatformPixelBuffer argb, bool hasAlpha);

private:
    void makeStraight() const;

    std::size_t width_;
    std::size_t height_;
    bool hasAlpha_;
    mutable std::atomic<bool> straightMade_{false};
    mutable std::once_flag straightOnce_;
    mutable Pixels rgba_;
    mutable std::once_flag premultipliedOnce_;
    mutable PlatformPixelBuffer premultiplied_;
};

using CGImageRef = std::shared_ptr<const CGImage>;

inline std::size_t CGImageGetWidth(const CGImageRef& image) {
    return image ? image->width() : 0;
}
inline std::size_t CGImageGetHeight(const CGImageRef& image) {
    return image ? image->height() : 0;
}

// The 32-bit premultiplied pixel of straight RGBA bytes, and back (a pixel
// with alpha 0 reads as transparent black).
std::uint32_t PlatformPremultiplyRGBA(const std::uint8_t* rgba);
void PlatformUnpremultiplyARGB(std::uint32_t argb, std::uint8_t* rgba);
// PlatformPremultiplyRGBA for count pixels (the same values; opaque pixels
// only reordered, in a pass of their own).
void PlatformPremultiplyPixels(const std::uint8_t* rgba, std::size_t count, std::uint32_t* argb);
// PlatformUnpremultiplyARGB for count pixels (the same bytes, by table, with
// runs of opaque pixels only reordered).
void PlatformUnpremultiplyPixels(const std::uint32_t* argb, std::size_t count, std::uint8_t* rgba);
