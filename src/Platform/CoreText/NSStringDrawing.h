#pragma once
// Measuring plain text drawn with attributes. Results are fractional, as on
// the device: callers that size views round up (ceil) themselves.

#include <string_view>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSAttributeValue.h"

enum NSStringDrawingOptions : long {
    NSStringDrawingOptionsNone = 0,
    // Lay the text out in lines within the given width; without it the text is
    // one line and the rectangle's origin is its baseline (y = −ascent).
    NSStringDrawingUsesLineFragmentOrigin = 1 << 0,
    // Line heights include the fonts' leading.
    NSStringDrawingUsesFontLeading = 1 << 1,
    // Accepted and ignored: metrics are synthetic, there are no glyph outlines.
    NSStringDrawingUsesDeviceMetrics = 1 << 3,
    // Accepted and ignored: truncation changes what is drawn, not the size.
    NSStringDrawingTruncatesLastVisibleLine = 1 << 5,
};
inline constexpr NSStringDrawingOptions operator|(NSStringDrawingOptions a, NSStringDrawingOptions b) {
    return static_cast<NSStringDrawingOptions>(static_cast<long>(a) | static_cast<long>(b));
}

// The rectangle the text takes when laid out within size (a width or height of
// 0 or less, or a non-finite one, means no limit).
CGRect boundingRectWithSize(std::string_view text, CGSize size, NSStringDrawingOptions options,
                            const NSAttributeDictionary& attributes);
// The size of the text on unlimited lines of unlimited width, leading included.
CGSize sizeWithAttributes(std::string_view text, const NSAttributeDictionary& attributes);
