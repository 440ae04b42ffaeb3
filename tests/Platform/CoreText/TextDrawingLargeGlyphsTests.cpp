// Text far larger than the device draws glyphs at: outlines and colour glyphs
// are drawn from a font of a bounded device size, scaled up, where they
// belong and in their colours, in little time and memory.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

// Pixels of a picture whose channels are each within 60 of the colour's.
std::size_t largeGlyphPixelsLike(const UIImage& image, int red, int green, int blue, CGRect region, CGFloat scale) {
    const auto& pixels = image.pixelData();
    const std::size_t width = std::size_t(image.pixelSize().width);
    std::size_t count = 0;
    for (std::size_t y = std::size_t(region.origin.y * scale); y < std::size_t(CGRectGetMaxY(region) * scale); ++y) {
        for (std::size_t x = std::size_t(region.origin.x * scale); x < std::size_t(CGRectGetMaxX(region) * scale);
             ++x) {
            const auto* p = pixels.data() + (y * width + x) * 4;
            if (std::abs(p[0] - red) <= 60 && std::abs(p[1] - green) <= 60 && std::abs(p[2] - blue) <= 60) ++count;
        }
    }
    return count;
}

using TextDrawingLargeGlyphsTest = PlatformTest;

// A picture of the text drawn from origin in a 320 × 240 context at the
// scale, over white, with a shadow or not.
std::shared_ptr<UIImage> largeGlyphPicture(const std::string& text, CGFloat fontSize, CGFloat scale, CGPoint origin,
                                           bool shadow) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(320, 240), true, scale);
    auto context = UIGraphicsGetCurrentContext();
    CGContextSetFillColorWithColor(context, CGColor(1, 1, 1, 1));
    CGContextFillRect(context, CGRectMake(0, 0, 320, 240));
    if (shadow) CGContextSetShadow(context, CGSizeMake(4, -4), 3);
    const NSAttributedString string(
        text, {{NSFontAttributeName, UIFont::systemFontOfSize(fontSize)},
               {NSForegroundColorAttributeName, UIColor::colorWithRed(230 / 255.0, 20 / 255.0, 20 / 255.0, 1)}});
    const PlatformTextLayout layout(string, PlatformTextContainer{});
    PlatformTextDrawing::drawLayout(context, layout, string, origin);
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return picture;
}

// Where red starts in the middle row (points; a partly covered pixel counts
// by its cover, red being green 20 over white's 255), or -1.
double largeGlyphLeftEdge(const UIImage& picture, CGFloat scale) {
    const std::size_t width = std::size_t(picture.pixelSize().width);
    const auto* row = picture.pixelData().data() + (std::size_t(picture.pixelSize().height) / 2) * width * 4;
    for (std::size_t x = 0; x < width; ++x) {
        const double cover = (255.0 - row[x * 4 + 1]) / (255.0 - 20.0);
        if (cover > 0.02) return (double(x) + 1 - std::min(1.0, cover)) / scale;
    }
    return -1;
}

// A full block's outline past the bound (3,000 points at scale 2 is drawn as
// scaled paths; 40,000 is past 2^16 device pixels, where cairo lost the
// scaled font, a leak the checked builds see at exit) lands where the outline
// of a size cairo draws itself, 1,000 points, puts it, scaled: its left edge
// in view, red from there on.
TEST_F(TextDrawingLargeGlyphsTest, OutlinesPastTheBoundAreDrawnWhereTheyBelong) {
    const std::string block = "\u2588";
    // The left bearing per point of size, from the small drawing.
    const double bearing = (largeGlyphLeftEdge(*largeGlyphPicture(block, 1000, 2, {50, -500}, false), 2) - 50) / 1000;
    for (const CGFloat size : {CGFloat(3000), CGFloat(40000)}) {
        for (const bool shadow : {false, true}) {
            const CGPoint origin{160 - bearing * size, -size / 2};
            const auto start = std::chrono::steady_clock::now();
            const auto picture = largeGlyphPicture(block, size, 2, origin, shadow);
            std::cout << size << " points" << (shadow ? " with a shadow" : "") << ": drawn in "
                      << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s"
                      << std::endl;
            EXPECT_NEAR(largeGlyphLeftEdge(*picture, 2), 160, 1.5) << size << (shadow ? " with a shadow" : "");
            EXPECT_GT(double(largeGlyphPixelsLike(*picture, 230, 20, 20, {162, 0, 158, 240}, 2)), 158 * 240 * 4 * 0.95)
                << size << (shadow ? " with a shadow" : "");
        }
    }
}

// Colour glyphs past the bound keep their colours: the middle of one emoji at
// 12,288 device pixels in view (cairo rasterised it whole, 6 s and 2.2 GB,
// and drew it as a shape in the text's colour), alone, four of them, with a
// shadow; app text in a large font draws the same way.
TEST_F(TextDrawingLargeGlyphsTest, ColourGlyphsPastTheBoundKeepTheirColours) {
    for (const std::string text : {"😀", "😀😀😀😀"}) {
        for (const bool shadow : {false, true}) {
            const auto start = std::chrono::steady_clock::now();
            const auto picture = largeGlyphPicture(text, 4096, 3, {-1900, -1900}, shadow);
            std::cout << text << (shadow ? " with a shadow" : "") << ": drawn in "
                      << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << " s"
                      << std::endl;
            EXPECT_GT(double(largeGlyphPixelsLike(*picture, 252, 220, 40, {160, 0, 160, 240}, 3)), 160 * 240 * 9 * 0.95)
                << text << (shadow ? " with a shadow" : "");
            EXPECT_EQ(largeGlyphPixelsLike(*picture, 230, 20, 20, {0, 0, 320, 240}, 3), 0u) << text;
        }
    }
}

}  // namespace
