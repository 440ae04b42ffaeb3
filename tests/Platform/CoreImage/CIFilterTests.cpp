/*
 * Checks the colour inversion filter and the context's rendering of part of an image, on bitmaps
 * small enough to compare byte by byte.
 */
#include <gtest/gtest.h>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/CoreImage/CIContext.h"
#include "Platform/CoreImage/CIFilter.h"
#include "Platform/CoreImage/CIImage.h"

namespace {

TEST(CIFilter, ColorInvertTurnsColoursAndKeepsAlpha) {
    auto bitmap = CGImage::create(2, 1, std::vector<std::uint8_t>{255, 0, 10, 255, 0, 128, 255, 64});
    auto filter = CIFilter::filterWithName("CIColorInvert");
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->outputImage());  // no input yet
    filter->setInputImage(CIImage::imageWithCGImage(bitmap));
    auto output = filter->outputImage();
    ASSERT_TRUE(output);
    EXPECT_EQ(output->extent(), CGRectMake(0, 0, 2, 1));
    auto rendered = CIContext::contextWithOptions()->createCGImage(output, output->extent());
    ASSERT_TRUE(rendered);
    // Each colour byte becomes 255 minus itself, so 10 turns into 245 and 128 into 127. Alpha
    // stays, and colours are not scaled by it: the half-clear pixel's 0 still becomes 255.
    EXPECT_EQ(rendered->rgba(), (std::vector<std::uint8_t>{0, 255, 245, 255, 255, 127, 0, 64}));
    EXPECT_EQ(bitmap->rgba()[0], 255);  // the input is untouched
}

TEST(CIFilter, UnknownNamesGiveNoFilter) {
    EXPECT_FALSE(CIFilter::filterWithName("CINoSuchFilter"));
}

TEST(CIContext, RendersThePartInsideTheRectangle) {
    auto bitmap =
        CGImage::create(2, 2, std::vector<std::uint8_t>{1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255});
    auto image = CIImage::imageWithCGImage(bitmap);
    auto context = CIContext::contextWithOptions();
    // Column 1 of the second stored row is pixel 1 * 2 + 1 = 3, the one filled with 4.
    auto piece = context->createCGImage(image, CGRectMake(1, 1, 1, 1));
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->rgba(), (std::vector<std::uint8_t>{4, 4, 4, 255}));
    // A rectangle wholly outside the image gives no bitmap rather than an empty one.
    EXPECT_FALSE(context->createCGImage(image, CGRectMake(5, 5, 1, 1)));
    EXPECT_FALSE(context->createCGImage(nullptr, CGRectMake(0, 0, 1, 1)));
}

}  // namespace
