#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGContextRadialGradient.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreGraphics/PlatformPixelBuffer.h"

namespace {

using Pixel = std::vector<std::uint8_t>;

::testing::AssertionResult pixelNear(const Pixel& actual, const Pixel& expected, int tolerance = 2) {
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2]) << ", "
                   << int(actual[3]) << ") expected (" << int(expected[0]) << ", " << int(expected[1]) << ", "
                   << int(expected[2]) << ", " << int(expected[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A 4 × 1 image context (scale 1, origin top-left).
CGContextRef strip() {
    return CGContext::createImageContext(CGSizeMake(4, 1), 1, false);
}

TEST(CGContext, BlendModesWithGlobalAlpha) {
    const CGColor destination = CGColorMake(0.2, 0.6, 1.0, 1);
    const CGColor halfDestination = CGColorMake(0.2, 0.6, 1.0, 0.5);
    const CGColor source = CGColorMake(1, 0.4, 0.4, 1);
    struct Case {
        const char* name;
        CGColor below;
        CGBlendMode mode;
        CGFloat alpha;
        Pixel expected;
    } cases[] = {
        {"normal", destination, kCGBlendModeNormal, 1, {255, 102, 102, 255}},
        {"normal at 0.5", destination, kCGBlendModeNormal, 0.5, {153, 128, 179, 255}},
        {"darken", destination, kCGBlendModeDarken, 1, {51, 102, 102, 255}},
        {"darken at 0.5", destination, kCGBlendModeDarken, 0.5, {51, 128, 179, 255}},
        {"source-in over opaque", destination, kCGBlendModeSourceIn, 1, {255, 102, 102, 255}},
        {"source-in over nothing", CGColorClear, kCGBlendModeSourceIn, 1, {0, 0, 0, 0}},
        {"source-in at 0.5", destination, kCGBlendModeSourceIn, 0.5, {255, 102, 102, 128}},
        {"source-atop over half", halfDestination, kCGBlendModeSourceAtop, 1, {255, 102, 102, 128}},
        {"source-atop at 0.5 over half", halfDestination, kCGBlendModeSourceAtop, 0.5, {153, 128, 179, 128}},
        {"source-atop over nothing", CGColorClear, kCGBlendModeSourceAtop, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = strip();
        CGContextSetFillColorWithColor(context, c.below);
        CGContextFillRect(context, CGRectMake(0, 0, 4, 1));
        CGContextSetBlendMode(context, c.mode);
        CGContextSetAlpha(context, c.alpha);
        CGContextSetFillColorWithColor(context, source);
        CGContextFillRect(context, CGRectMake(0, 0, 2, 1));  // the left half only
        EXPECT_TRUE(pixelNear(context->pixelAt(0, 0), c.expected));
        // Outside what was drawn nothing changes, whatever the mode.
        Pixel below = {std::uint8_t(std::lround(c.below.red * 255)), std::uint8_t(std::lround(c.below.green * 255)),
                       std::uint8_t(std::lround(c.below.blue * 255)), std::uint8_t(std::lround(c.below.alpha * 255))};
        if (c.below.alpha == 0) below = {0, 0, 0, 0};
        EXPECT_TRUE(pixelNear(context->pixelAt(3, 0), below));
    }
}

TEST(CGContext, ImageContextsAreTopLeftAndBitmapsBottomLeft) {
    auto image = CGContext::createImageContext(CGSizeMake(2, 2), 2, false);  // 4 × 4 pixels
    ASSERT_EQ(image->width(), 4u);
    CGContextSetRGBFillColor(image, 1, 0, 0, 1);
    CGContextFillRect(image, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(image->pixelAt(0, 0)[3], 255);
    EXPECT_EQ(image->pixelAt(1, 1)[3], 255);
    EXPECT_EQ(image->pixelAt(2, 2)[3], 0);

    auto bitmap = CGBitmapContextCreate(2, 2);
    CGContextSetRGBFillColor(bitmap, 1, 0, 0, 1);
    CGContextFillRect(bitmap, CGRectMake(0, 0, 1, 1));
    EXPECT_EQ(bitmap->pixelAt(0, 1)[3], 255);  // bottom row
    EXPECT_EQ(bitmap->pixelAt(0, 0)[3], 0);
    EXPECT_EQ(CGContextGetCTM(bitmap), CGAffineTransformIdentity);

    // An image drawn into a bitmap context stands upright.
    auto redTop = CGImage::create(1, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    auto upright = CGBitmapContextCreate(1, 2);
    CGContextDrawImage(upright, CGRectMake(0, 0, 1, 2), redTop);
    EXPECT_TRUE(pixelNear(upright->pixelAt(0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(upright->pixelAt(0, 1), {0, 0, 255, 255}));

    EXPECT_FALSE(CGBitmapContextCreate(0, 3));
    EXPECT_FALSE(CGBitmapContextCreate(20000, 20000));
    EXPECT_FALSE(CGContext::createImageContext(CGSizeMake(0, 1), 1, false));
}

TEST(CGContext, TransformsMoveWhatIsDrawn) {
    auto context = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, 5, 5);
    CGContextScaleCTM(context, 2, 2);
    CGContextSetRGBFillColor(context, 0, 1, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 1, 1));  // pixels 5…6
    CGContextRestoreGState(context);
    CGContextFillRect(context, CGRectMake(0, 0, 1, 1));  // restored: black at the origin
    EXPECT_TRUE(pixelNear(context->pixelAt(6, 6), {0, 255, 0, 255}));
    EXPECT_EQ(context->pixelAt(7, 7)[3], 0);
    EXPECT_TRUE(pixelNear(context->pixelAt(0, 0), {0, 0, 0, 255}));

    auto rotated = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextTranslateCTM(rotated, 5, 5);
    CGContextRotateCTM(rotated, M_PI / 2);  // +x now points down (y grows downwards here)
    CGContextFillRect(rotated, CGRectMake(1, -1, 3, 2));
    EXPECT_EQ(rotated->pixelAt(5, 7)[3], 255);
    EXPECT_EQ(rotated->pixelAt(7, 5)[3], 0);
}

// Restores put back the transform, the clip and the line styles however the
// saves nest: around a clip set after the transform moved, inside and across
// transparency layers, and with saves a layer's end leaves unbalanced.
TEST(CGContext, RestoresPutBackTransformClipAndLineStylesHoweverSavesNest) {
    const CGRect whole = CGRectMake(0, 0, 10, 10);
    struct Case {
        const char* name;
        std::function<void(const CGContextRef&)> steps;
        CGAffineTransform transform;  // CGContextGetCTM afterwards
        CGRect clip;
    } cases[] = {
        {"a move only",
         [](const CGContextRef& c) {
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 2, 3);
             CGContextRestoreGState(c);
         },
         CGAffineTransformIdentity, whole},
        {"a clip between two moves",
         [](const CGContextRef& c) {
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 2, 3);
             CGContextClipToRect(c, CGRectMake(0, 0, 4, 4));
             CGContextTranslateCTM(c, 1, 1);
             CGContextRestoreGState(c);
         },
         CGAffineTransformIdentity, whole},
        {"nested, the inner one clipped",
         [](const CGContextRef& c) {
             CGContextTranslateCTM(c, 1, 0);
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 1, 0);
             CGContextSaveGState(c);
             CGContextScaleCTM(c, 2, 2);
             CGContextClipToRect(c, CGRectMake(0, 0, 1, 1));
             CGContextRestoreGState(c);
             CGContextTranslateCTM(c, 0, 2);
         },
         CGAffineTransformMakeTranslation(2, 2), CGRectMake(-2, -2, 10, 10)},
        {"the outer one clipped after the inner one ended",
         [](const CGContextRef& c) {
             CGContextSaveGState(c);
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 5, 5);
             CGContextRestoreGState(c);
             CGContextClipToRect(c, CGRectMake(1, 1, 2, 2));
         },
         CGAffineTransformIdentity, CGRectMake(1, 1, 2, 2)},
        {"saves left open inside a transparency layer",
         [](const CGContextRef& c) {
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 3, 0);
             CGContextBeginTransparencyLayer(c);
             CGContextTranslateCTM(c, 1, 0);
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 1, 0);
             CGContextClipToRect(c, CGRectMake(0, 0, 1, 1));
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 1, 0);
             CGContextEndTransparencyLayer(c);
         },
         CGAffineTransformMakeTranslation(3, 0), CGRectMake(-3, 0, 10, 10)},
        {"a restore after a transparency layer",
         [](const CGContextRef& c) {
             CGContextSaveGState(c);
             CGContextTranslateCTM(c, 3, 0);
             CGContextBeginTransparencyLayer(c);
             CGContextClipToRect(c, CGRectMake(0, 0, 1, 1));
             CGContextEndTransparencyLayer(c);
             CGContextRestoreGState(c);
         },
         CGAffineTransformIdentity, whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
        const CGAffineTransform base = CGContextGetCTM(context);
        c.steps(context);
        EXPECT_EQ(CGContextGetCTM(context), CGAffineTransformConcat(c.transform, base));
        EXPECT_EQ(CGContextGetClipBoundingBox(context), c.clip);
    }

    // Line styles set inside a save end with it.
    auto context = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextSetLineWidth(context, 1);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, 1, 1);
    CGContextSetLineWidth(context, 4);
    CGContextSetLineDash(context, 0, {1, 1});
    CGContextRestoreGState(context);
    CGContextMoveToPoint(context, 0, 4.5);
    CGContextAddLineToPoint(context, 10, 4.5);
    CGContextStrokePath(context);
    // One point wide on row 4, not dashed, not moved.
    EXPECT_EQ(context->pixelAt(1, 4)[3], 255);
    EXPECT_EQ(context->pixelAt(2, 4)[3], 255);
    EXPECT_EQ(context->pixelAt(1, 5)[3], 0);
    EXPECT_EQ(context->pixelAt(2, 6)[3], 0);
}

// A fill casts its shadow under itself: moved in the device's space (a
// positive height goes up on screen), blurred over about the blur, at the
// context's scale; a restored state casts none.
TEST(CGContext, FillsCastTheShadowOfTheGraphicsState) {
    struct Case {
        const char* name;
        CGFloat scale;
        CGFloat blur;
        std::size_t x, y;  // a pixel (bitmap rows from the top, in pixels)
        int minAlpha, maxAlpha;
        bool red;  // the shadow's colour shows there
    };
    // A 4 × 4 point square at (4, 4), its shadow 3 right and 3 down (offset (3, -3)).
    const Case cases[] = {
        {"inside the shape", 1, 0, 5, 5, 255, 255, false},
        {"the sharp shadow beside it", 1, 0, 9, 9, 255, 255, true},
        {"above and left: nothing", 1, 0, 3, 3, 0, 0, false},
        {"just past the sharp shadow", 1, 0, 11, 9, 0, 0, false},
        {"just past the blurred shadow", 1, 4, 11, 9, 1, 200, true},
        {"far from the blurred shadow", 1, 4, 18, 18, 0, 0, false},
        {"at scale 2 the offset doubles", 2, 0, 19, 19, 255, 255, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto context = CGContext::createImageContext(CGSizeMake(20, 20), c.scale, false);
        CGContextSaveGState(context);
        CGContextSetShadowWithColor(context, CGSizeMake(3, -3), c.blur, CGColorMake(1, 0, 0, 1));
        CGContextSetRGBFillColor(context, 0, 0, 1, 1);
        CGContextFillRect(context, CGRectMake(4, 4, 4, 4));
        const auto pixel = context->pixelAt(c.x, c.y);
        EXPECT_GE(pixel[3], c.minAlpha);
        EXPECT_LE(pixel[3], c.maxAlpha);
        if (pixel[3] > 0) {
            EXPECT_EQ(pixel[0] > pixel[2], c.red);
        }

        CGContextRestoreGState(context);
        CGContextFillRect(context, CGRectMake(12, 0, 4, 4));
        EXPECT_EQ(context->pixelAt(18 * static_cast<std::size_t>(c.scale), 5 * static_cast<std::size_t>(c.scale))[3], 0)
            << "the restored state casts no shadow";
    }
}

TEST(CGContext, PathsFillStrokeAndEvenOddClip) {
    auto context = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGPath rings;
    rings.addRect(CGRectMake(0, 0, 10, 10));
    rings.addRect(CGRectMake(3, 3, 4, 4));
    CGContextAddPath(context, rings);
    CGContextEOClip(context);
    EXPECT_TRUE(CGContextIsPathEmpty(context));
    CGContextSetRGBFillColor(context, 0, 0, 1, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 10, 10));
    EXPECT_EQ(context->pixelAt(1, 1)[3], 255);
    EXPECT_EQ(context->pixelAt(5, 5)[3], 0);  // the hole

    auto windings = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextAddPath(windings, rings);
    CGContextFillPath(windings);  // non-zero: both rectangles run the same way, no hole
    EXPECT_EQ(windings->pixelAt(5, 5)[3], 255);
    auto evenOdd = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextAddPath(evenOdd, rings);
    CGContextEOFillPath(evenOdd);
    EXPECT_EQ(evenOdd->pixelAt(5, 5)[3], 0);

    auto stroked = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextSetLineWidth(stroked, 2);
    CGContextStrokeRect(stroked, CGRectMake(2, 2, 6, 6));
    EXPECT_EQ(stroked->pixelAt(2, 5)[3], 255);
    EXPECT_EQ(stroked->pixelAt(5, 5)[3], 0);
}

TEST(CGContext, LinearGradientsAndTheirEnds) {
    auto gradient = CGGradientCreateWithColors({CGColorMake(0, 0, 0, 1), CGColorMake(1, 1, 1, 1)});
    ASSERT_TRUE(gradient);
    struct Case {
        CGGradientDrawingOptions options;
        std::uint8_t before, after;
    } cases[] = {{0, 0, 0}, {kCGGradientDrawsBeforeStartLocation, 255, 0}, {kCGGradientDrawsAfterEndLocation, 0, 255}};
    for (const auto& c : cases) {
        auto context = CGContext::createImageContext(CGSizeMake(100, 1), 1, false);
        CGContextDrawLinearGradient(context, gradient, CGPointMake(20, 0), CGPointMake(80, 0), c.options);
        EXPECT_EQ(context->pixelAt(10, 0)[3], c.before);
        EXPECT_EQ(context->pixelAt(90, 0)[3], c.after);
        EXPECT_NEAR(context->pixelAt(50, 0)[0], 128, 4);
        EXPECT_LT(context->pixelAt(25, 0)[0], context->pixelAt(75, 0)[0]);
    }
    EXPECT_FALSE(CGGradientCreateWithColors({}));
    EXPECT_FALSE(CGGradientCreateWithColors({CGColorBlack}, {0, 1}));
}

TEST(CGContext, RadialGradientsAndTheirEnds) {
    // From the outer circle (black) inwards to the inner one (white), as an
    // inner glow is drawn.
    auto gradient = CGGradientCreateWithColors({CGColorMake(0, 0, 0, 1), CGColorMake(1, 1, 1, 1)});
    ASSERT_TRUE(gradient);
    struct Case {
        CGGradientDrawingOptions options;
        std::uint8_t outside, inside;  // alpha beyond the start circle / within the end circle
    } cases[] = {{0, 0, 0},
                 {kCGGradientDrawsBeforeStartLocation, 255, 0},
                 {kCGGradientDrawsAfterEndLocation, 0, 255},
                 {kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation, 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto context = CGContext::createImageContext(CGSizeMake(100, 100), 1, false);
        CGContextDrawRadialGradient(context, gradient, CGPointMake(50, 50), 40, CGPointMake(50, 50), 20, c.options);
        EXPECT_EQ(context->pixelAt(95, 50)[3], c.outside);  // radius 45
        EXPECT_EQ(context->pixelAt(55, 50)[3], c.inside);   // radius 5
        EXPECT_EQ(context->pixelAt(80, 50)[3], 255);        // radius 30, half way
        EXPECT_NEAR(context->pixelAt(80, 50)[0], 128, 8);
        EXPECT_LT(context->pixelAt(88, 50)[0], context->pixelAt(72, 50)[0]);
    }
    // Two equal circles are no gradient.
    auto context = CGContext::createImageContext(CGSizeMake(10, 10), 1, false);
    CGContextDrawRadialGradient(context, gradient, CGPointMake(5, 5), 3, CGPointMake(5, 5), 3,
                                kCGGradientDrawsBeforeStartLocation | kCGGradientDrawsAfterEndLocation);
    EXPECT_EQ(context->pixelAt(5, 5)[3], 0);
}

TEST(CGContext, TransparencyLayersCompositeOnce) {
    auto context = strip();
    CGContextSetAlpha(context, 0.5);
    CGContextBeginTransparencyLayer(context);
    CGContextSetRGBFillColor(context, 1, 0, 0, 1);
    CGContextFillRect(context, CGRectMake(0, 0, 3, 1));
    CGContextFillRect(context, CGRectMake(1, 0, 3, 1));  // overlaps pixels 1 and 2
    CGContextEndTransparencyLayer(context);
    EXPECT_TRUE(pixelNear(context->pixelAt(0, 0), {255, 0, 0, 128}));
    EXPECT_TRUE(pixelNear(context->pixelAt(1, 0), {255, 0, 0, 128}));  // not 0.75: one composite

    auto without = strip();
    CGContextSetAlpha(without, 0.5);
    CGContextSetRGBFillColor(without, 1, 0, 0, 1);
    CGContextFillRect(without, CGRectMake(0, 0, 3, 1));
    CGContextFillRect(without, CGRectMake(1, 0, 3, 1));
    EXPECT_TRUE(pixelNear(without->pixelAt(1, 0), {255, 0, 0, 191}));
    // An end without a begin, and a restore below the base state, do nothing.
    CGContextEndTransparencyLayer(without);
    CGContextRestoreGState(without);
}

TEST(CGContext, ClearRectAndImagesScaleIntoRectangles) {
    auto context = CGContext::createImageContext(CGSizeMake(4, 4), 1, false);
    auto checker = CGImage::create(2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    // Flipped so the image stands upright in the top-left system.
    CGContextTranslateCTM(context, 0, 4);
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, 4, 4), checker);
    EXPECT_TRUE(pixelNear(context->pixelAt(0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(context->pixelAt(3, 3), {0, 0, 255, 255}));
    CGContextClearRect(context, CGRectMake(0, 0, 2, 4));
    EXPECT_EQ(context->pixelAt(0, 0)[3], 0);
    EXPECT_EQ(context->pixelAt(3, 0)[3], 255);
    auto snapshot = context->makeImage();
    EXPECT_EQ(snapshot->width(), 4u);
    EXPECT_EQ(snapshot->rgba()[3], 0);
}

// Each image draws its own pixels, also when it is drawn again, when it is
// drawn as a pattern colour, and when it takes the address of an image drawn
// before it and let go.
TEST(CGContext, ImagesDrawTheirOwnPixelsWhateverWasDrawnBefore) {
    alignas(CGImage) unsigned char place[sizeof(CGImage)];  // every round's image at one address
    auto context = strip();
    auto solid = [&place](std::uint8_t red, std::uint8_t blue) {
        auto rgba = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{red, 0, blue, 255});
        return std::shared_ptr<const CGImage>(new (place) CGImage(1, 1, std::move(rgba), true),
                                              [](const CGImage* image) { image->~CGImage(); });
    };
    for (int round = 0; round < 40; ++round) {
        const auto red = std::uint8_t(round * 6), blue = std::uint8_t(255 - round * 6);
        auto image = solid(red, blue);
        for (int again = 0; again < 2; ++again) {
            CGContextDrawImage(context, CGRectMake(0, 0, 2, 1), image);
            ASSERT_TRUE(pixelNear(context->pixelAt(0, 0), {red, 0, blue, 255})) << "round " << round;
        }
        CGColor pattern;
        pattern.pattern = image;
        CGContextSetFillColorWithColor(context, pattern);
        CGContextFillRect(context, CGRectMake(2, 0, 2, 1));
        ASSERT_TRUE(pixelNear(context->pixelAt(3, 0), {red, 0, blue, 255})) << "round " << round;
        CGContextSetFillColorWithColor(context, CGColorBlack);  // the image goes with the round
    }
}

// Every alpha with a spread of colours: pixel (x, y) of the top-left system
// holds alpha y.
CGImageRef everyAlpha() {
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (std::size_t y = 0; y < 256; ++y)
        for (std::size_t x = 0; x < 256; ++x) {
            std::uint8_t* p = &rgba[(y * 256 + x) * 4];
            p[0] = std::uint8_t(x), p[1] = std::uint8_t(255 - x), p[2] = std::uint8_t(x * 7 + y),
            p[3] = std::uint8_t(y);
        }
    return CGImage::create(256, 256, std::move(rgba), true);
}

// The premultiplied form drawing takes, made for a whole image at once, is
// each pixel's PlatformPremultiplyRGBA: every alpha and a spread of colours,
// in runs of opaque pixels and alone.
TEST(CGContext, ImagesArePremultipliedPixelByPixelAsOnePixelIs) {
    const auto image = everyAlpha();
    const auto& rgba = image->rgba();
    const auto premultiplied = image->premultipliedARGB();
    ASSERT_EQ(premultiplied.size(), rgba.size() / 4);
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < premultiplied.size(); ++i)
        mismatches += premultiplied[i] != PlatformPremultiplyRGBA(&rgba[i * 4]);
    EXPECT_EQ(mismatches, 0u);
    // Opaque pixels between others, and an odd count.
    const std::vector<std::uint8_t> mixed = {10, 20,  30, 255, 200, 100, 50,  128, 1,   2,
                                             3,  255, 9,  8,   7,   0,   255, 255, 255, 255};
    std::vector<std::uint32_t> out(5);
    PlatformPremultiplyPixels(mixed.data(), 5, out.data());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(out[i], PlatformPremultiplyRGBA(&mixed[i * 4])) << i;
    EXPECT_EQ(out[0], 0xFF0A141Eu);
}

TEST(CGContext, TakenImagesKeepEveryPremultipliedColour) {
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque context" : "transparent context");
        auto context = CGContext::createImageContext(CGSizeMake(256, 256), 1, opaque);
        CGContextTranslateCTM(context, 0, 256);
        CGContextScaleCTM(context, 1, -1);
        CGContextSetBlendMode(context, kCGBlendModeCopy);
        CGContextDrawImage(context, CGRectMake(0, 0, 256, 256), everyAlpha());
        auto taken = context->makeImage();
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->hasAlpha(), !opaque);
        // The straight bytes are the context's pixels, each un-premultiplied.
        std::size_t mismatches = 0, alphas = 0;
        for (std::size_t y = 0; y < 256; ++y)
            for (std::size_t x = 0; x < 256; ++x) {
                const Pixel expected = context->pixelAt(x, y);
                const std::uint8_t* got = &taken->rgba()[(y * 256 + x) * 4];
                mismatches += !std::equal(expected.begin(), expected.end(), got);
                alphas += x == 0 && got[3] == y;
            }
        EXPECT_EQ(mismatches, 0u);
        EXPECT_EQ(alphas, 256u);  // every alpha was there to check
        // Drawn again, the taken image gives the very pixels it was taken from.
        auto copy = CGContext::createImageContext(CGSizeMake(256, 256), 1, false);
        CGContextTranslateCTM(copy, 0, 256);
        CGContextScaleCTM(copy, 1, -1);
        CGContextSetBlendMode(copy, kCGBlendModeCopy);
        CGContextDrawImage(copy, CGRectMake(0, 0, 256, 256), taken);
        auto again = copy->makeImage();
        EXPECT_TRUE(again->rgba() == taken->rgba());
    }
}

TEST(CGContext, ContextsStartCleanAndTakenImagesKeepTheirPixels) {
    const Pixel transparent{0, 0, 0, 0}, black{0, 0, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (int round = 0; round < 3; ++round) {  // later rounds may get memory earlier rounds drew in
        for (bool opaque : {false, true}) {
            SCOPED_TRACE(testing::Message() << "round " << round << (opaque ? " opaque" : " transparent"));
            auto context = CGContext::createImageContext(CGSizeMake(300, 200), 2, opaque);
            auto blank = context->makeImage();
            ASSERT_TRUE(blank);
            for (std::size_t i = 0; i < blank->rgba().size(); i += 4) {
                if (!std::equal(blank->rgba().begin() + long(i), blank->rgba().begin() + long(i) + 4,
                                (opaque ? black : transparent).begin())) {
                    ADD_FAILURE() << "pixel " << i / 4 << " of a new context is not clean";
                    break;
                }
            }
            CGContextSetFillColorWithColor(context, CGColorMake(1, 0, 0, 1));
            CGContextFillRect(context, CGRectMake(0, 0, 300, 200));
            auto first = context->makeImage();
            CGContextSetFillColorWithColor(context, CGColorMake(0, 0, 1, 1));
            CGContextFillRect(context, CGRectMake(0, 0, 10, 10));
            auto second = context->makeImage();
            EXPECT_EQ(Pixel(first->rgba().begin(), first->rgba().begin() + 4), red);
            EXPECT_EQ(Pixel(second->rgba().begin(), second->rgba().begin() + 4), blue);
            EXPECT_EQ(Pixel(second->rgba().end() - 4, second->rgba().end()), red);
            EXPECT_EQ(Pixel(blank->rgba().begin(), blank->rgba().begin() + 4), opaque ? black : transparent);
        }
    }
}

// A context's first fill is left out only when the first drawing sets every
// pixel by itself; memory an earlier picture drew in must never show.
TEST(CGContext, OnlyAnOpaqueFillOfTheWholeSurfaceStandsInForTheFirstFill) {
    struct Case {
        const char* name;
        std::function<void(const CGContextRef&)> draw;
        Pixel expected;  // at (x, y) of the 600 × 400 bitmap
        std::size_t x = 599, y = 399;
    };
    const Pixel initialOpaque{0, 0, 0, 255}, red{255, 0, 0, 255};
    auto fillRed = [](const CGContextRef& c, CGRect rect, CGFloat alpha = 1) {
        CGContextSetFillColorWithColor(c, CGColorMake(1, 0, 0, alpha));
        CGContextFillRect(c, rect);
    };
    const CGRect whole = CGRectMake(0, 0, 300, 200);
    const std::vector<Case> cases = {
        {"the whole surface", [&](const CGContextRef& c) { fillRed(c, whole); }, red},
        {"more than the surface", [&](const CGContextRef& c) { fillRed(c, CGRectMake(-5, -5, 400, 300)); }, red},
        {"copy blend",
         [&](const CGContextRef& c) {
             CGContextSetBlendMode(c, kCGBlendModeCopy);
             fillRed(c, whole);
         },
         red},
        {"half a point short", [&](const CGContextRef& c) { fillRed(c, CGRectMake(0, 0, 299.5, 200)); }, initialOpaque},
        {"translucent colour", [&](const CGContextRef& c) { fillRed(c, whole, 0.5); }, Pixel{128, 0, 0, 255}},
        {"global alpha",
         [&](const CGContextRef& c) {
             CGContextSetAlpha(c, 0.5);
             fillRed(c, whole);
         },
         Pixel{128, 0, 0, 255}},
        {"clipped",
         [&](const CGContextRef& c) {
             CGContextClipToRect(c, CGRectMake(0, 0, 150, 200));
             fillRed(c, whole);
         },
         initialOpaque},
        {"moved by the transform",
         [&](const CGContextRef& c) {
             CGContextTranslateCTM(c, 1, 1);
             fillRed(c, whole);
         },
         initialOpaque, 0, 399},
        {"moved off the corner",
         [&](const CGContextRef& c) {
             CGContextTranslateCTM(c, -1, -1);
             fillRed(c, whole);
         },
         initialOpaque},
        {"an ellipse",
         [&](const CGContextRef& c) {
             CGContextSetFillColorWithColor(c, CGColorMake(1, 0, 0, 1));
             CGContextFillEllipseInRect(c, whole);
         },
         initialOpaque, 0, 0},
        {"a stroke first",
         [&](const CGContextRef& c) {
             CGContextSetStrokeColorWithColor(c, CGColorMake(1, 0, 0, 1));
             CGContextStrokeRect(c, CGRectMake(10, 10, 20, 20));
             fillRed(c, CGRectMake(0, 0, 100, 100));
         },
         initialOpaque},
        {"a triangle with the surface's extent",
         [&](const CGContextRef& c) {
             CGContextSetFillColorWithColor(c, CGColorMake(1, 0, 0, 1));
             CGContextBeginPath(c);
             CGContextMoveToPoint(c, 0, 0);
             CGContextAddLineToPoint(c, 300, 0);
             CGContextAddLineToPoint(c, 0, 200);
             CGContextAddLineToPoint(c, 0, 0);
             CGContextFillPath(c);
         },
         initialOpaque},
    };
    for (bool opaque : {true, false}) {
        for (const auto& test : cases) {
            SCOPED_TRACE(testing::Message() << test.name << (opaque ? " (opaque)" : " (transparent)"));
            {  // leaves a green picture in memory the next context may get
                auto earlier = CGContext::createImageContext(CGSizeMake(300, 200), 2, opaque);
                CGContextSetFillColorWithColor(earlier, CGColorMake(0, 1, 0, 1));
                CGContextFillRect(earlier, whole);
                (void)earlier->makeImage();
            }
            auto context = CGContext::createImageContext(CGSizeMake(300, 200), 2, opaque);
            test.draw(context);
            Pixel expected = test.expected;
            if (!opaque && expected == initialOpaque) expected = Pixel{0, 0, 0, 0};
            if (!opaque && expected == Pixel{128, 0, 0, 255}) expected = Pixel{255, 0, 0, 128};
            EXPECT_TRUE(pixelNear(context->pixelAt(test.x, test.y), expected, 1));
        }
    }
}

// A clip keeps all of a drawing when every pixel the drawing can reach (its
// outlines' box, widened by the rounding of glyph origins) lies wholly inside
// the clip, in an upright context drawing with a bounded blend mode and no
// shadow.
TEST(CGContext, AClipKeepsAllOfADrawingOnlyWhenEveryPixelItReachesIsInside) {
    const CGRect clip = CGRectMake(10, 10, 50, 20);  // pixels 20-120 × 20-60 at scale 2
    struct Case {
        const char* name;
        std::function<void(const CGContextRef&)> setUp;
        CGRect clip, extent;
        bool keeps;
    } cases[] = {
        {"well inside", nullptr, clip, CGRectMake(12, 12, 40, 10), true},
        {"nothing drawn", nullptr, clip, CGRectNull, true},
        {"within the rounding of the left edge", nullptr, clip, CGRectMake(10.1, 12, 40, 10), false},
        {"half a pixel and more from the left edge", nullptr, clip, CGRectMake(10.29, 12, 40, 10), true},
        {"within the rounding of the bottom edge", nullptr, clip, CGRectMake(12, 12, 40, 17.9), false},
        {"past the right edge", nullptr, clip, CGRectMake(12, 12, 50, 10), false},
        {"a clip edge inside a pixel", nullptr, CGRectMake(10.2, 10, 50, 20), CGRectMake(10.5, 12, 40, 10), false},
        {"a clip edge inside a pixel, the drawing a pixel further", nullptr, CGRectMake(10.2, 10, 50, 20),
         CGRectMake(11.1, 12, 40, 10), true},
        {"unbounded extent", nullptr, clip, CGRectInfinite, false},
        {"moved", [](const CGContextRef& c) { CGContextTranslateCTM(c, 0.25, 3); }, clip, CGRectMake(12, 12, 40, 10),
         true},
        {"flipped y", [](const CGContextRef& c) { CGContextScaleCTM(c, 1, -1); }, CGRectMake(10, -30, 50, 20),
         CGRectMake(12, -28, 40, 10), true},
        {"rotated", [](const CGContextRef& c) { CGContextRotateCTM(c, 0.1); }, clip, CGRectMake(12, 12, 40, 10), false},
        {"an unbounded blend mode", [](const CGContextRef& c) { CGContextSetBlendMode(c, kCGBlendModeDestinationIn); },
         clip, CGRectMake(12, 12, 40, 10), false},
        {"a shadow",
         [](const CGContextRef& c) { CGContextSetShadowWithColor(c, CGSizeMake(2, 2), 1, CGColorMake(0, 0, 0, 0.5)); },
         clip, CGRectMake(12, 12, 40, 10), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto context = CGContext::createImageContext(CGSizeMake(100, 50), 2, false);
        if (test.setUp) test.setUp(context);
        EXPECT_EQ(CGContextClipKeepsAllOf(context, test.clip, test.extent), test.keeps);
    }
}

// A clip hides all of a drawing when every pixel the drawing can reach (its
// outlines' box, widened by a pixel) lies outside the clip or the bitmap, in a
// context drawing with a bounded blend mode and no shadow; the clip's box goes
// with the state it was set in.
TEST(CGContext, AClipHidesAllOfADrawingOnlyWhenEveryPixelItReachesIsOutside) {
    // 100 × 50 points at scale 2: pixels 0-200 × 0-100.
    const auto clipTo = [](CGRect rect) { return [rect](const CGContextRef& c) { CGContextClipToRect(c, rect); }; };
    struct Case {
        const char* name;
        std::function<void(const CGContextRef&)> setUp;
        CGRect extent;
        bool hides;
    } cases[] = {
        {"inside", nullptr, CGRectMake(12, 12, 40, 10), false},
        {"nothing drawn", nullptr, CGRectNull, true},
        {"below the bitmap", nullptr, CGRectMake(12, 51, 40, 10), true},
        {"within a pixel of the bottom edge", nullptr, CGRectMake(12, 50.3, 40, 10), false},
        {"above the bitmap", nullptr, CGRectMake(12, -20, 40, 19.5), true},
        {"across an edge", nullptr, CGRectMake(90, 40, 40, 40), false},
        {"right of the bitmap", nullptr, CGRectMake(101, 12, 40, 10), true},
        {"unbounded extent", nullptr, CGRectInfinite, false},
        {"outside a clip, inside the bitmap", clipTo(CGRectMake(10, 10, 20, 20)), CGRectMake(40, 12, 10, 10), true},
        {"inside a clip", clipTo(CGRectMake(10, 10, 20, 20)), CGRectMake(20, 12, 10, 10), false},
        {"two clips: outside their overlap",
         [](const CGContextRef& c) {
             CGContextClipToRect(c, CGRectMake(0, 0, 30, 50));
             CGContextClipToRect(c, CGRectMake(20, 0, 30, 50));
         },
         CGRectMake(5, 5, 10, 10), true},
        {"a clip set and restored",
         [](const CGContextRef& c) {
             CGContextSaveGState(c);
             CGContextClipToRect(c, CGRectMake(10, 10, 20, 20));
             CGContextRestoreGState(c);
         },
         CGRectMake(40, 12, 10, 10), false},
        {"moved into the bitmap", [](const CGContextRef& c) { CGContextTranslateCTM(c, 0, -40); },
         CGRectMake(12, 51, 40, 10), false},
        {"moved out of it", [](const CGContextRef& c) { CGContextTranslateCTM(c, 0, 40); }, CGRectMake(12, 12, 40, 10),
         true},
        {"rotated into it", [](const CGContextRef& c) { CGContextRotateCTM(c, -0.5); }, CGRectMake(60, 40, 10, 10),
         false},
        {"rotated out of it", [](const CGContextRef& c) { CGContextRotateCTM(c, 2); }, CGRectMake(20, 20, 10, 10),
         true},
        {"a clip in a transparency layer",
         [](const CGContextRef& c) {
             CGContextBeginTransparencyLayer(c);
             CGContextClipToRect(c, CGRectMake(10, 10, 20, 20));
         },
         CGRectMake(40, 12, 10, 10), true},
        {"an unbounded blend mode", [](const CGContextRef& c) { CGContextSetBlendMode(c, kCGBlendModeDestinationIn); },
         CGRectMake(12, 51, 40, 10), false},
        {"a shadow",
         [](const CGContextRef& c) { CGContextSetShadowWithColor(c, CGSizeMake(2, 2), 1, CGColorMake(0, 0, 0, 0.5)); },
         CGRectMake(12, 51, 40, 10), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto context = CGContext::createImageContext(CGSizeMake(100, 50), 2, false);
        if (test.setUp) test.setUp(context);
        EXPECT_EQ(CGContextClipHidesAllOf(context, test.extent), test.hides);
    }
}

// One picture drawn on several threads at once, each into its own context.
TEST(CGContextThreads, OneImageDrawsOnManyThreadsAtOnce) {
    std::vector<std::uint8_t> rgba(64 * 64 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 200, rgba[i + 1] = 40, rgba[i + 3] = 255;
    const auto image = CGImage::create(64, 64, std::move(rgba));
    std::vector<std::thread> threads;
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &image, &wrong] {
            auto context = CGContext::createImageContext(CGSizeMake(16, 16), 2, false);
            for (int round = 0; round < 30; ++round) {
                CGContextDrawImage(context, CGRectMake(0, 0, 16, 16), image);
                wrong[std::size_t(t)] += !pixelNear(context->pixelAt(31, 31), {200, 40, 0, 255});
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// Kept buffers go to one holder at a time, whichever thread frees and takes them.
TEST(PlatformPixelBufferThreads, BuffersAreNeverSharedBetweenHolders) {
    std::vector<std::thread> threads;
    std::vector<int> clobbered(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &clobbered] {
            for (int round = 0; round < 50; ++round) {
                PlatformPixelBuffer buffer(std::size_t(70000 + (round % 3) * 10000));
                ASSERT_TRUE(buffer.data());
                const std::uint32_t mark = std::uint32_t(t * 1000 + round);
                std::fill_n(buffer.data(), buffer.size(), mark);
                std::this_thread::yield();
                clobbered[std::size_t(t)] += int(std::count(buffer.data(), buffer.data() + buffer.size(), mark) !=
                                                 std::ptrdiff_t(buffer.size()));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(clobbered, std::vector<int>(4, 0));
    PlatformPixelBuffer moved(100000);
    const std::uint32_t* data = moved.data();
    PlatformPixelBuffer taker(std::move(moved));
    EXPECT_EQ(taker.data(), data);
    EXPECT_EQ(moved.data(), nullptr);
    EXPECT_EQ(taker.size(), 100000u);
}

}  // namespace
