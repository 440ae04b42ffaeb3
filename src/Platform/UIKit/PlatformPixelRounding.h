#pragma once
#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGGeometry.h"

// Where the layout engine puts an edge: a solved value in points on the main
// screen's pixel grid (`scale` pixels a point; none: whole points), halves away
// from zero. Views placed by hand that must land where the engine would put
// the same boxes use it too.

// std::round (halves away from zero, the sign of a zero kept), without the
// library call: x − trunc(x) is exact.
[[gnu::always_inline]] inline CGFloat PlatformRoundHalfAway(CGFloat x) {
    const CGFloat t = std::trunc(x);
    const CGFloat d = x - t;
    if (d >= 0.5) return t + 1;
    if (d <= -0.5) return t - 1;
    return t;
}

[[gnu::always_inline]] inline CGFloat PlatformPixelRound(CGFloat value, CGFloat scale) {
    // Solved values carry rounding noise of the solver's arithmetic (a
    // 124.75 may come out as 124.7499999999); snapped to a millionth of a
    // point first, an edge on a half pixel rounds the same whatever order
    // the solver took.
    if (scale > 0 && std::fabs(value) < 1e8) {
        // The snapping moves the value by at most half a millionth of a
        // point and the products' rounding by less than 3e-8 of it below
        // 1e8 points: a value (in pixels) farther than scale millionths from
        // a half rounds to the pixel its snapped value rounds to, the same
        // bits (the same whole number over the same scale, of the same sign).
        const CGFloat pixels = value * scale;
        const CGFloat fraction = std::fabs(pixels - std::trunc(pixels));
        if (std::fabs(fraction - 0.5) > scale * 1e-6) return PlatformRoundHalfAway(pixels) / scale;
    }
    const CGFloat snapped = PlatformRoundHalfAway(value * 1e6) / 1e6;
    return scale > 0 ? PlatformRoundHalfAway(snapped * scale) / scale : PlatformRoundHalfAway(snapped);
}

// The box at (x, y) of the given size with its edges on pixels, a size the
// distance between its rounded edges, in the coordinates of a superview whose
// own (pixel-aligned) origin lies at `origin` in the same space.
[[gnu::always_inline]] inline CGRect PlatformPixelAlignedFrame(CGFloat x, CGFloat y, CGFloat width, CGFloat height,
                                                               CGFloat scale, CGPoint origin = CGPoint{0, 0}) {
    const CGFloat minX = PlatformPixelRound(x, scale), minY = PlatformPixelRound(y, scale);
    const CGFloat maxX = PlatformPixelRound(x + width, scale), maxY = PlatformPixelRound(y + height, scale);
    return CGRect{{minX - origin.x, minY - origin.y},
                  {std::max<CGFloat>(0, maxX - minX), std::max<CGFloat>(0, maxY - minY)}};
}
