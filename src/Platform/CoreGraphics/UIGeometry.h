#pragma once
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

// Edge insets and offsets of views, buttons and scroll views, and the
// geometry descriptions used in diagnostics.

struct UIEdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};

inline constexpr UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
    return {top, left, bottom, right};
}
inline constexpr UIEdgeInsets UIEdgeInsetsZero{};
inline bool UIEdgeInsetsEqualToEdgeInsets(UIEdgeInsets a, UIEdgeInsets b) {
    return a == b;
}
// Moves each edge of rect inwards by its inset (negative insets move outwards).
// The result is not standardized: insets larger than the rect give a negative
// size, as on the device.
CGRect UIEdgeInsetsInsetRect(CGRect rect, UIEdgeInsets insets);

struct UIOffset {
    CGFloat horizontal = 0, vertical = 0;
    friend bool operator==(const UIOffset&, const UIOffset&) = default;
};

inline constexpr UIOffset UIOffsetMake(CGFloat horizontal, CGFloat vertical) {
    return {horizontal, vertical};
}
inline constexpr UIOffset UIOffsetZero{};
inline bool UIOffsetEqualToOffset(UIOffset a, UIOffset b) {
    return a == b;
}

// "{x, y}", "{w, h}" and "{{x, y}, {w, h}}", each number with up to 17
// significant digits and no trailing zeros, as 64-bit devices print them
// ("{{0, 0}, {375, 667}}", "{0.5, 0.10000000000000001}").
std::string NSStringFromCGPoint(CGPoint point);
std::string NSStringFromCGSize(CGSize size);
std::string NSStringFromCGRect(CGRect rect);
