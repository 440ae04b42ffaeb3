/*
 * Builds paths in a CGPath value and draws them through whatever context is on top of the
 * platform's graphics stack. The factories start from an empty path and fill in its geometry,
 * while the instance methods forward to the same value. Line width and fill rule live beside the
 * geometry and are handed to the context only when drawing. Filling and stroking leave the
 * context's graphics state as they found it; addClip changes it on purpose.
 */
#include "Platform/UIKit/UIBezierPath.h"

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPath() {
    return std::make_shared<UIBezierPath>();
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRect(CGRect rect) {
    auto path = bezierPath();
    path->path_.addRect(rect);
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithOvalInRect(CGRect rect) {
    auto path = bezierPath();
    path->path_.addEllipseInRect(rect);
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(CGRect rect, CGFloat cornerRadius) {
    auto path = bezierPath();
    path->path_.addRoundedRect(rect, cornerRadius, cornerRadius);
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(CGRect rect, UIRectCorner corners,
                                                                      CGSize cornerRadii) {
    // Standardizing makes width and height non-negative, which std::clamp needs, since its upper
    // bound must not lie below 0. The radii are limited separately: a 100 × 40 rect with radii 30
    // × 30 gets rx 30 and ry 20.
    const CGRect r = CGRectStandardize(rect);
    const CGFloat rx = std::clamp(cornerRadii.width, CGFloat(0), r.size.width / 2);
    const CGFloat ry = std::clamp(cornerRadii.height, CGFloat(0), r.size.height / 2);
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    // Each corner is one cubic curve approximating a quarter ellipse. Its control points lie k
    // times the radius from the curve's ends, towards the square corner: with x1 = 100 and rx =
    // 10, the top right curve starts at x = 90 and its first control point is at about 95.52.
    const CGFloat k = 0.5522847498307936;
    // A corner with either radius at 0 is drawn square, even when its bit is set.
    auto has = [&](UIRectCorner c) { return (corners & c) && rx > 0 && ry > 0; };
    auto path = bezierPath();
    ::CGPath& p = path->path_;
    // The outline starts just past the top left corner, where that corner's curve ends if it is
    // rounded.
    p.moveToPoint({has(UIRectCornerTopLeft) ? x0 + rx : x0, y0});
    if (has(UIRectCornerTopRight)) {
        p.addLineToPoint({x1 - rx, y0});
        p.addCurveToPoint({x1 - rx + k * rx, y0}, {x1, y0 + ry - k * ry}, {x1, y0 + ry});
    } else {
        p.addLineToPoint({x1, y0});
    }
    if (has(UIRectCornerBottomRight)) {
        p.addLineToPoint({x1, y1 - ry});
        p.addCurveToPoint({x1, y1 - ry + k * ry}, {x1 - rx + k * rx, y1}, {x1 - rx, y1});
    } else {
        p.addLineToPoint({x1, y1});
    }
    if (has(UIRectCornerBottomLeft)) {
        p.addLineToPoint({x0 + rx, y1});
        p.addCurveToPoint({x0 + rx - k * rx, y1}, {x0, y1 - ry + k * ry}, {x0, y1 - ry});
    } else {
        p.addLineToPoint({x0, y1});
    }
    if (has(UIRectCornerTopLeft)) {
        p.addLineToPoint({x0, y0 + ry});
        p.addCurveToPoint({x0, y0 + ry - k * ry}, {x0 + rx - k * rx, y0}, {x0 + rx, y0});
    }
    // With a square top left corner, closing also draws the left edge, back up to the starting
    // point.
    p.closeSubpath();
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                                    CGFloat endAngle, bool clockwise) {
    auto path = bezierPath();
    // Going through the member keeps the flip of the direction in one place.
    path->addArcWithCenter(center, radius, startAngle, endAngle, clockwise);
    return path;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithCGPath(const ::CGPath& cgPath) {
    auto path = bezierPath();
    path->path_ = cgPath;
    return path;
}

void UIBezierPath::moveToPoint(CGPoint point) {
    path_.moveToPoint(point);
}

void UIBezierPath::addLineToPoint(CGPoint point) {
    path_.addLineToPoint(point);
}

void UIBezierPath::addCurveToPoint(CGPoint end, CGPoint controlPoint1, CGPoint controlPoint2) {
    // The end point comes first in this class's argument order but last in CGPath's, here and in
    // the quadratic form below.
    path_.addCurveToPoint(controlPoint1, controlPoint2, end);
}

void UIBezierPath::addQuadCurveToPoint(CGPoint end, CGPoint controlPoint) {
    path_.addQuadCurveToPoint(controlPoint, end);
}

void UIBezierPath::addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                                    bool clockwise) {
    // On the screen (y down) "clockwise" runs with increasing angles, which is
    // the path's counter-clockwise direction.
    path_.addArc(center, radius, startAngle, endAngle, !clockwise);
}

void UIBezierPath::closePath() {
    path_.closeSubpath();
}

void UIBezierPath::removeAllPoints() {
    // Only the geometry is reset; line width and fill rule stay.
    path_ = ::CGPath();
}

void UIBezierPath::appendPath(const UIBezierPath& other) {
    // The other path's line width and fill rule are not taken over.
    path_.addPath(other.path_);
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathByReversingPath() const {
    auto path = bezierPathWithCGPath(path_.reversed());
    // The factory leaves the settings at their defaults, so both are copied by hand.
    path->lineWidth = lineWidth;
    path->usesEvenOddFillRule = usesEvenOddFillRule;
    return path;
}

void UIBezierPath::applyTransform(CGAffineTransform transform) {
    // The line width is not transformed: a path scaled by 2 still strokes at its old width.
    path_ = path_.applying(transform);
}

CGRect UIBezierPath::bounds() const {
    return path_.boundingBox();
}

CGPoint UIBezierPath::currentPoint() const {
    return path_.currentPoint();
}

bool UIBezierPath::isEmpty() const {
    return path_.isEmpty();
}

void UIBezierPath::fill() const {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    CGContextSaveGState(context);
    // Drops any path left under construction in the context, which would otherwise be filled along
    // with this one.
    CGContextBeginPath(context);
    CGContextAddPath(context, path_);
    if (usesEvenOddFillRule)
        CGContextEOFillPath(context);
    else
        CGContextFillPath(context);
    CGContextRestoreGState(context);
}

void UIBezierPath::fill(CGBlendMode blendMode, CGFloat alpha) const {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, blendMode);
    CGContextSetAlpha(context, alpha);
    // The nested save inside fill() inherits the blend mode and alpha just set, so they must be
    // set before this call. The alpha replaces the context's own instead of multiplying it.
    fill();
    CGContextRestoreGState(context);
}

void UIBezierPath::stroke() const {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    CGContextSaveGState(context);
    // Set inside the saved state, so the caller's line width comes back afterwards.
    CGContextSetLineWidth(context, lineWidth);
    CGContextBeginPath(context);
    CGContextAddPath(context, path_);
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
}

void UIBezierPath::stroke(CGBlendMode blendMode, CGFloat alpha) const {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    CGContextSaveGState(context);
    CGContextSetBlendMode(context, blendMode);
    CGContextSetAlpha(context, alpha);
    stroke();
    CGContextRestoreGState(context);
}

void UIBezierPath::addClip() const {
    auto context = PlatformGraphicsStack::current();
    if (!context) return;
    // No save and restore here, since restoring would undo the clip. A caller who wants to lift it
    // again must save the state before calling.
    CGContextBeginPath(context);
    CGContextAddPath(context, path_);
    if (usesEvenOddFillRule)
        CGContextEOClip(context);
    else
        CGContextClip(context);
}
