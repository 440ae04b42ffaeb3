/*
 * Checks that the view stretches its image over its bounds, draws it from grey to full colour
 * according to its gray scale, and clears the frame when the image is removed. Each change of
 * image or scale is followed by display() before the pixels are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "General/Controls/ZUNGrayScaleImageView.h"
#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIImage.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView+Snapshotting.h"
#include "PlatformTest.h"
#include "TestRequirements.h"

namespace {

using ZUNGrayScaleImageViewTest = PlatformTest;

// Red on the left, blue on the right.
std::shared_ptr<UIImage> redBlue() {
    return UIImage::imageWithRGBAData(2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
}

// Copies the four bytes of one pixel. Nothing checks the range: in an 8 by 4 frame the last valid
// pixel (7, 3) starts at byte 124 of 128.
std::vector<std::uint8_t> pixel(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    auto at = rgba.begin() + (y * width + x) * 4;
    return {at, at + 4};
}

TEST_F(ZUNGrayScaleImageViewTest, ItStretchesTheImageOverItsBoundsAndGreysItAsTold) {
    auto view = ZUNGrayScaleImageView::initWithFrame(CGRectMake(0, 0, 8, 4));
    if (!requireCapability(view->context() != nullptr, "OpenGL ES (the view made no context)")) return;
    // One pixel per point makes the 8 by 4 view a frame of 128 bytes.
    view->setContentScaleFactor(1);
    EXPECT_EQ(view->grayScale(), 0);
    EXPECT_FALSE(view->grayCIImage());
    EXPECT_TRUE(view->ciContext()->options().workingColorSpaceNull);

    view->setImage(redBlue());
    ASSERT_TRUE(view->grayCIImage());
    EXPECT_EQ(view->grayCIImage()->extent(), CGRectMake(0, 0, 2, 1));
    ASSERT_TRUE(view->display());
    const auto& grey = view->readPixels();
    ASSERT_EQ(grey.size(), 8U * 4 * 4);
    // Saturation 0: the luma of each colour, on its half.
    const auto left = pixel(grey, 8, 0, 0), right = pixel(grey, 8, 7, 3);
    EXPECT_EQ(left[0], left[1]);
    EXPECT_EQ(left[1], left[2]);
    // Red's weight gives about 54 and blue's about 18.
    EXPECT_NEAR(left[0], 0.2125 * 255, 2);
    EXPECT_NEAR(right[0], 0.0721 * 255, 2);
    EXPECT_EQ(left[3], 255);

    view->setGrayScale(1);
    ASSERT_TRUE(view->display());
    const auto colour = view->readPixels();
    EXPECT_EQ(pixel(colour, 8, 0, 2), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(colour, 8, 7, 1), (std::vector<std::uint8_t>{0, 0, 255, 255}));

    // Pictures of the screen show the GL frame.
    auto picture = snapshotViewAfterScreenUpdates(view, true);
    ASSERT_TRUE(picture);

    // Removing the image is not an error: display() still succeeds.
    view->setImage(nullptr);
    EXPECT_FALSE(view->grayCIImage());
    ASSERT_TRUE(view->display());
    EXPECT_EQ(pixel(view->readPixels(), 8, 0, 0), (std::vector<std::uint8_t>{0, 0, 0, 0}));  // cleared
}

}  // namespace
