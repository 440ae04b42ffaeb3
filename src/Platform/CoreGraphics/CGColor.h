#pragma once
#include "Platform/CoreGraphics/CGGeometry.h"

// A colour as layers and views keep it: device RGB components and alpha, each
// 0…1. A plain value; UIColor objects hand theirs out with CGColor().
struct CGColor {
    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
    friend bool operator==(const CGColor&, const CGColor&) = default;
};

inline constexpr CGColor CGColorMake(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return {red, green, blue, alpha};
}
inline bool CGColorEqualToColor(CGColor a, CGColor b) {
    return a == b;
}
inline constexpr CGColor CGColorBlack{0, 0, 0, 1};
inline constexpr CGColor CGColorWhite{1, 1, 1, 1};
inline constexpr CGColor CGColorClear{0, 0, 0, 0};
