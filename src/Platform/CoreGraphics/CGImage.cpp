#include "Platform/CoreGraphics/CGImage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

CGImage::CGImage(std::size_t width, std::size_t height, Pixels rgba, bool hasAlpha)
    : width_(width), height_(height), hasAlpha_(hasAlpha), straightMade_(true), rgba_(std::move(rgba)) {}

CGImage::CGImage(std::size_t width, std::size_t height, PlatformPixelBuffer argb, bool hasAlpha)
    : width_(width), height_(height), hasAlpha_(hasAlpha), premultiplied_(std::move(argb)) {
    std::call_once(premultipliedOnce_, [] {});  // given, not made
}

std::shared_ptr<const CGImage> CGImage::create(std::size_t width, std::size_t height, Pixels rgba, bool hasAlpha) {
    if (width == 0 || height == 0 || !rgba || rgba->size() / 4 / width != height || rgba->size() != width * height * 4)
        return nullptr;
    return std::make_shared<const CGImage>(width, height, std::move(rgba), hasAlpha);
}

std::shared_ptr<const CGImage> CGImage::create(std::size_t width, std::size_t height, std::vector<std::uint8_t> rgba,
                                               bool hasAlpha) {
    return create(width, height, std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)), hasAlpha);
}

std::shared_ptr<const CGImage> CGImage::createPremultiplied(std::size_t width, std::size_t height,
                                                            PlatformPixelBuffer argb, bool hasAlpha) {
    if (width == 0 || height == 0 || !argb.data() || argb.size() / width != height || argb.size() % width != 0)
        return nullptr;
    return std::make_shared<const CGImage>(width, height, std::move(argb), hasAlpha);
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

namespace {

// Row a of the table holds PlatformUnpremultiplyARGB's channel for every
// premultiplied value c.
const std::array<std::uint8_t, 256 * 256>& imageUnpremultiplyTable() {
    static const auto table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (std::uint32_t a = 0; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c) {
                std::uint8_t rgba[4];
                PlatformUnpremultiplyARGB((a << 24) | c, rgba);
                t[a * 256 + c] = rgba[2];
            }
        return t;
    }();
    return table;
}

}  // namespace

static_assert(std::endian::native == std::endian::little, "32-bit pixels are read as bytes B, G, R, A");

void PlatformUnpremultiplyPixels(const std::uint32_t* argb, std::size_t count, std::uint8_t* out) {
    const auto& table = imageUnpremultiplyTable();
    constexpr std::size_t kRun = 8;
    std::size_t i = 0;
    while (i < count) {
        if (i + kRun <= count) {
            std::uint32_t all = 0xFFFFFFFFu;
            for (std::size_t k = 0; k < kRun; ++k) all &= argb[i + k];
            if ((all >> 24) == 0xFF) {
                // Opaque: B, G, R, A in memory become R, G, B, A.
                for (std::size_t k = 0; k < kRun; ++k) {
                    const std::uint32_t p = argb[i + k];
                    const std::uint32_t q = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
                    std::memcpy(out + (i + k) * 4, &q, 4);
                }
                i += kRun;
                continue;
            }
        }
        const std::size_t end = std::min(count, i + kRun);
        for (; i < end; ++i) {
            const std::uint32_t p = argb[i];
            const std::uint8_t* row = &table[(p >> 24) * 256];
            std::uint8_t* o = out + i * 4;
            o[0] = row[(p >> 16) & 0xFF];
            o[1] = row[(p >> 8) & 0xFF];
            o[2] = row[p & 0xFF];
            o[3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
}

void PlatformPremultiplyPixels(const std::uint8_t* rgba, std::size_t count, std::uint32_t* out) {
    // Every pixel first as an opaque one would be (its bytes reordered, a loop
    // the compiler vectorises), then, when there are any, those that are not
    // opaque premultiplied by their alpha: the bytes PlatformPremultiplyRGBA
    // gives each pixel.
    static_assert(std::endian::native == std::endian::little, "a pixel's bytes are read as one little-endian word");
    std::uint32_t alphas = 0xFFu;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t v;  // R, G, B, A in memory
        std::memcpy(&v, rgba + i * 4, 4);
        out[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        alphas &= v >> 24;
    }
    if (alphas == 0xFFu) return;
    for (std::size_t i = 0; i < count; ++i)
        if (rgba[i * 4 + 3] != 255) out[i] = PlatformPremultiplyRGBA(rgba + i * 4);
}

void CGImage::makeStraight() const {
    std::call_once(straightOnce_, [this] {
        std::vector<std::uint8_t> rgba(premultiplied_.size() * 4);  // (a throw leaves the once flag unset)
        PlatformUnpremultiplyPixels(premultiplied_.data(), premultiplied_.size(), rgba.data());
        rgba_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
        straightMade_.store(true, std::memory_order_release);
    });
}

std::span<const std::uint32_t> CGImage::premultipliedARGB() const {
    std::call_once(premultipliedOnce_, [this] {
        const auto& src = *rgba_;
        PlatformPixelBuffer made(width_ * height_);
        if (!made.data()) throw std::bad_alloc();
        PlatformPremultiplyPixels(src.data(), made.size(), made.data());
        premultiplied_ = std::move(made);
    });
    return {premultiplied_.data(), premultiplied_.size()};
}
