#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class CGImage;

// A colour as layers and views keep it: device RGB components and alpha, each
// 0…1. A plain value; UIColor objects hand theirs out with CGColor().
//
// A pattern colour also carries its image (and the image's scale, pixels per
// point): filling with it tiles the image from the origin of the user space,
// upright, one pixel per 1 / patternScale points, at the colour's alpha; its
// components are 0.
struct CGColor {
    CGColor() = default;
    CGColor(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    CGFloat red = 0, green = 0, blue = 0, alpha = 1;
    std::shared_ptr<const CGImage> pattern;
    CGFloat patternScale = 1;
    friend bool operator==(const CGColor&, const CGColor&) = default;
};

inline CGColor CGColorMake(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return {red, green, blue, alpha};
}
inline bool CGColorEqualToColor(const CGColor& a, const CGColor& b) {
    return a == b;
}
inline const CGColor CGColorBlack{0, 0, 0, 1};
inline const CGColor CGColorWhite{1, 1, 1, 1};
inline const CGColor CGColorClear{0, 0, 0, 0};
