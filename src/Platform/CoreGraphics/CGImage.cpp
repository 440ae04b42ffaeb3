#include "Platform/CoreGraphics/CGImage.h"

#include <algorithm>

CGImage::CGImage(std::size_t width, std::size_t height, Pixels rgba, bool hasAlpha)
    : width_(width), height_(height), rgba_(std::move(rgba)), hasAlpha_(hasAlpha) {}

std::shared_ptr<const CGImage> CGImage::create(std::size_t width, std::size_t height, Pixels rgba, bool hasAlpha) {
    if (width == 0 || height == 0 || !rgba || rgba->size() / 4 / width != height || rgba->size() != width * height * 4)
        return nullptr;
    return std::make_shared<const CGImage>(width, height, std::move(rgba), hasAlpha);
}

std::shared_ptr<const CGImage> CGImage::create(std::size_t width, std::size_t height, std::vector<std::uint8_t> rgba,
                                               bool hasAlpha) {
    return create(width, height, std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)), hasAlpha);
}

std::uint32_t PlatformPremultiplyRGBA(const std::uint8_t* p) {
    std::uint32_t a = p[3];
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(p[0]) << 16) | (mul(p[1]) << 8) | mul(p[2]);
}

void PlatformUnpremultiplyARGB(std::uint32_t argb, std::uint8_t* out) {
    std::uint32_t a = argb >> 24;
    auto un = [a](std::uint32_t c) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    out[0] = un((argb >> 16) & 0xFF);
    out[1] = un((argb >> 8) & 0xFF);
    out[2] = un(argb & 0xFF);
    out[3] = static_cast<std::uint8_t>(a);
}

const std::vector<std::uint32_t>& CGImage::premultipliedARGB() const {
    std::call_once(premultipliedOnce_, [this] {
        const auto& src = *rgba_;
        premultiplied_.resize(width_ * height_);
        const std::uint8_t* p = src.data();
        for (std::size_t i = 0; i < premultiplied_.size(); ++i, p += 4) {
            if (p[3] == 255) {
                premultiplied_[i] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            } else {
                premultiplied_[i] = PlatformPremultiplyRGBA(p);
            }
        }
    });
    return premultiplied_;
}
