#include "Platform/CoreGraphics/CGGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

const CGRect CGRectNull{{std::numeric_limits<CGFloat>::infinity(), std::numeric_limits<CGFloat>::infinity()}, {0, 0}};
const CGRect CGRectInfinite{{-DBL_MAX / 2, -DBL_MAX / 2}, {DBL_MAX, DBL_MAX}};

namespace {

// Edges of a non-null rectangle, in increasing order.
struct Edges {
    CGFloat minX, minY, maxX, maxY;
};

Edges edgesOf(CGRect r) {
    const CGRect s = CGRectStandardize(r);
    return {s.origin.x, s.origin.y, s.origin.x + s.size.width, s.origin.y + s.size.height};
}

CGRect rectFromEdges(CGFloat minX, CGFloat minY, CGFloat maxX, CGFloat maxY) {
    return CGRectMake(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

CGFloat CGRectGetMinX(CGRect rect) {
    return CGRectStandardize(rect).origin.x;
}

CGFloat CGRectGetMinY(CGRect rect) {
    return CGRectStandardize(rect).origin.y;
}

CGFloat CGRectGetMidX(CGRect rect) {
    return rect.origin.x + rect.size.width / 2;
}

CGFloat CGRectGetMidY(CGRect rect) {
    return rect.origin.y + rect.size.height / 2;
}

CGFloat CGRectGetMaxX(CGRect rect) {
    const CGRect s = CGRectStandardize(rect);
    return s.origin.x + s.size.width;
}

CGFloat CGRectGetMaxY(CGRect rect) {
    const CGRect s = CGRectStandardize(rect);
    return s.origin.y + s.size.height;
}

CGFloat CGRectGetWidth(CGRect rect) {
    return std::fabs(rect.size.width);
}

CGFloat CGRectGetHeight(CGRect rect) {
    return std::fabs(rect.size.height);
}

bool CGRectIsNull(CGRect rect) {
    return (std::isinf(rect.origin.x) && rect.origin.x > 0) || (std::isinf(rect.origin.y) && rect.origin.y > 0);
}

bool CGRectIsEmpty(CGRect rect) {
    return CGRectIsNull(rect) || rect.size.width == 0 || rect.size.height == 0;
}

bool CGRectIsInfinite(CGRect rect) {
    return rect == CGRectInfinite;
}

CGRect CGRectStandardize(CGRect rect) {
    if (CGRectIsNull(rect)) return CGRectNull;
    if (rect.size.width < 0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy) {
    if (CGRectIsNull(rect)) return CGRectNull;
    CGRect s = CGRectStandardize(rect);
    s.origin.x += dx;
    s.origin.y += dy;
    s.size.width -= 2 * dx;
    s.size.height -= 2 * dy;
    if (s.size.width < 0 || s.size.height < 0) return CGRectNull;
    return s;
}

CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy) {
    if (CGRectIsNull(rect)) return CGRectNull;
    rect.origin.x += dx;
    rect.origin.y += dy;
    return rect;
}

CGRect CGRectIntegral(CGRect rect) {
    if (CGRectIsNull(rect)) return CGRectNull;
    if (CGRectIsInfinite(rect)) return rect;
    const Edges e = edgesOf(rect);
    return rectFromEdges(std::floor(e.minX), std::floor(e.minY), std::ceil(e.maxX), std::ceil(e.maxY));
}

CGRect CGRectIntersection(CGRect r1, CGRect r2) {
    if (CGRectIsNull(r1) || CGRectIsNull(r2)) return CGRectNull;
    const Edges a = edgesOf(r1), b = edgesOf(r2);
    const CGFloat minX = std::max(a.minX, b.minX), maxX = std::min(a.maxX, b.maxX);
    const CGFloat minY = std::max(a.minY, b.minY), maxY = std::min(a.maxY, b.maxY);
    if (maxX < minX || maxY < minY) return CGRectNull;
    return rectFromEdges(minX, minY, maxX, maxY);
}

CGRect CGRectUnion(CGRect r1, CGRect r2) {
    if (CGRectIsNull(r1)) return CGRectStandardize(r2);
    if (CGRectIsNull(r2)) return CGRectStandardize(r1);
    const Edges a = edgesOf(r1), b = edgesOf(r2);
    return rectFromEdges(std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                         std::max(a.maxY, b.maxY));
}

bool CGRectIntersectsRect(CGRect r1, CGRect r2) {
    return !CGRectIsNull(CGRectIntersection(r1, r2));
}

bool CGRectContainsPoint(CGRect rect, CGPoint point) {
    if (CGRectIsNull(rect)) return false;
    const Edges e = edgesOf(rect);
    return point.x >= e.minX && point.x < e.maxX && point.y >= e.minY && point.y < e.maxY;
}

bool CGRectContainsRect(CGRect rect1, CGRect rect2) {
    return CGRectEqualToRect(CGRectUnion(rect1, rect2), rect1);
}

bool CGRectEqualToRect(CGRect r1, CGRect r2) {
    const bool null1 = CGRectIsNull(r1), null2 = CGRectIsNull(r2);
    if (null1 || null2) return null1 && null2;
    return CGRectStandardize(r1) == CGRectStandardize(r2);
}
