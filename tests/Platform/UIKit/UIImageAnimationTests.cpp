/*
 * Checks how an animated image is built from a frame list or from numbered image names, and how a
 * layer holds its contents rectangle. Frames are compared as shared pointers, so the tests require
 * the same image objects back, not equal copies.
 */
#include <gtest/gtest.h>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

using UIImageAnimation = PlatformTest;

TEST_F(UIImageAnimation, AnimatedImagesStandForTheirFirstFrame) {
    const auto first = std::make_shared<UIImage>(CGSizeMake(8, 6), 2);
    const auto second = std::make_shared<UIImage>(CGSizeMake(8, 6), 2);
    const auto animated = UIImage::animatedImageWithImages({first, second}, 0.4);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->images(), (std::vector<std::shared_ptr<UIImage>>{first, second}));
    EXPECT_DOUBLE_EQ(animated->duration(), 0.4);
    // The frames are 8 by 6 pixels at scale 2, so the size in points is 8/2 by 6/2.
    EXPECT_EQ(animated->size(), CGSizeMake(4, 3));
    EXPECT_EQ(animated->scale(), 2);
    // Variants keep the frames.
    EXPECT_EQ(animated->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate)->images().size(), 2u);
    EXPECT_TRUE(first->images().empty());
    EXPECT_EQ(first->duration(), 0);

    EXPECT_EQ(UIImage::animatedImageWithImages({}, 1), nullptr);
    // A single null frame rejects the whole list; it is not skipped.
    EXPECT_EQ(UIImage::animatedImageWithImages({first, nullptr}, 1), nullptr);
}

TEST_F(UIImageAnimation, NamedAnimationsReadNumberedFramesUpToTheFirstGap) {
    const auto sticker = UIImage::animatedImageNamed("revav_1_ani", 10);
    ASSERT_NE(sticker, nullptr);
    // Numbering starts at 0, so three frames means 0, 1 and 2 load and the search stops at 3.
    ASSERT_EQ(sticker->images().size(), 3u);
    EXPECT_EQ(sticker->images()[0], UIImage::imageNamed("revav_1_ani0"));
    EXPECT_EQ(sticker->images()[2], UIImage::imageNamed("revav_1_ani2"));
    EXPECT_DOUBLE_EQ(sticker->duration(), 10);
    EXPECT_EQ(UIImage::animatedImageNamed("no_such_animation", 1), nullptr);
}

TEST_F(UIImageAnimation, LayersKeepTheirContentsRectangle) {
    const auto layer = std::make_shared<CALayer>();
    // The default covers the whole contents in unit coordinates.
    EXPECT_EQ(layer->contentsRect(), CGRectMake(0, 0, 1, 1));
    layer->setContentsRect(CGRectMake(0.25, 0, 0.5, 1));
    EXPECT_EQ(layer->contentsRect(), CGRectMake(0.25, 0, 0.5, 1));
}

}  // namespace
