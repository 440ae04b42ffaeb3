#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/OpenGLES/PlatformGLContext.h"
#include "TestRequirements.h"

namespace {

TEST(PlatformGLContext, OffScreenBufferStartsTransparentOrSaysWhyThereIsNoGL) {
    std::string error;
    auto context = PlatformGLContext::create(8, 4, &error);
    if (!context) {
        EXPECT_FALSE(error.empty());
    }
    if (!requireCapability(context != nullptr, "OpenGL ES (" + error + ")")) return;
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
    if (!requireCapability(context != nullptr, "OpenGL ES (" + error + ")")) return;
    ASSERT_TRUE(context->setDrawableSize(6, 3));
    EXPECT_EQ(context->width(), 6);
    EXPECT_EQ(context->height(), 3);
    ASSERT_TRUE(context->makeCurrent());
    PlatformGLContext::clearCurrent();
    EXPECT_EQ(context->readPixels().size(), 6u * 3u * 4u);
    EXPECT_FALSE(context->setDrawableSize(0, 3));
    EXPECT_EQ(context->width(), 6);
}

// The machine without GL, on every machine: what callers then do is tested
// everywhere, with or without a driver.
TEST(PlatformGLContext, ASimulatedAbsenceAnswersNoContextWithItsReason) {
    PlatformGLContext::setSimulatedAbsence("no EGL (simulated)");
    std::string error;
    EXPECT_FALSE(PlatformGLContext::create(4, 4, &error));
    EXPECT_EQ(error, "no EGL (simulated)");
    PlatformGLContext::setSimulatedAbsence(std::nullopt);
    error.clear();
    auto context = PlatformGLContext::create(4, 4, &error);
    EXPECT_NE(error, "no EGL (simulated)");
    EXPECT_EQ(context != nullptr, error.empty());
}

}  // namespace
