// Resizable images drawn the platform's way (PlatformNinePartImage::draw)
// against the plain drawing kept as its reference: the same pixels, within a
// tolerance, over a table of pictures (a filled shape with a middle of one
// colour, its outline with a transparent middle, a middle of many colours,
// a see-through middle), both resizing modes, pictures at 1×, 2× and 3× in
// contexts of scale 1, 2 and 3, plain and tinted as templates, at whole and
// at fractional places, mirrored as the incoming chat bubbles are, under a
// context alpha and in the copy blend mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformNinePartImage.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

class NinePartImage : public PlatformTest {
protected:
    void TearDown() override {
        PlatformNinePartImage::setDrawing(PlatformNinePartImage::Drawing::Fast);
        PlatformTest::TearDown();
    }
};

// A picture of 30 × 28 points at the scale, drawn by a function of the point
// (the pixel's centre) giving straight RGBA.
using Paint = std::function<std::array<std::uint8_t, 4>(double x, double y)>;
std::shared_ptr<UIImage> picture(CGFloat scale, const Paint& paint) {
    const auto w = static_cast<std::size_t>(30 * scale), h = static_cast<std::size_t>(28 * scale);
    std::vector<std::uint8_t> rgba;
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x) {
            const auto p = paint((double(x) + 0.5) / scale, (double(y) + 0.5) / scale);
            rgba.insert(rgba.end(), p.begin(), p.end());
        }
    return UIImage::imageWithRGBAData(w, h, std::move(rgba), scale);
}

// How far inside a rounded rectangle of 30 × 28 points with 8-point corners
// the point lies (negative outside), in points.
double insideRounded(double x, double y) {
    const double cx = std::clamp(x, 8.0, 22.0), cy = std::clamp(y, 8.0, 20.0);
    return 8 - std::hypot(x - cx, y - cy);
}
std::uint8_t coverage(double inside) {
    return static_cast<std::uint8_t>(std::lround(255 * std::clamp(inside + 0.5, 0.0, 1.0)));
}

struct Picture {
    const char* name;
    Paint paint;
};
const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = {
        {"filled shape, middle of one colour",
         [](double x, double y) {
             return std::array<std::uint8_t, 4>{255, 255, 255, coverage(insideRounded(x, y))};
         }},
        {"outline, transparent middle",
         [](double x, double y) {
             const double in = insideRounded(x, y);
             return std::array<std::uint8_t, 4>{255, 255, 255, coverage(std::min(in, 1.5 - in))};
         }},
        {"middle of many colours",
         [](double x, double y) {
             return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 9),
                                                static_cast<std::uint8_t>((int(x) + int(y)) % 2 ? 40 : 220),
                                                coverage(insideRounded(x, y))};
         }},
        {"see-through middle of one colour",
         [](double x, double y) {
             return std::array<std::uint8_t, 4>{200, 60, 30,
                                                static_cast<std::uint8_t>(coverage(insideRounded(x, y)) / 2)};
         }},
    };
    return all;
}

// Where and how it is drawn.
struct Placement {
    const char* name;
    CGRect rect;
    bool mirrored = false;
    CGFloat alpha = 1;
    CGBlendMode blend = kCGBlendModeNormal;
};
const std::vector<Placement>& placements() {
    static const std::vector<Placement> all = {
        {"on whole points", CGRectMake(4, 3, 71, 45)},
        {"at fractional places", CGRectMake(3.3, 2.7, 66.45, 41.6)},
        {"mirrored", CGRectMake(4, 3, 71, 45), true},
        {"at half alpha", CGRectMake(4, 3, 71, 45), false, 0.5},
        {"copied", CGRectMake(4, 3, 71, 45), false, 1, kCGBlendModeCopy},
        {"smaller than its caps", CGRectMake(4, 3, 20, 15)},
    };
    return all;
}

// The image drawn as a view draws it (tinted when a tint is given) into an
// 80 × 52 point context of the scale over a grey page; its premultiplied RGBA
// pixels.
std::vector<std::uint8_t> drawn(const UIImage& image, const Placement& at, CGFloat scale,
                                const std::shared_ptr<UIColor>& tint, PlatformNinePartImage::Drawing drawing) {
    PlatformNinePartImage::setDrawing(drawing);
    const CGSize size = CGSizeMake(80, 52);
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    const auto context = UIGraphicsGetCurrentContext();
    CGContextSetRGBFillColor(context, 0.5, 0.55, 0.6, 1);
    CGContextFillRect(context, CGRectMake(0, 0, size.width, size.height));
    CGContextSaveGState(context);
    if (at.mirrored) {
        CGContextTranslateCTM(context, size.width, 0);
        CGContextScaleCTM(context, -1, 1);
    }
    CGContextSetAlpha(context, at.alpha);
    CGContextSetBlendMode(context, at.blend);
    PlatformDrawImageInRect(image, at.rect, tint, false);
    CGContextRestoreGState(context);
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    PlatformNinePartImage::setDrawing(PlatformNinePartImage::Drawing::Fast);
    // Premultiplied, as drawn: a faint pixel's colour is no measure.
    std::vector<std::uint8_t> pixels = picture ? picture->pixelData() : std::vector<std::uint8_t>();
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * pixels[i + 3] + 127) / 255);
    return pixels;
}

TEST_F(NinePartImage, DrawsTheSamePixelsAsTheReference) {
    const std::vector<std::pair<const char*, std::shared_ptr<UIColor>>> tints = {
        {"untinted", nullptr},
        {"tinted", UIColor::colorWithRed(0.333, 0.569, 0.871, 1)},
        {"tinted see-through", UIColor::colorWithRed(0, 0, 0, 0.18)},
        {"tinted clear", UIColor::clearColor()},
    };
    // Per channel, in 0…255: one colour filled, and bitmaps tinted ahead,
    // round where the reference's layer and filter round.
    constexpr int kTolerance = 2;
    int compared = 0;
    for (const auto& painted : pictures()) {
        for (const CGFloat imageScale : {1, 2, 3}) {
            const auto source = picture(imageScale, painted.paint);
            for (const auto mode : {UIImageResizingModeTile, UIImageResizingModeStretch}) {
                const auto resizable = source->resizableImageWithCapInsets(UIEdgeInsetsMake(12, 10, 12, 16), mode);
                for (const auto& [tintName, tint] : tints) {
                    const auto image =
                        tint ? resizable->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : resizable;
                    for (const auto& at : placements()) {
                        for (const CGFloat scale : {1, 2, 3}) {
                            std::ostringstream what;
                            what << painted.name << ", " << imageScale << "x, mode " << static_cast<long>(mode) << ", "
                                 << tintName << ", " << at.name << ", context scale " << scale;
                            SCOPED_TRACE(what.str());
                            const auto fast = drawn(*image, at, scale, tint, PlatformNinePartImage::Drawing::Fast);
                            const auto reference =
                                drawn(*image, at, scale, tint, PlatformNinePartImage::Drawing::Reference);
                            ASSERT_EQ(fast.size(), reference.size());
                            ASSERT_FALSE(fast.empty());
                            int worst = 0;
                            std::size_t worstAt = 0;
                            for (std::size_t i = 0; i < fast.size(); ++i) {
                                const int d = std::abs(int(fast[i]) - int(reference[i]));
                                if (d > worst) worst = d, worstAt = i;
                            }
                            const std::size_t width = static_cast<std::size_t>(80 * scale);
                            const std::size_t pixel = worstAt / 4 * 4;
                            EXPECT_LE(worst, kTolerance)
                                << "at pixel (" << pixel / 4 % width << ", " << pixel / 4 / width
                                << "): " << int(fast[pixel]) << " " << int(fast[pixel + 1]) << " "
                                << int(fast[pixel + 2]) << " " << int(fast[pixel + 3]) << " against "
                                << int(reference[pixel]) << " " << int(reference[pixel + 1]) << " "
                                << int(reference[pixel + 2]) << " " << int(reference[pixel + 3]);
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(compared, 4 * 3 * 2 * 4 * 6 * 3);
}

// The parts are told apart as they are cut, so the drawing above takes its
// short ways: the filled shape's middle is one colour, the outline's
// transparent, the others' pixels.
TEST_F(NinePartImage, KnowsWhatEachPartHolds) {
    using Content = PlatformNinePartImage::Content;
    const Content expected[] = {Content::OneColour, Content::Transparent, Content::Pixels, Content::OneColour};
    for (std::size_t i = 0; i < pictures().size(); ++i) {
        SCOPED_TRACE(pictures()[i].name);
        const auto image = picture(2, pictures()[i].paint);
        const PlatformNinePartImage parts(image->CGImage(), 2, UIEdgeInsetsMake(12, 10, 12, 16),
                                          UIImageResizingModeTile);
        EXPECT_EQ(parts.contentOfPart(4), expected[i]);
        EXPECT_EQ(parts.contentOfPart(0), Content::Pixels);  // a rounded corner
    }
    // Without caps the whole picture is the middle; empty parts hold nothing.
    const PlatformNinePartImage whole(picture(1, pictures()[2].paint)->CGImage(), 1, UIEdgeInsetsZero,
                                      UIImageResizingModeStretch);
    EXPECT_EQ(whole.contentOfPart(4), Content::Pixels);
    EXPECT_EQ(whole.contentOfPart(0), Content::None);
}

// A template image keeps its parts tinted for the last few tints only.
TEST_F(NinePartImage, KeepsTheTintsOfALimitedNumberOfColours) {
    const auto image = picture(2, pictures()[2].paint);
    const PlatformNinePartImage parts(image->CGImage(), 2, UIEdgeInsetsMake(12, 10, 12, 16), UIImageResizingModeTile);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(80, 52), false, 2);
    for (int i = 0; i < 20; ++i)
        parts.draw(UIGraphicsGetCurrentContext(), CGRectMake(4, 3, 71, 45), CGColorMake(i / 20.0, 0.5, 0.5, 1));
    UIGraphicsEndImageContext();
    EXPECT_EQ(parts.keptTints(), PlatformNinePartImage::kKeptTints);
}

}  // namespace
