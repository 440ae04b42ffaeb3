#include "Platform/CoreGraphics/CGImageCrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

CGImageRef CGImageCreateWithImageInRect(const CGImageRef& image, CGRect rect) {
    if (!image || CGRectIsNull(rect)) return nullptr;
    if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
        !std::isfinite(rect.size.height)) {
        return nullptr;
    }
    CGRect bounds = CGRectMake(0, 0, CGFloat(image->width()), CGFloat(image->height()));
    CGRect piece = CGRectIntersection(CGRectIntegral(rect), bounds);
    if (CGRectIsNull(piece) || CGRectIsEmpty(piece)) return nullptr;
    auto x0 = std::size_t(piece.origin.x), y0 = std::size_t(piece.origin.y);
    auto w = std::size_t(piece.size.width), h = std::size_t(piece.size.height);
    std::vector<std::uint8_t> out(w * h * 4);
    const auto& src = image->rgba();
    for (std::size_t y = 0; y < h; ++y) {
        auto from = src.begin() + long(((y0 + y) * image->width() + x0) * 4);
        std::copy(from, from + long(w * 4), out.begin() + long(y * w * 4));
    }
    return CGImage::create(w, h, std::move(out), image->hasAlpha());
}
