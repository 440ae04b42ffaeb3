/*
 * Checks off-screen GL contexts and the lifetime of the driver stack they share. The first tests
 * cover creation, resizing, the reason given when there is no GL, and which mapped files belong to
 * the stack. The PlatformGLStack tests then follow the shared state: creating a context loads the
 * stack, and once the last one is gone it is released after kReleaseDelay or at a memory warning.
 * Tests that need a real context return early through requireCapability.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "PlatformTest.h"
#include "TestRequirements.h"

#if ZUN_HAS_GLES
#include <GLES2/gl2.h>
#endif

namespace {

// A null context has to come with a reason, and a successful one has to leave the error empty.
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

// Needs no driver: with or without one the answer is no context and a reason.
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
    // A refused size leaves the old one in place, as the width of 6 shows.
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
    // The simulated absence is static and would outlast this test, so it is lifted here. The error
    // is cleared next because it still holds the simulated reason.
    PlatformGLContext::setSimulatedAbsence(std::nullopt);
    error.clear();
    auto context = PlatformGLContext::create(4, 4, &error);
    EXPECT_NE(error, "no EGL (simulated)");
    // Holds on both kinds of machine: either a context and no error, or an error and no context.
    EXPECT_EQ(context != nullptr, error.empty());
}

// Names are matched despite versions and folders. A shared library from the same folder, the heap
// and an unnamed mapping do not belong to the stack.
TEST(PlatformGLContext, TellsTheGLStacksFilesFromOthers) {
    const struct {
        const char* path;
        bool stack;
    } cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", true},
        {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", true},
        {"/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0.0.0", true},
        {"/usr/lib/x86_64-linux-gnu/libgallium-24.2.8-1.so", true},
        {"/usr/lib/x86_64-linux-gnu/libcairo.so.2", false},
        {"[heap]", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PlatformGLContext::isStackFile(c.path), c.stack) << c.path;
}

// A context that clears its buffer to a colour and reads it back: the stack
// set up again draws as the first one did.
bool clearsAndReadsBack(PlatformGLContext& context) {
#if ZUN_HAS_GLES
    if (!context.makeCurrent()) return false;
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    PlatformGLContext::clearCurrent();
    // The context is no longer current here, so readPixels has to manage without the caller making
    // it so. The size check limits this helper to 1 × 1 contexts.
    const auto pixels = context.readPixels();
    return pixels.size() == 4 && pixels[0] == 255 && pixels[1] == 0 && pixels[2] == 0 && pixels[3] == 255;
#else
    return false;
#endif
}

using PlatformGLStack = PlatformTest;

TEST_F(PlatformGLStack, IsReleasedOnceNoContextHasLivedForTheDelayAndSetUpAgain) {
    std::string error;
    auto first = PlatformGLContext::create(1, 1, &error);
    if (!requireCapability(first != nullptr, "OpenGL ES (" + error + ")")) return;
    EXPECT_TRUE(PlatformGLContext::isStackLoaded());
    auto second = PlatformGLContext::create(1, 1, &error);
    EXPECT_EQ(PlatformGLContext::liveContexts(), 2);
    // One of two contexts goes, so the wait that follows must not release anything.
    first.reset();
    advance(PlatformGLContext::kReleaseDelay + 1);
    EXPECT_TRUE(PlatformGLContext::isStackLoaded()) << "a context still lives";
    EXPECT_TRUE(clearsAndReadsBack(*second));

    second.reset();
    EXPECT_EQ(PlatformGLContext::liveContexts(), 0);
    advance(PlatformGLContext::kReleaseDelay - 1);
    EXPECT_TRUE(PlatformGLContext::isStackLoaded()) << "released before the delay";
    // A context made and gone within the delay starts it again.
    PlatformGLContext::create(1, 1, &error).reset();
    advance(2);
    EXPECT_TRUE(PlatformGLContext::isStackLoaded()) << "the later context's delay counts";
    advance(PlatformGLContext::kReleaseDelay);
    EXPECT_FALSE(PlatformGLContext::isStackLoaded());

    auto again = PlatformGLContext::create(1, 1, &error);
    ASSERT_TRUE(again) << error;
    EXPECT_TRUE(PlatformGLContext::isStackLoaded());
    EXPECT_TRUE(clearsAndReadsBack(*again));
}

// The warning is posted as a notification, so this also shows that the stack listens for it by
// itself.
TEST_F(PlatformGLStack, AMemoryWarningReleasesItAtOnceWhenNoContextLives) {
    std::string error;
    auto context = PlatformGLContext::create(1, 1, &error);
    if (!requireCapability(context != nullptr, "OpenGL ES (" + error + ")")) return;
    const auto warn = [] {
        NSNotificationCenter::defaultCenter()->postNotificationName("UIApplicationDidReceiveMemoryWarningNotification",
                                                                    nullptr);
    };
    warn();
    EXPECT_TRUE(PlatformGLContext::isStackLoaded()) << "a context lives";
    // False means that nothing was released, whether because a context lives, as here, or because
    // the stack is already gone, as below.
    EXPECT_FALSE(PlatformGLContext::releaseStackIfUnused());
    context.reset();
    warn();
    EXPECT_FALSE(PlatformGLContext::isStackLoaded());
    EXPECT_FALSE(PlatformGLContext::releaseStackIfUnused()) << "nothing left to release";
    // The release planned when the context went finds nothing to do.
    advance(PlatformGLContext::kReleaseDelay + 1);
    EXPECT_FALSE(PlatformGLContext::isStackLoaded());
    // An early release does not prevent a later context from loading the stack again.
    EXPECT_TRUE(PlatformGLContext::create(2, 2, &error)) << error;
}

}  // namespace
