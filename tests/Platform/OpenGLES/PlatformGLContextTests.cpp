#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/OpenGLES/PlatformGLContext.h"

namespace {

TEST(PlatformGLContext, OffScreenBufferStartsTransparentOrSaysWhyThereIsNoGL) {
    std::string error;
    auto context = PlatformGLContext::create(8, 4, &error);
    if (!context) {
        EXPECT_FALSE(error.empty());
        GTEST_SKIP() << "no GL here: " << error;
    }
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(context->width(), 8);
    EXPECT_EQ(context->height(), 4);
    const auto pixels = context->readPixels();
    ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](auto byte) { return byte == 0; }));
    EXPECT_TRUE(context->makeCurrent());
    PlatformGLContext::clearCurrent();
}

TEST(PlatformGLContext, EmptyBuffersAreRefused) {
    std::string error;
    EXPECT_FALSE(PlatformGLContext::create(0, 10, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PlatformGLContext, DrawableSizeChangesAndEmptySizesAreRefused) {
    std::string error;
    auto context = PlatformGLContext::create(1, 1, &error);
    if (!context) GTEST_SKIP() << "no GL here: " << error;
    ASSERT_TRUE(context->setDrawableSize(6, 3));
    EXPECT_EQ(context->width(), 6);
    EXPECT_EQ(context->height(), 3);
    ASSERT_TRUE(context->makeCurrent());
    PlatformGLContext::clearCurrent();
    EXPECT_EQ(context->readPixels().size(), 6u * 3u * 4u);
    EXPECT_FALSE(context->setDrawableSize(0, 3));
    EXPECT_EQ(context->width(), 6);
}

}  // namespace
