#include "Platform/UIKit/PlatformNinePartImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/CoreGraphics/CGImageCrop.h"
#include "Platform/UIKit/UIImage.h"

namespace {

std::atomic<PlatformNinePartImage::Drawing> gNinePartDrawing{PlatformNinePartImage::Drawing::Fast};

// Which way a tiled part of the nine repeats: the middle both ways, a side
// along itself, a corner not at all.
enum class NinePartTiling { None, Both, AlongX, AlongY };

NinePartTiling ninePartTiling(std::size_t index) {
    const std::size_t row = index / 3, column = index % 3;
    if (row != 1 && column != 1) return NinePartTiling::None;
    if (row == 1 && column == 1) return NinePartTiling::Both;
    return row == 1 ? NinePartTiling::AlongY : NinePartTiling::AlongX;
}

// Three spans along one side: the two caps and what lies between them, as
// offsets from the side's start. Caps that do not fit in length share it in
// their proportion; a cap that is negative or not finite counts as 0.
std::array<CGFloat, 4> ninePartSpans(CGFloat length, CGFloat first, CGFloat last) {
    first = std::isfinite(first) ? std::max<CGFloat>(0, first) : 0;
    last = std::isfinite(last) ? std::max<CGFloat>(0, last) : 0;
    if (first + last > length && first + last > 0) {
        first = length * first / (first + last);
        last = length - first;
    }
    return {0, first, length - last, length};
}

// The bitmap with its first and last column (else row) once more on each side.
CGImageRef ninePartEdgesRepeated(const CGImageRef& image, bool columns) {
    const std::size_t w = image->width(), h = image->height();
    const std::size_t pw = columns ? w + 2 : w, ph = columns ? h : h + 2;
    const auto& from = image->rgba();
    std::vector<uint8_t> rgba(pw * ph * 4);
    for (std::size_t y = 0; y < ph; ++y) {
        const std::size_t sy = columns ? y : std::clamp<std::size_t>(y, 1, h) - 1;
        for (std::size_t x = 0; x < pw; ++x) {
            const std::size_t sx = columns ? std::clamp<std::size_t>(x, 1, w) - 1 : x;
            std::copy_n(from.begin() + std::ptrdiff_t((sy * w + sx) * 4), 4,
                        rgba.begin() + std::ptrdiff_t((y * pw + x) * 4));
        }
    }
    return ::CGImage::create(pw, ph, std::move(rgba), image->hasAlpha());
}

// What a cut part holds: every pixel transparent, every pixel the same, or
// more (its one colour in colour).
PlatformNinePartImage::Content ninePartContent(const CGImage& part, CGColor& colour) {
    const auto& rgba = part.rgba();
    bool transparent = true, one = true;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        transparent = transparent && rgba[i + 3] == 0;
        one = one && std::memcmp(&rgba[i], &rgba[0], 4) == 0;
        if (!transparent && !one) return PlatformNinePartImage::Content::Pixels;
    }
    if (transparent) return PlatformNinePartImage::Content::Transparent;
    colour = CGColorMake(rgba[0] / 255.0, rgba[1] / 255.0, rgba[2] / 255.0, rgba[3] / 255.0);
    return PlatformNinePartImage::Content::OneColour;
}

// A bitmap repeated across the rectangle from its top-left corner, at its
// own size (scale pixels a point). A side, which repeats one way only, comes
// with its edges across that way repeated once beyond it
// (ninePartEdgesRepeated), which are left out: scaled, a repeated pattern
// takes a tile's outer pixels from the opposite edge, which across the side
// would bleed that edge's colour in as a seam.
void ninePartDrawTiled(const CGContextRef& context, const CGImageRef& image, CGFloat scale, CGRect rect,
                       NinePartTiling tiling) {
    CGColor pattern;
    pattern.pattern = image;
    pattern.patternScale = scale;
    const CGFloat dx = tiling == NinePartTiling::AlongY ? 1 / scale : 0;
    const CGFloat dy = tiling == NinePartTiling::AlongX ? 1 / scale : 0;
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, rect.origin.x - dx, rect.origin.y - dy);
    CGContextSetFillColorWithColor(context, pattern);
    CGContextFillRect(context, CGRectMake(dx, dy, rect.size.width, rect.size.height));
    CGContextRestoreGState(context);
}

// The part's pixels as the tint paints them: the tint's colour, its alpha
// times each pixel's.
CGImageRef ninePartTintedBitmap(const CGImage& image, const CGColor& tint) {
    std::vector<std::uint8_t> rgba = image.rgba();
    const auto red = static_cast<std::uint8_t>(std::lround(std::clamp<CGFloat>(tint.red, 0, 1) * 255));
    const auto green = static_cast<std::uint8_t>(std::lround(std::clamp<CGFloat>(tint.green, 0, 1) * 255));
    const auto blue = static_cast<std::uint8_t>(std::lround(std::clamp<CGFloat>(tint.blue, 0, 1) * 255));
    const CGFloat alpha = std::clamp<CGFloat>(tint.alpha, 0, 1);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 1] = green;
        rgba[i + 2] = blue;
        rgba[i + 3] = static_cast<std::uint8_t>(std::lround(rgba[i + 3] * alpha));
    }
    return ::CGImage::create(image.width(), image.height(), std::move(rgba), true);
}

}  // namespace

void PlatformDrawTintedInLayer(const CGContextRef& context, CGRect rect, const CGColor& tint,
                               const std::function<void()>& draw) {
    CGContextSaveGState(context);
    CGRect layer = rect;
    const CGAffineTransform ctm = CGContextGetCTM(context);
    if (ctm.b == 0 && ctm.c == 0 && ctm.a != 0 && ctm.d != 0) {
        // Whole pixels, a rounding error of the transform not counted as one more.
        constexpr CGFloat kSlack = 1e-6;
        const CGRect device = CGRectApplyAffineTransform(rect, ctm);
        const CGFloat x0 = std::floor(CGRectGetMinX(device) + kSlack), y0 = std::floor(CGRectGetMinY(device) + kSlack);
        const CGFloat x1 = std::ceil(CGRectGetMaxX(device) - kSlack), y1 = std::ceil(CGRectGetMaxY(device) - kSlack);
        layer =
            CGRectApplyAffineTransform(CGRectMake(x0, y0, std::max<CGFloat>(0, x1 - x0), std::max<CGFloat>(0, y1 - y0)),
                                       CGAffineTransformInvert(ctm));
    }
    CGContextClipToRect(context, layer);
    CGContextBeginTransparencyLayer(context);
    draw();
    CGContextSetBlendMode(context, kCGBlendModeSourceIn);
    CGContextSetFillColorWithColor(context, tint);
    CGContextFillRect(context, layer);
    CGContextEndTransparencyLayer(context);
    CGContextRestoreGState(context);
}

void PlatformNinePartImage::setDrawing(Drawing drawing) {
    gNinePartDrawing.store(drawing, std::memory_order_relaxed);
}

PlatformNinePartImage::Drawing PlatformNinePartImage::drawing() {
    return gNinePartDrawing.load(std::memory_order_relaxed);
}

PlatformNinePartImage::PlatformNinePartImage(const CGImageRef& upright, CGFloat scale, UIEdgeInsets caps,
                                             UIImageResizingMode mode)
    : size_(CGSizeMake(CGFloat(upright->width()) / scale, CGFloat(upright->height()) / scale)),
      scale_(scale),
      caps_(caps),
      tiled_(mode == UIImageResizingMode::Tile) {
    const auto columns = ninePartSpans(size_.width, caps_.left, caps_.right);
    const auto rows = ninePartSpans(size_.height, caps_.top, caps_.bottom);
    for (std::size_t index = 0; index < 9; ++index) {
        const std::size_t row = index / 3, column = index % 3;
        // In pixels, on whole pixels (a part never takes a neighbour's row or column).
        const CGFloat x0 = std::round(columns[column] * scale_), x1 = std::round(columns[column + 1] * scale_);
        const CGFloat y0 = std::round(rows[row] * scale_), y1 = std::round(rows[row + 1] * scale_);
        if (x1 <= x0 || y1 <= y0) continue;
        auto cut = CGImageCreateWithImageInRect(upright, CGRectMake(x0, y0, x1 - x0, y1 - y0));
        if (!cut) continue;
        Part& part = parts_[index];
        part.content = ninePartContent(*cut, part.colour);
        // A tiled side is kept with its edges across it repeated (ninePartDrawTiled).
        const NinePartTiling tiling = ninePartTiling(index);
        if (tiled_ && (tiling == NinePartTiling::AlongX || tiling == NinePartTiling::AlongY))
            cut = ninePartEdgesRepeated(cut, tiling == NinePartTiling::AlongY);
        part.image = std::move(cut);
    }
}

void PlatformNinePartImage::partEdges(const CGContextRef& context, CGRect rect, std::array<CGFloat, 4>& toColumns,
                                      std::array<CGFloat, 4>& toRows) const {
    const auto columns = ninePartSpans(size_.width, caps_.left, caps_.right);
    const auto rows = ninePartSpans(size_.height, caps_.top, caps_.bottom);
    // The caps keep their size in the rectangle; they shrink alike when it is
    // smaller than they are together.
    toColumns = ninePartSpans(rect.size.width, columns[1], size_.width - columns[2]);
    toRows = ninePartSpans(rect.size.height, rows[1], size_.height - rows[2]);
    // Where parts meet inside the rectangle, on whole device pixels: two
    // parts that each half cover a pixel would leave it part transparent (a
    // seam). Only where the context neither rotates nor skews.
    const CGAffineTransform ctm = CGContextGetCTM(context);
    if (!(ctm.b == 0 && ctm.c == 0 && ctm.a != 0 && ctm.d != 0)) return;
    const auto snap = [](CGFloat at, CGFloat scale, CGFloat offset) {
        return (std::round(at * scale + offset) - offset) / scale;
    };
    for (std::size_t i = 1; i < 3; ++i) {
        toColumns[i] = snap(rect.origin.x + toColumns[i], ctm.a, ctm.tx) - rect.origin.x;
        toRows[i] = snap(rect.origin.y + toRows[i], ctm.d, ctm.ty) - rect.origin.y;
    }
    toColumns[1] = std::clamp(toColumns[1], CGFloat(0), toColumns[3]);
    toColumns[2] = std::clamp(toColumns[2], toColumns[1], toColumns[3]);
    toRows[1] = std::clamp(toRows[1], CGFloat(0), toRows[3]);
    toRows[2] = std::clamp(toRows[2], toRows[1], toRows[3]);
}

// Corners are drawn as they are; the other parts span what the caps leave
// between them.
void PlatformNinePartImage::paintPixels(const CGContextRef& context, const Part& part, std::size_t index,
                                        CGRect to) const {
    const NinePartTiling tiling = ninePartTiling(index);
    if (tiling == NinePartTiling::None || !tiled_) {
        CGContextDrawImageUpright(context, to, part.image);
    } else {
        ninePartDrawTiled(context, part.image, scale_, to, tiling);
    }
}

void PlatformNinePartImage::drawParts(const CGContextRef& context, CGRect rect, const Parts& parts, bool fast) const {
    std::array<CGFloat, 4> columns, rows;
    partEdges(context, rect, columns, rows);
    const bool transparentPaintsNothing = fast && CGContextTransparentPaintsNothing(context);
    for (std::size_t index = 0; index < 9; ++index) {
        const Part& part = parts[index];
        const std::size_t row = index / 3, column = index % 3;
        const CGRect to = CGRectMake(rect.origin.x + columns[column], rect.origin.y + rows[row],
                                     columns[column + 1] - columns[column], rows[row + 1] - rows[row]);
        if (!part.image || to.size.width <= 0 || to.size.height <= 0) continue;
        if (fast && part.content == Content::Transparent && transparentPaintsNothing) continue;
        if (fast && part.content == Content::OneColour) {
            CGContextSaveGState(context);
            CGContextSetFillColorWithColor(context, part.colour);
            CGContextFillRect(context, to);
            CGContextRestoreGState(context);
            continue;
        }
        paintPixels(context, part, index, to);
    }
}

std::shared_ptr<const PlatformNinePartImage::Tinted> PlatformNinePartImage::tintedParts(const CGColor& tint) const {
    std::lock_guard<std::mutex> lock(tintedMutex_);
    for (auto at = tinted_.begin(); at != tinted_.end(); ++at) {
        if ((*at)->tint != tint) continue;
        std::rotate(tinted_.begin(), at, at + 1);
        return tinted_.front();
    }
    auto made = std::make_shared<Tinted>();
    made->tint = tint;
    for (std::size_t index = 0; index < 9; ++index) {
        const Part& part = parts_[index];
        Part& to = made->parts[index];
        if (!part.image) continue;
        to.image = part.content == Content::Pixels ? ninePartTintedBitmap(*part.image, tint) : part.image;
        to.content = part.content;
        if (part.content == Content::OneColour)
            to.colour = CGColorMake(tint.red, tint.green, tint.blue, tint.alpha * part.colour.alpha);
        // A part of one alpha is one colour once tinted.
        if (part.content == Content::Pixels) to.content = ninePartContent(*to.image, to.colour);
    }
    tinted_.insert(tinted_.begin(), std::move(made));
    if (tinted_.size() > kKeptTints) tinted_.pop_back();
    return tinted_.front();
}

std::size_t PlatformNinePartImage::keptTints() const {
    std::lock_guard<std::mutex> lock(tintedMutex_);
    return tinted_.size();
}

void PlatformNinePartImage::drawReference(const CGContextRef& context, CGRect rect,
                                          const std::optional<CGColor>& tint) const {
    if (!context) return;
    if (!tint) {
        drawParts(context, rect, parts_, false);
        return;
    }
    PlatformDrawTintedInLayer(context, rect, *tint, [&] { drawParts(context, rect, parts_, false); });
}

void PlatformNinePartImage::draw(const CGContextRef& context, CGRect rect, const std::optional<CGColor>& tint) const {
    if (!context) return;
    const CGAffineTransform ctm = CGContextGetCTM(context);
    // Parts that meet on whole device pixels cover each pixel once, so they
    // may be painted one by one, without the layer a tint takes; a shadow
    // would fall from the fills.
    const bool upright = ctm.b == 0 && ctm.c == 0 && ctm.a != 0 && ctm.d != 0;
    if (drawing() == Drawing::Reference || !upright || CGContextCastsShadow(context) || (tint && tint->pattern)) {
        drawReference(context, rect, tint);
        return;
    }
    if (!tint) {
        drawParts(context, rect, parts_, true);
        return;
    }
    // A transparent tint leaves a transparent layer.
    if (tint->alpha <= 0 && CGContextTransparentPaintsNothing(context)) return;
    const auto tinted = tintedParts(*tint);
    drawParts(context, rect, tinted->parts, true);
}
