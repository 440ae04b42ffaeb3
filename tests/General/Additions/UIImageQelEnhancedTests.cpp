/*
 * Checks the image helpers by running them on tiny bitmaps with known bytes and reading single
 * pixels back. Sizes are given in points while pixels are read by bitmap index, so nearly every
 * expectation depends on the image scale or on the screen scale that a test sets first.
 * Orientation results are compared with PlatformImageApplyingOrientation, which serves as the
 * reference. Caching is checked by comparing the returned pointers, because a freshly drawn image
 * would have the same pixels as the cached one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "Platform/CoreGraphics/CGImageCrop.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"

namespace {

using Pixel = std::vector<int>;

// Pixels lie row after row with four bytes each, so in a bitmap 12 pixels wide (11, 5) starts at
// byte (5 * 12 + 11) * 4 = 284. Coordinates are pixels, not points, and must lie inside the
// bitmap, as nothing here checks them.
Pixel qelPixel(const UIImage& image, std::size_t x, std::size_t y) {
    const auto& rgba = image.pixelData();
    std::size_t at = (y * std::size_t(image.pixelSize().width) + x) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// width × height pixels, each with its own red and green (x, y) so that
// every pixel can be told apart.
CGImageRef qelNumberedBitmap(std::size_t width, std::size_t height) {
    // The coordinates are stored as bytes, so pixels stay distinct up to 256 per side; the tests
    // use 3 × 2 and 6 × 4. Alpha is 255 throughout, which keeps premultiplication from altering
    // the numbers.
    std::vector<std::uint8_t> rgba;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) rgba.insert(rgba.end(), {std::uint8_t(x), std::uint8_t(y), 7, 255});
    return CGImage::create(width, height, std::move(rgba));
}

// The size is in points: {2, 2} at scale 2 makes 4 × 4 pixels. The pixel must hold exactly four
// bytes, red, green, blue and alpha, or the buffer will not match the dimensions.
std::shared_ptr<UIImage> qelSolid(CGSize size, CGFloat scale, std::vector<std::uint8_t> pixel) {
    auto w = std::size_t(size.width * scale), h = std::size_t(size.height * scale);
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < w * h; ++i) rgba.insert(rgba.end(), pixel.begin(), pixel.end());
    return UIImage::imageWithRGBAData(w, h, std::move(rgba), scale);
}

// Up comes first and the mirrored forms are included, so a loop over this table meets upright,
// turned and flipped images. A test that treats Up separately has to skip it.
const UIImageOrientation kQelAllOrientations[] = {
    UIImageOrientation::Up,           UIImageOrientation::Down,          UIImageOrientation::Left,
    UIImageOrientation::Right,        UIImageOrientation::UpMirrored,    UIImageOrientation::DownMirrored,
    UIImageOrientation::LeftMirrored, UIImageOrientation::RightMirrored,
};

class UIImageQelEnhanced : public PlatformTest {};

TEST_F(UIImageQelEnhanced, SolidImagesAtTheScreenScale) {
    // At scale 3 an image of 4 × 2 points has 12 × 6 pixels, so the pixel (11, 5) read below is
    // the last one and shows that the fill reaches the far corner.
    PlatformDevice::setScreen(CGSizeMake(414, 736), 3);
    auto image = imageWithColor(*UIColor::redColor(), CGSizeMake(4, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(4, 2));
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(qelPixel(*image, 11, 5), (Pixel{255, 0, 0, 255}));
    // A side of zero leaves nothing to draw, and the result is no image rather than an empty one.
    EXPECT_FALSE(imageWithColor(*UIColor::redColor(), CGSizeMake(0, 2)));

    auto unit = reusableUnitImageWithColor(*UIColor::blueColor());
    EXPECT_EQ(unit->size(), CGSizeMake(1, 1));
    EXPECT_EQ(reusableUnitImageWithColor(*UIColor::colorWithRed(0, 0, 1, 1)), unit);  // equal colour, same image

    auto gradient = imageWithGradualColor1(*UIColor::redColor(), *UIColor::blueColor(), 7, CGSizeMake(2, 10));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->pixelSize(), CGSizeMake(6, 30));
    // The first and last of 30 rows are read. One row is a step of about 255 / 30 = 8.5, so the
    // end rows need not hold the pure colours and the limits leave a margin of ten.
    Pixel top = qelPixel(*gradient, 0, 0), bottom = qelPixel(*gradient, 5, 29);
    EXPECT_GT(top[0], 245);
    EXPECT_LT(top[2], 10);
    EXPECT_LT(bottom[0], 10);
    EXPECT_GT(bottom[2], 245);
}

TEST_F(UIImageQelEnhanced, NavigationBarBackgroundsAreCachedBoundedAndDroppedOnMemoryWarnings) {
    PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    auto color = UIColor::colorWithRed(0.2, 0.3, 0.4, 1);
    auto image = navigationBarBackgroundImage(*color, 64);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(320, 64));
    // The colour is a new object with equal components, so the cache has to look entries up by
    // colour value. The next check shows that the height belongs to the key as well.
    EXPECT_EQ(navigationBarBackgroundImage(*UIColor::colorWithRed(0.2, 0.3, 0.4, 1), 64), image);
    EXPECT_NE(navigationBarBackgroundImage(*color, 44), image);

    // The least recently used entries leave once the cache is full.
    for (std::size_t i = 0; i < kQelEnhancedImageCacheLimit; ++i) {
        // Each pass adds one new entry and then asks for the first colour again. That request
        // makes it the most recently used, so it survives although as many newer entries as the
        // limit have been added.
        navigationBarBackgroundImage(*UIColor::colorWithRed(double(i) / 100, 0, 0, 1), 64);
        EXPECT_EQ(navigationBarBackgroundImage(*color, 64), image) << i;  // kept in use
    }
    // Here the entry is not asked for again while the loop adds a full limit of other colours, so
    // it has to be dropped. Those colours start at green 0.01, since 0 would be this very colour
    // and would refresh it.
    auto first = navigationBarBackgroundImage(*UIColor::colorWithRed(0, 0, 0, 1), 64);
    for (std::size_t i = 0; i < kQelEnhancedImageCacheLimit; ++i)
        navigationBarBackgroundImage(*UIColor::colorWithRed(0, double(i + 1) / 100, 0, 1), 64);
    EXPECT_NE(navigationBarBackgroundImage(*UIColor::colorWithRed(0, 0, 0, 1), 64), first);

    auto unit = reusableUnitImageWithColor(*color);
    // The checks come straight after the post, so both caches must have been emptied by the time
    // it returns. The old images are still held in local variables and are compared with the newly
    // made ones.
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_NE(navigationBarBackgroundImage(*color, 64), image);
    EXPECT_NE(reusableUnitImageWithColor(*color), unit);
}

TEST_F(UIImageQelEnhanced, ImageWithViewDrawsTheLayerTree) {
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    EXPECT_FALSE(imageWithView(nullptr));
    // A view with a width of 0 yields no image, just as a null view does; the same view is given a
    // real size afterwards.
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 0, 10));
    EXPECT_FALSE(imageWithView(view));
    // The origin (20, 20) must not shift the drawing: pixel (0, 0) is expected to be the view's
    // own green. The child covers points 2 to 4 across, which are pixel columns 4 to 7 at scale 2,
    // so (7, 5) is blue.
    view->setFrame(CGRectMake(20, 20, 4, 3));
    view->setBackgroundColor(UIColor::greenColor());
    auto child = std::make_shared<UIView>(CGRectMake(2, 0, 2, 3));
    child->setBackgroundColor(UIColor::blueColor());
    view->addSubview(child);
    auto image = imageWithView(view);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelSize(), CGSizeMake(8, 6));
    EXPECT_EQ(qelPixel(*image, 0, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(qelPixel(*image, 7, 5), (Pixel{0, 0, 255, 255}));
}

TEST_F(UIImageQelEnhanced, MissingPDFGivesATransparentImage) {
    // A document that cannot be found still gives an image of the requested size, so callers get a
    // blank picture and not null.
    auto image = imageFromPDF("no_such_document", CGSizeMake(3, 2));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(3, 2));
    EXPECT_EQ(qelPixel(*image, 1, 1), (Pixel{0, 0, 0, 0}));
}

TEST_F(UIImageQelEnhanced, FixOrientationDrawsEveryOrientationUpright) {
    // Unequal sides make a quarter turn visible in the size, and numbered pixels make a wrong flip
    // visible in the bytes.
    auto bitmap = qelNumberedBitmap(3, 2);
    auto up = UIImage::imageWithCGImage(bitmap, 1, UIImageOrientation::Up);
    // An upright image comes back as the same object, without a redraw.
    EXPECT_EQ(fixOrientation(up), up);
    EXPECT_FALSE(fixOrientation(nullptr));
    for (auto orientation : kQelAllOrientations) {
        if (orientation == UIImageOrientation::Up) continue;
        SCOPED_TRACE(int(orientation));
        auto image = UIImage::imageWithCGImage(bitmap, 1, orientation);
        auto fixed = fixOrientation(image);
        ASSERT_TRUE(fixed);
        EXPECT_EQ(fixed->imageOrientation(), UIImageOrientation::Up);
        EXPECT_EQ(fixed->size(), image->size());
        // The comparison is byte for byte, so the redraw has to move whole pixels without blending
        // neighbours.
        EXPECT_EQ(fixed->pixelData(), PlatformImageApplyingOrientation(bitmap, orientation)->rgba());
    }
}

TEST_F(UIImageQelEnhanced, ImageAtRectCutsWhatTheUserSeesAndKeepsTheOrientation) {
    auto bitmap = qelNumberedBitmap(6, 4);  // 3 × 2 points at scale 2
    // The rectangle is in points of the picture as displayed. At scale 2 it covers the pixels (1,
    // 0, 2, 3), which fit both the 6 × 4 bitmap and its 4 × 6 form after a quarter turn.
    const CGRect shownRect = CGRectMake(0.5, 0, 1, 1.5);
    for (auto orientation : kQelAllOrientations) {
        SCOPED_TRACE(int(orientation));
        auto image = UIImage::imageWithCGImage(bitmap, 2, orientation);
        auto piece = imageAtRect(*image, shownRect);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->imageOrientation(), orientation);
        EXPECT_EQ(piece->scale(), 2);
        EXPECT_EQ(piece->size(), CGSizeMake(1, 1.5));
        auto shown = PlatformImageApplyingOrientation(bitmap, orientation);
        // The expected piece is made the other way round: the whole bitmap is turned upright and
        // then cut. Cutting the stored bitmap and turning the piece must give the same bytes.
        auto expected = CGImageCreateWithImageInRect(shown, CGRectMake(1, 0, 2, 3));
        EXPECT_EQ(PlatformImageApplyingOrientation(piece->CGImage(), orientation)->rgba(), expected->rgba());
        // The rectangle maps back.
        CGRect pixels = CGRectMake(1, 0, 2, 3);
        // The two conversions must undo each other for every orientation; the small tolerance
        // allows for floating-point error.
        CGRect back = imageRectFrombitmapRect(*image, zun_bitmapRectFromImageRect(*image, pixels));
        EXPECT_NEAR(back.origin.x, 1, 1e-9);
        EXPECT_NEAR(back.size.height, 3, 1e-9);
    }
}

TEST_F(UIImageQelEnhanced, ClampedResizing) {
    struct Case {
        CGSize pixels, maximum;
        CGFloat scale;
        CGSize expected;
    };
    // One factor serves both sides: 4000 × 3000 into 1280 × 1280 is scaled by 0.32 to 1280 × 960.
    // A picture that already fits, such as 640 × 480, is not enlarged. The maximum is in points of
    // the result, so at scale 2 the row with 100 × 25 stands for 200 × 50 pixels.
    const Case aspectCases[] = {
        {{4000, 3000}, {1280, 1280}, 1, {1280, 960}}, {{640, 480}, {1280, 1280}, 1, {640, 480}},
        {{3000, 4000}, {1280, 1280}, 1, {960, 1280}}, {{4000, 1000}, {100, 100}, 2, {100, 25}},
        {{1000, 3}, {100, 100}, 1, {100, 0}},  // a side rounds to 0: none
    };
    for (const auto& c : aspectCases) {
        auto photo = qelSolid(c.pixels, 1, {10, 20, 30, 255});
        auto resized = resizedAspectImageClampedWithMaximumSize(*photo, c.maximum, c.scale);
        // An expected height of 0 marks the row without a result: 3 * 0.1 = 0.3 rounds to 0.
        if (c.expected.height == 0) {
            EXPECT_FALSE(resized);
            continue;
        }
        ASSERT_TRUE(resized);
        EXPECT_EQ(resized->size(), c.expected);
        EXPECT_EQ(resized->scale(), c.scale);
    }

    auto photo = qelSolid({300, 50}, 1, {10, 20, 30, 255});
    // Each side is clamped by itself and the proportions are not kept: 300 comes down to 200 while
    // 50 goes up to 100.
    auto clamped = resizedImageClampedWithMinimumSize(*photo, {100, 100}, {200, 200}, 1);
    EXPECT_EQ(clamped->size(), CGSizeMake(200, 100));
    // With the limits crossed, the maximum gives 200 at most and the minimum then raises it to
    // 400, so the minimum has the last word.
    auto minimumWins = resizedImageClampedWithMinimumSize(*photo, {400, 400}, {200, 200}, 2);
    EXPECT_EQ(minimumWins->size(), CGSizeMake(400, 400));
    EXPECT_EQ(minimumWins->scale(), 2);
    // Minimum and maximum width are both 0, which forces the width to 0 and leaves no image.
    EXPECT_FALSE(resizedImageClampedWithMinimumSize(*photo, {0, 0}, {0, 10}, 1));
}

TEST_F(UIImageQelEnhanced, ScalingAndMerging) {
    PlatformDevice::setScreen(CGSizeMake(375, 667), 3);
    auto image = qelSolid({4, 2}, 1, {200, 0, 0, 255})->imageWithRenderingMode(UIImageRenderingMode::AlwaysTemplate);
    auto half = scaleToHalf(*image);
    // Halving changes the points and doubles the scale: 4 × 2 points at scale 1 become 2 × 1 at
    // scale 2, which is still 4 × 2 pixels.
    EXPECT_EQ(half->size(), CGSizeMake(2, 1));
    EXPECT_EQ(half->scale(), 2);
    auto scaled = scaledToSize(*image, CGSizeMake(5, 5));
    // This helper takes the screen scale of 3 instead of the image's own, and the template
    // rendering mode has to survive the redraw.
    EXPECT_EQ(scaled->scale(), 3);
    EXPECT_EQ(scaled->renderingMode(), UIImageRenderingMode::AlwaysTemplate);

    auto other = qelSolid({1, 1}, 2, {0, 0, 200, 255});
    // The width is 4 + 1 + 1 = 6 points and the height that of the taller image. At scale 2, the
    // higher of the two, that is 12 × 4 pixels: columns 0 to 7 hold the first image, 8 and 9 the
    // space, 10 and 11 the second.
    auto merged = mergeHorizontalImage(*image, *other, 1);
    EXPECT_EQ(merged->size(), CGSizeMake(6, 2));
    EXPECT_EQ(merged->scale(), 2);
    EXPECT_EQ(qelPixel(*merged, 0, 0), (Pixel{200, 0, 0, 255}));
    EXPECT_EQ(qelPixel(*merged, 9, 1), (Pixel{0, 0, 0, 0}));       // the space
    EXPECT_EQ(qelPixel(*merged, 11, 3), (Pixel{0, 0, 200, 255}));  // stretched to the full height
}

TEST_F(UIImageQelEnhanced, GreyMaskedAndInvertedCopies) {
    auto image = qelSolid({2, 2}, 2, {100, 200, 50, 255});
    auto grey = convertToGrayscale(*image);
    EXPECT_EQ(grey->scale(), 1);
    EXPECT_EQ(grey->pixelSize(), CGSizeMake(2, 2));  // half the resolution of a scale-2 image
    // The weights give 30 + 118 + 5.5 = 153.5, cut to 153 by the conversion. The next line shows
    // that a fractional width is cut as well, 5.7 to 5.
    int expected = int(0.3 * 100 + 0.59 * 200 + 0.11 * 50);
    EXPECT_EQ(qelPixel(*grey, 1, 1), (Pixel{expected, expected, expected, 255}));
    EXPECT_EQ(convertToGrayscaleWithSize(*image, CGSizeMake(5.7, 1))->pixelSize(), CGSizeMake(5, 1));

    // A shape: an opaque left half and a half-transparent right half.
    auto shape = UIImage::imageWithRGBAData(2, 1, {9, 9, 9, 255, 9, 9, 9, 128});
    // The shape contributes its alpha alone; its own colour 9 must vanish. Blue stays 255 in the
    // half-transparent pixel because pixelData holds colour that is not multiplied by alpha.
    auto masked = imageMaskedWithColor(*shape, *UIColor::blueColor());
    EXPECT_EQ(qelPixel(*masked, 0, 0), (Pixel{0, 0, 255, 255}));
    Pixel right = qelPixel(*masked, 1, 0);
    EXPECT_EQ(right[2], 255);
    EXPECT_NEAR(right[3], 128, 1);

    // Each colour byte becomes 255 minus itself, so 100 turns into 155, while alpha stays at 80.
    auto inverted = invertedImage(*UIImage::imageWithRGBAData(1, 1, {255, 0, 100, 80}));
    EXPECT_EQ(qelPixel(*inverted, 0, 0), (Pixel{0, 255, 155, 80}));

    auto decoded = decodedImage(*image);
    EXPECT_EQ(decoded->scale(), 2);
    EXPECT_EQ(qelPixel(*decoded, 3, 3), (Pixel{100, 200, 50, 255}));
}

TEST_F(UIImageQelEnhanced, AverageColorOfAnArea) {
    auto red = qelSolid({4, 4}, 2, {255, 0, 0, 255});
    auto average = averageColorInRect(*red, CGRectMake(1, 1, 2, 2));
    EXPECT_EQ(*average, *UIColor::colorWithRed(1, 0, 0, 1));

    // Left half opaque red, right half transparent: the means of premultiplied bytes.
    auto half = UIImage::imageWithRGBAData(2, 1, {255, 0, 0, 255, 0, 0, 0, 0});
    // The sum runs over both pixels: red is (255 + 0) / 2 = 127.5, or 0.5 of 255, and alpha the
    // same. In the next case the rectangle from 0.2 to 0.7 widens to 0 to 1 and covers the red
    // pixel alone.
    auto mixed = averageColorInRect(*half, CGRectMake(0, 0, 2, 1));
    EXPECT_NEAR(mixed->red(), 0.5, 1e-9);
    EXPECT_NEAR(mixed->alpha(), 0.5, 1e-9);
    // The rectangle is made integral; an empty one has no colour.
    EXPECT_EQ(*averageColorInRect(*half, CGRectMake(0.2, 0, 0.5, 1)), *UIColor::colorWithRed(1, 0, 0, 1));
    EXPECT_FALSE(averageColorInRect(*half, CGRectMake(0, 0, 0, 1)));
}

TEST_F(UIImageQelEnhanced, ShapesAndTheOrangeGradient) {
    auto image = qelSolid({10, 10}, 1, {0, 255, 0, 255});
    auto oval = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(2, 2, 6, 6));
    // The result is cropped to the bounds of the path, so pixel (0, 0) here is (2, 2) of the
    // source, a corner that the oval does not reach.
    auto inside = imageInsideShape(*image, *oval);
    EXPECT_EQ(inside->size(), CGSizeMake(6, 6));
    EXPECT_EQ(qelPixel(*inside, 0, 0)[3], 0);  // outside the oval
    EXPECT_EQ(qelPixel(*inside, 3, 3), (Pixel{0, 255, 0, 255}));

    auto shape = UIImage::imageWithRGBAData(4, 2, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0,
                                                   0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    // A percentage of 0.5 keeps the left 2 of 4 columns. The transparent pixel at the top right
    // lies outside that part, so the pixels read below are opaque.
    auto gradient = imageGradientFromOriengeToRedWithPercent(*shape, 0.5);
    EXPECT_EQ(gradient->size(), CGSizeMake(2, 2));
    Pixel topLeft = qelPixel(*gradient, 0, 0);
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_GT(topLeft[1], 150);  // still orange
    EXPECT_EQ(topLeft[3], 255);
    Pixel bottomRight = qelPixel(*gradient, 1, 1);
    EXPECT_LT(bottomRight[1], topLeft[1]);  // toward red
}

}  // namespace
