// Drawing layer trees into a context (renderInContext) and the layer kinds'
// own content.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CALayerDelegate.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/PlatformContentsRect.h"

namespace {

// A rounded outline, from the thread's last ones: the rounded layers of a
// list (masks of pictures, badges) are drawn with the same few shapes again
// and again, and making one takes its curves and a buffer.
const CGPath& layerRenderingRoundedRect(CGRect rect, CGFloat radius) {
    struct Kept {
        CGRect rect{};
        CGFloat radius = 0;
        CGPath path;
    };
    constexpr std::size_t kKept = 8;
    thread_local std::array<Kept, kKept> kept;
    thread_local std::size_t next = 0;
    for (const Kept& shape : kept) {
        if (shape.radius == radius && shape.rect == rect && !shape.path.isEmpty()) return shape.path;
    }
    Kept& slot = kept[next];
    next = (next + 1) % kKept;
    slot.rect = rect;
    slot.radius = radius;
    slot.path = CGPath();
    slot.path.addRoundedRect(rect, radius, radius);
    return slot.path;
}

// The layer's outline (its bounds, rounded by the corner radius) added to the
// context's path.
void layerRenderingAddOutline(const CGContextRef& context, CGRect rect, CGFloat radius) {
    if (radius > 0) {
        CGContextAddPath(context, layerRenderingRoundedRect(rect, radius));
    } else {
        CGContextAddRect(context, rect);
    }
}

// Where contents of the size go inside the bounds, by gravity.
CGRect layerRenderingContentsRect(const std::string& gravity, CGRect bounds, CGSize size) {
    if (gravity == kCAGravityResize || size.width <= 0 || size.height <= 0) return bounds;
    if (gravity == kCAGravityResizeAspect || gravity == kCAGravityResizeAspectFill) {
        CGFloat sx = bounds.size.width / size.width, sy = bounds.size.height / size.height;
        CGFloat s = gravity == kCAGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        size = CGSizeMake(size.width * s, size.height * s);
        return CGRectMake(CGRectGetMidX(bounds) - size.width / 2, CGRectGetMidY(bounds) - size.height / 2, size.width,
                          size.height);
    }
    CGFloat x = CGRectGetMidX(bounds) - size.width / 2, y = CGRectGetMidY(bounds) - size.height / 2;
    if (gravity.find("eft") != std::string::npos) x = CGRectGetMinX(bounds);
    if (gravity.find("ight") != std::string::npos) x = CGRectGetMaxX(bounds) - size.width;
    // Layers of UIKit views are flipped: "top" is the minimum y.
    if (gravity.rfind("top", 0) == 0) y = CGRectGetMinY(bounds);
    if (gravity.rfind("bottom", 0) == 0) y = CGRectGetMaxY(bounds) - size.height;
    return CGRectMake(x, y, size.width, size.height);
}

}  // namespace

namespace {

bool layerRenderingDraws(const CALayer& layer) {
    return !layer.isHidden() && layer.opacity() > 0;
}

// The layer as it is drawn: itself, or for a picture of the screen its
// presentation when animations are on it (kept alive by held).
const CALayer& layerRenderingShown(const CALayer& layer, bool presented, std::shared_ptr<CALayer>& held) {
    if (!presented || !layer.hasAnimations()) return layer;
    held = layer.presentationLayer();
    return *held;
}

// Draws a layer that draws (layerRenderingDraws of shown) and its sublayers:
// layer is the model, shown the state drawn (layerRenderingShown). Its
// geometry, colours and opacity are shown's; its bitmap contents and its
// delegate's drawing the model's, and the drawing of a kind of layer that
// draws itself (shape, gradient, text) is shown's, whose copy carries it.
// The context's state is the caller's to save before and restore after: what
// the layer sets is left in it.
void layerRenderingDrawLayer(const CALayer& layer, const CALayer& shown, const CGContextRef& context, bool presented) {
    const CGRect bounds = shown.bounds();
    const bool masks = shown.masksToBounds();
    // Clipped to bounds the clip hides: nothing of it or below it shows.
    if (masks && CGContextClipHidesAllOf(context, bounds)) return;
    const CGFloat cornerRadius = shown.cornerRadius();
    // What the layer draws itself (background, contents or its drawing,
    // border) is left out when none of it would show.
    auto image = layer.contentsImage();
    const bool hasContents = image != nullptr;
    CGRect contentsRect = CGRectNull;
    if (image) {
        const CGFloat scale = layer.contentsScale() > 0 ? layer.contentsScale() : 1;
        CGSize size = CGSizeMake(CGFloat(image->width()) / scale, CGFloat(image->height()) / scale);
        // Only the part contentsRect picks is shown, placed as the whole.
        if (const CGRect unit = layer.contentsRect(); !PlatformContentsRectIsWhole(unit)) {
            size = PlatformContentsRectPartSize(size, unit);
            image = PlatformContentsRectPart(image, unit);
        }
        contentsRect = layerRenderingContentsRect(layer.contentsGravity(), bounds, size);
    }
    const std::optional<CGRect> drawing = image ? std::optional<CGRect>(contentsRect) : layer.drawingExtent();
    const bool drawsOwn = !drawing || !CGContextClipHidesAllOf(context, CGRectUnion(bounds, *drawing));
    const bool group = shown.opacity() < 1;
    const CGFloat borderWidth = shown.borderWidth();
    const auto border = shown.borderColor();
    const bool bordered = drawsOwn && borderWidth > 0 && border && border->alpha > 0;
    const auto& sublayers = layer.sublayers();
    if (group) {
        CGContextSetAlpha(context, shown.opacity());
        CGContextBeginTransparencyLayer(context);
    }
    if (const auto background = shown.backgroundColor(); drawsOwn && background && background->alpha > 0) {
        CGContextSetFillColorWithColor(context, *background);
        CGContextBeginPath(context);
        layerRenderingAddOutline(context, bounds, cornerRadius);
        CGContextFillPath(context);
    }
    // The mask's clip ends before the border; nothing else in between
    // outlives its own save.
    if (masks) {
        CGContextSaveGState(context);
        CGContextBeginPath(context);
        layerRenderingAddOutline(context, bounds, cornerRadius);
        CGContextClip(context);
    }
    if (drawsOwn && image) {
        CGContextDrawImageUpright(context, contentsRect, image);
    } else if (drawsOwn && !hasContents) {
        // When nothing of the layer is drawn after its own drawing (no group
        // to end, no sublayer, no border), the caller's restore puts back
        // what that drawing set: it needs no state of its own. (A sublayer's
        // presentation may draw where its model does not.)
        const bool drawnLast =
            !group && !bordered &&
            (presented ? sublayers.empty() : std::none_of(sublayers.begin(), sublayers.end(), [](const auto& sublayer) {
                return layerRenderingDraws(*sublayer);
            }));
        const bool ownKind = &shown != &layer && typeid(layer) != typeid(CALayer) && typeid(shown) == typeid(layer);
        if (!drawnLast) CGContextSaveGState(context);
        (ownKind ? shown : layer).drawInContext(context);
        if (!drawnLast) CGContextRestoreGState(context);
    }
    auto drawSublayer = [&context, presented](const CALayer& model) {
        std::shared_ptr<CALayer> held;
        const CALayer& sublayer = layerRenderingShown(model, presented, held);
        if (!layerRenderingDraws(sublayer)) return;
        // A transform that flattens the layer (scaled to 0 along an axis)
        // leaves nothing of it to see.
        const CGAffineTransform t = CATransform3DGetAffineTransform(sublayer.transform());
        if (t.a * t.d - t.b * t.c == 0) return;
        CGContextSaveGState(context);
        CGRect b = sublayer.bounds();
        CGPoint anchor = sublayer.anchorPoint();
        const CGPoint position = sublayer.position();
        const CGPoint origin = CGPointMake(b.origin.x + anchor.x * b.size.width, b.origin.y + anchor.y * b.size.height);
        // An identity transform leaves the matrix as it is (most layers have
        // one): one move from the position to the bounds' origin.
        if (!CGAffineTransformIsIdentity(t)) {
            CGContextTranslateCTM(context, position.x, position.y);
            CGContextConcatCTM(context, t);
            CGContextTranslateCTM(context, -origin.x, -origin.y);
        } else {
            CGContextTranslateCTM(context, position.x - origin.x, position.y - origin.y);
        }
        layerRenderingDrawLayer(model, sublayer, context, presented);
        CGContextRestoreGState(context);
    };
    const auto byZPosition = [](const CALayer* a, const CALayer* b) { return a->zPosition() < b->zPosition(); };
    const bool inOrder = std::is_sorted(sublayers.begin(), sublayers.end(),
                                        [&](const auto& a, const auto& b) { return byZPosition(a.get(), b.get()); });
    if (inOrder) {
        for (const auto& sublayer : sublayers) drawSublayer(*sublayer);
    } else {
        std::vector<const CALayer*> order;
        order.reserve(sublayers.size());
        for (const auto& sublayer : sublayers) order.push_back(sublayer.get());
        std::stable_sort(order.begin(), order.end(), byZPosition);
        for (const CALayer* sublayer : order) drawSublayer(*sublayer);
    }
    if (masks) CGContextRestoreGState(context);
    if (bordered) {
        CGFloat half = borderWidth / 2;
        CGRect inner = CGRectInset(bounds, half, half);
        if (!CGRectIsNull(inner)) {
            CGContextSetStrokeColorWithColor(context, *border);
            CGContextSetLineWidth(context, borderWidth);
            CGContextBeginPath(context);
            layerRenderingAddOutline(context, inner, std::max<CGFloat>(0, cornerRadius - half));
            CGContextStrokePath(context);
        }
    }
    if (group) CGContextEndTransparencyLayer(context);
}

void layerRenderingDrawTree(const CALayer& layer, const CGContextRef& context, bool presented) {
    std::shared_ptr<CALayer> held;
    const CALayer& shown = layerRenderingShown(layer, presented, held);
    if (!context || !layerRenderingDraws(shown)) return;
    CGContextSaveGState(context);
    layerRenderingDrawLayer(layer, shown, context, presented);
    CGContextRestoreGState(context);
}

}  // namespace

void CALayer::renderInContext(const CGContextRef& context) const {
    layerRenderingDrawTree(*this, context, false);
}

void CALayer::renderPresentationInContext(const CGContextRef& context) const {
    layerRenderingDrawTree(*this, context, true);
}

void CALayer::drawInContext(const CGContextRef& context) const {
    if (CALayerDelegate* d = delegate()) d->drawLayerInContext(*this, context);
}

std::optional<CGRect> CALayer::drawingExtent() const {
    // A kind of layer with its own drawInContext answers for it.
    if (typeid(*this) != typeid(CALayer)) return std::nullopt;
    if (CALayerDelegate* d = delegate()) return d->drawingExtentOfLayer(*this);
    return CGRectNull;
}

std::optional<CGRect> CAGradientLayer::drawingExtent() const {
    return bounds();
}

void CAShapeLayer::drawInContext(const CGContextRef& context) const {
    if (!path_ || path_->isEmpty()) return;
    if (fillColor_ && fillColor_->alpha > 0) {
        CGContextSetFillColorWithColor(context, *fillColor_);
        CGContextBeginPath(context);
        CGContextAddPath(context, *path_);
        if (fillRule_ == kCAFillRuleEvenOdd)
            CGContextEOFillPath(context);
        else
            CGContextFillPath(context);
    }
    if (strokeColor_ && strokeColor_->alpha > 0 && lineWidth_ > 0) {
        CGContextSetStrokeColorWithColor(context, *strokeColor_);
        CGContextSetLineWidth(context, lineWidth_);
        CGContextSetLineCap(context, lineCap_ == kCALineCapRound    ? kCGLineCapRound
                                     : lineCap_ == kCALineCapSquare ? kCGLineCapSquare
                                                                    : kCGLineCapButt);
        CGContextSetLineJoin(context, lineJoin_ == kCALineJoinRound   ? kCGLineJoinRound
                                      : lineJoin_ == kCALineJoinBevel ? kCGLineJoinBevel
                                                                      : kCGLineJoinMiter);
        if (!lineDashPattern_.empty()) CGContextSetLineDash(context, lineDashPhase_, lineDashPattern_);
        CGContextBeginPath(context);
        CGContextAddPath(context, *path_);
        CGContextStrokePath(context);
    }
}

void CAGradientLayer::drawInContext(const CGContextRef& context) const {
    if (colors_.empty()) return;
    std::vector<CGFloat> locations(locations_.begin(), locations_.end());
    auto gradient =
        CGGradientCreateWithColors(colors_, locations.size() == colors_.size() ? locations : std::vector<CGFloat>{});
    CGRect b = bounds();
    auto at = [&](CGPoint unit) {
        return CGPointMake(b.origin.x + unit.x * b.size.width, b.origin.y + unit.y * b.size.height);
    };
    CGContextSaveGState(context);
    CGContextClipToRect(context, b);
    CGContextDrawLinearGradient(context, gradient, at(startPoint_), at(endPoint_),
                                kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    CGContextRestoreGState(context);
}
