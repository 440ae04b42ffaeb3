#include <gtest/gtest.h>

#include "Platform/Foundation/NSRunLoop.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCellPreloader.h"

namespace {

class ZUNCommentTableViewCellPreloaderTest : public PlatformTest {
protected:
    // Lets the main run loop go idle n times.
    static void idlePasses(int n) {
        for (int i = 0; i < n; ++i) runUntilIdle();
    }
};

TEST_F(ZUNCommentTableViewCellPreloaderTest, MakesOneCellPerIdlePassAfterAHundredPasses) {
    auto preloader = ZUNCommentTableViewCellPreloader::preloader();
    preloader->want(8);
    ASSERT_EQ(preloader->interval(), 0);
    // Each pump is one idle pass while nothing is made.
    runUntilIdle();
    ASSERT_EQ(preloader->interval(), 1) << "one pump, one idle pass";
    idlePasses(99);
    EXPECT_EQ(preloader->preloadedCount(), 0u);
    while (preloader->preloadedCount() < 8) {
        const auto before = preloader->preloadedCount();
        runUntilIdle();
        ASSERT_GT(preloader->preloadedCount(), before);
    }
    idlePasses(20);
    EXPECT_EQ(preloader->preloadedCount(), 8u);
    auto cell = preloader->fetch();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), ZUNCommentTableViewCellReuseIdentifier);
    EXPECT_EQ(preloader->targetCount(), 7);
    idlePasses(20);
    EXPECT_EQ(preloader->preloadedCount(), 7u) << "a taken cell is not made again";
    preloader->close();
}

TEST_F(ZUNCommentTableViewCellPreloaderTest, FetchesBeforeTheFirstCellLowerTheTarget) {
    auto preloader = ZUNCommentTableViewCellPreloader::preloader();
    EXPECT_FALSE(preloader->fetch());
    EXPECT_EQ(preloader->targetCount(), 0) << "never below 0";
    preloader->want(8);
    idlePasses(10);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(preloader->fetch());
    EXPECT_EQ(preloader->targetCount(), 5);
    idlePasses(150);
    EXPECT_EQ(preloader->preloadedCount(), 5u);
    preloader->close();
}

TEST_F(ZUNCommentTableViewCellPreloaderTest, ASecondWantResetsAndCloseStopsUntilTheNextWant) {
    auto preloader = ZUNCommentTableViewCellPreloader::preloader();
    preloader->want(2);
    auto observer = preloader->runLoopObserver();
    idlePasses(50);
    preloader->want(3);
    EXPECT_EQ(preloader->runLoopObserver(), observer) << "one observer";
    EXPECT_EQ(preloader->interval(), 0);
    // Without the reset the counter would have passed 100 by now.
    idlePasses(99);
    EXPECT_EQ(preloader->preloadedCount(), 0u);
    // (A made cell queues work of its own, so one pump may hold several idle
    // passes from here on.)
    idlePasses(30);
    EXPECT_EQ(preloader->preloadedCount(), 3u);
    preloader->close();
    EXPECT_FALSE(preloader->runLoopObserver());
    EXPECT_TRUE(preloader->fetch()) << "the cells made before are still handed out";
    idlePasses(150);
    EXPECT_EQ(preloader->preloadedCount(), 2u) << "closed: nothing made";
    preloader->want(3);
    idlePasses(130);
    EXPECT_EQ(preloader->preloadedCount(), 3u);
    preloader->close();
}

TEST_F(ZUNCommentTableViewCellPreloaderTest, NoCellsWhileTheLoopRunsInTrackingMode) {
    auto preloader = ZUNCommentTableViewCellPreloader::preloader();
    preloader->want(4);
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [] {
        for (int i = 0; i < 200; ++i) advance(0.01);
    });
    EXPECT_EQ(preloader->interval(), 0);
    EXPECT_EQ(preloader->preloadedCount(), 0u);
    preloader->close();
}

}  // namespace
