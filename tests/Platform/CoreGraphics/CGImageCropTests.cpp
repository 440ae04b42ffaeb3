#include <gtest/gtest.h>

#include <limits>

#include "Platform/CoreGraphics/CGImageCrop.h"

namespace {

// 3 × 2 pixels whose red byte is their index (row-major) and alpha 255.
CGImageRef cgImageCropNumbered() {
    std::vector<std::uint8_t> rgba;
    for (std::uint8_t i = 0; i < 6; ++i) rgba.insert(rgba.end(), {i, 0, 0, 255});
    return CGImage::create(3, 2, std::move(rgba));
}

std::vector<int> cgImageCropReds(const CGImageRef& image) {
    std::vector<int> reds;
    for (std::size_t i = 0; i < image->rgba().size(); i += 4) reds.push_back(image->rgba()[i]);
    return reds;
}

TEST(CGImageCrop, CutsTheIntegralRectangleInsideTheBounds) {
    struct Case {
        CGRect rect;
        std::size_t width, height;
        std::vector<int> reds;
    };
    const Case cases[] = {
        {CGRectMake(1, 0, 2, 2), 2, 2, {1, 2, 4, 5}},
        {CGRectMake(0.5, 1.2, 1, 0.5), 2, 1, {3, 4}},  // made integral outwards
        {CGRectMake(-1, -1, 3, 2), 2, 1, {0, 1}},      // cut to the bounds
        {CGRectMake(2, 1, 5, 5), 1, 1, {5}},
    };
    auto image = cgImageCropNumbered();
    for (const auto& c : cases) {
        auto piece = CGImageCreateWithImageInRect(image, c.rect);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->width(), c.width);
        EXPECT_EQ(piece->height(), c.height);
        EXPECT_EQ(cgImageCropReds(piece), c.reds);
    }
}

TEST(CGImageCrop, NothingInsideGivesNull) {
    auto image = cgImageCropNumbered();
    EXPECT_FALSE(CGImageCreateWithImageInRect(image, CGRectMake(3, 0, 1, 1)));
    EXPECT_FALSE(CGImageCreateWithImageInRect(image, CGRectMake(0, 0, 0, 0)));
    EXPECT_FALSE(CGImageCreateWithImageInRect(nullptr, CGRectMake(0, 0, 1, 1)));
    // A rectangle that is not finite is no rectangle of the image.
    const CGFloat nan = std::numeric_limits<CGFloat>::quiet_NaN(), inf = std::numeric_limits<CGFloat>::infinity();
    for (const CGRect rect : {CGRectMake(nan, 0, 1, 1), CGRectMake(0, nan, 1, 1), CGRectMake(0, 0, nan, 1),
                              CGRectMake(0, 0, 1, nan), CGRectMake(0, 0, inf, 1), CGRectMake(-inf, 0, 2, 2)}) {
        EXPECT_FALSE(CGImageCreateWithImageInRect(image, rect));
    }
}

}  // namespace
