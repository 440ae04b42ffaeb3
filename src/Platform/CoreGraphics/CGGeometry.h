#pragma once
// Plain geometry values shared by views, layers, layout and text, and the
// rectangle functions with the device's treatment of null, empty, infinite
// and negative-size rectangles:
//
// - The null rectangle (CGRectNull, origin at +infinity) is the empty set:
//   intersecting disjoint rectangles gives it, a union ignores it, and most
//   functions hand it back unchanged.
// - A rectangle with a negative width or height covers the same area as its
//   standardized form (origin moved to the minimum corner, sizes made
//   positive); the Get, intersection, union, inset, integral, containment
//   and equality functions standardize first.
// - An empty rectangle (zero width or height) is still a place: it takes part
//   in unions and may be the intersection of two rectangles that only touch.

using CGFloat = double;

struct CGPoint {
    CGFloat x = 0, y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};

struct CGSize {
    CGFloat width = 0, height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};

// operator== compares the stored fields; CGRectEqualToRect compares the
// standardized rectangles.
struct CGRect {
    CGPoint origin;
    CGSize size;
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

struct CGVector {
    CGFloat dx = 0, dy = 0;
    friend bool operator==(const CGVector&, const CGVector&) = default;
};

inline constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) {
    return {x, y};
}
inline constexpr CGSize CGSizeMake(CGFloat w, CGFloat h) {
    return {w, h};
}
inline constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
    return {{x, y}, {w, h}};
}
inline constexpr CGVector CGVectorMake(CGFloat dx, CGFloat dy) {
    return {dx, dy};
}
inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};

// {{+inf, +inf}, {0, 0}}.
extern const CGRect CGRectNull;
// {{-DBL_MAX / 2, -DBL_MAX / 2}, {DBL_MAX, DBL_MAX}}.
extern const CGRect CGRectInfinite;

CGFloat CGRectGetMinX(CGRect rect);
CGFloat CGRectGetMidX(CGRect rect);
CGFloat CGRectGetMaxX(CGRect rect);
CGFloat CGRectGetMinY(CGRect rect);
CGFloat CGRectGetMidY(CGRect rect);
CGFloat CGRectGetMaxY(CGRect rect);
// Standardized (non-negative) width and height; 0 for the null rectangle.
CGFloat CGRectGetWidth(CGRect rect);
CGFloat CGRectGetHeight(CGRect rect);

bool CGRectIsNull(CGRect rect);
// Null, or zero width or height.
bool CGRectIsEmpty(CGRect rect);
bool CGRectIsInfinite(CGRect rect);

CGRect CGRectStandardize(CGRect rect);
// Moves each edge inwards (negative values move outwards); null when the
// result would have a negative width or height.
CGRect CGRectInset(CGRect rect, CGFloat dx, CGFloat dy);
// Moves the origin; the size is kept as stored.
CGRect CGRectOffset(CGRect rect, CGFloat dx, CGFloat dy);
// The smallest rectangle with whole-number edges that contains the rectangle
// (minimum edges rounded down, maximum edges rounded up).
CGRect CGRectIntegral(CGRect rect);
// Null when the rectangles are disjoint; a zero-width or zero-height
// rectangle when they only touch.
CGRect CGRectIntersection(CGRect r1, CGRect r2);
CGRect CGRectUnion(CGRect r1, CGRect r2);
// True when the intersection is not null (rectangles that touch intersect).
bool CGRectIntersectsRect(CGRect r1, CGRect r2);
// Half-open: the minimum edges belong to the rectangle, the maximum edges
// do not.
bool CGRectContainsPoint(CGRect rect, CGPoint point);
// True when the union of both is rect1.
bool CGRectContainsRect(CGRect rect1, CGRect rect2);

bool CGRectEqualToRect(CGRect r1, CGRect r2);
inline bool CGPointEqualToPoint(CGPoint p1, CGPoint p2) {
    return p1 == p2;
}
inline bool CGSizeEqualToSize(CGSize s1, CGSize s2) {
    return s1 == s2;
}
