/*
 * Puts a 320 by 480 scroll view through offset changes, animations and simulated drags, then
 * checks where the content rests and which delegate calls were made on the way. A test builds a
 * ScrollFixture, acts on its view and reads the offset, the recorded log, or both. Motion that
 * outlasts a call, such as an animated offset, a deceleration or a bounce, moves on when the test
 * calls advance(), so checks placed before and after that call see different stages of the same
 * scroll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIScrollView.h"
#include "PlatformTest.h"

namespace {

using ScrollViews = PlatformTest;

// Records delegate calls as "name" or "name mode" (the run loop's mode).
struct RecordingScrollDelegate : UIScrollViewDelegate {
    std::vector<std::string> log;
    // Gets one entry per scroll call, unlike the log, so a single scroll reported in the wrong run
    // loop mode shows up.
    std::vector<std::string> scrollModes;
    // The resting point as the view worked it out, before any override.
    CGPoint proposedTarget{};
    // Stays in force for later drags too, until a test resets it.
    std::optional<CGPoint> overrideTarget;
    void scrollViewDidScroll(UIScrollView&) override {
        // A run of scroll calls becomes one entry. The number of steps in an animation therefore
        // doesn't matter to the expected logs, while a scroll after some other call still gets an
        // entry of its own.
        if (log.empty() || log.back() != "scroll") log.push_back("scroll");
        scrollModes.push_back(NSRunLoop::mainRunLoop()->currentMode());
    }
    void scrollViewWillBeginDragging(UIScrollView& s) override {
        // The suffix captures the view's state during the call, so comparing the log also checks
        // that tracking was already on when the delegate heard of the drag.
        log.push_back(std::string("willBeginDragging") + (s.isTracking() ? " tracking" : ""));
    }
    void scrollViewWillEndDragging(UIScrollView&, CGPoint, CGPoint* target) override {
        log.push_back("willEndDragging");
        // Copied before the override is written through the same pointer; the other way round,
        // proposedTarget would hold the override.
        proposedTarget = *target;
        if (overrideTarget) *target = *overrideTarget;
    }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        log.push_back(std::string("didEndDragging ") + (decelerate ? "true" : "false"));
    }
    void scrollViewWillBeginDecelerating(UIScrollView& s) override {
        log.push_back(std::string("willBeginDecelerating") + (s.isDecelerating() ? " decelerating" : ""));
    }
    void scrollViewDidEndDecelerating(UIScrollView& s) override {
        // The expected logs have the suffix at the beginning of a deceleration and not here: the
        // flag must be down before this call is made.
        log.push_back(std::string("didEndDecelerating") + (s.isDecelerating() ? " decelerating" : ""));
    }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { log.push_back("didEndScrollingAnimation"); }
};

// The content is as wide as the view and 2000 points high, so without insets the offset runs from
// 0 to 2000 - 480 = 1520 vertically and has no room horizontally.
struct ScrollFixture {
    std::shared_ptr<UIScrollView> view = std::make_shared<UIScrollView>(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<RecordingScrollDelegate> delegate = std::make_shared<RecordingScrollDelegate>();
    ScrollFixture() {
        view->setContentSize(CGSizeMake(320, 2000));
        // Attached after the content size is set, so nothing the sizing might report gets into the
        // log.
        view->setDelegate(delegate);
    }
};

TEST_F(ScrollViews, OffsetIsTheBoundsOriginAndIsObservable) {
    ScrollFixture f;
    std::vector<CGPoint> seen;
    f.view->addObserver("contentOffset", NSKeyValueObservingOptionNew,
                        [&](const PlatformObservedChange& c) { seen.push_back(*c.newAs<CGPoint>()); });
    f.view->setContentOffset(CGPointMake(0, 120));
    EXPECT_EQ(f.view->bounds().origin, CGPointMake(0, 120));
    // One assignment must give exactly one notification, carrying the new value.
    EXPECT_EQ(seen, (std::vector<CGPoint>{CGPointMake(0, 120)}));
    EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"scroll"}));
    f.view->setContentInset(UIEdgeInsetsMake(64, 0, 49, 0));
    // Insets widen the range at both ends: the top one lets the offset go down to -64, the bottom
    // one raises the maximum from 1520 to 1569.
    EXPECT_EQ(f.view->minimumContentOffset(), CGPointMake(0, -64));
    EXPECT_EQ(f.view->maximumContentOffset(), CGPointMake(0, 2000 + 49 - 480));
}

TEST_F(ScrollViews, FlashingTheIndicatorsLeavesTheOffsetAndTellsNoDelegate) {
    ScrollFixture f;
    f.view->setContentOffset(CGPointMake(0, 40));
    // Drops the "scroll" of the offset just set, so the empty log at the end speaks for the
    // flashing alone.
    f.delegate->log.clear();
    f.view->flashScrollIndicators();
    f.view->flashScrollIndicators();
    EXPECT_EQ(f.view->platformScrollIndicatorFlashCount(), 2u);
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 40));
    EXPECT_TRUE(f.delegate->log.empty());
}

TEST_F(ScrollViews, AnimatedOffsetRunsOnTheClock) {
    ScrollFixture f;
    f.view->setContentOffset(CGPointMake(0, 300), true);
    // The animated call returns before the content has moved.
    EXPECT_EQ(f.view->contentOffset(), CGPointZero);
    advance(0.15);
    const double mid = f.view->contentOffset().y;
    EXPECT_GT(mid, 150);  // ease-out: past half way at half time
    EXPECT_LT(mid, 300);
    // Now 0.35 s in, past the end of the animation. The offset must equal the target exactly, not
    // just come close to it.
    advance(0.2);
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 300));
    EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"scroll", "didEndScrollingAnimation"}));
}

TEST_F(ScrollViews, ScrollRectToVisibleMovesTheLeastNeeded) {
    ScrollFixture f;
    f.view->scrollRectToVisible(CGRectMake(0, 900, 10, 100), false);
    // The rect ends at 1000, below the visible part, so its bottom edge is brought to the view's
    // bottom edge: 1000 - 480 = 520.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 1000 - 480));
    f.view->scrollRectToVisible(CGRectMake(0, 600, 10, 100), false);  // already visible
    // Offset 520 shows 520 to 1000, which holds 600 to 700, so nothing moves.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 520));
    f.view->scrollRectToVisible(CGRectMake(0, 100, 10, 100), false);
    // This rect lies above the visible part, so its top edge is aligned instead.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 100));

    // Under a 20-point top inset (a floating label, a bar) and above a
    // 30-point bottom one, the rect lands in the part between them.
    f.view->setContentInset(UIEdgeInsetsMake(20, 0, 30, 0));
    f.view->setContentOffset(CGPointZero);
    f.view->scrollRectToVisible(CGRectMake(0, 8, 10, 20), false);
    // At offset 0 the uncovered part starts at 20, but the rect starts at 8; the offset has to
    // become 8 - 20 = -12.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, -12)) << "the first line below the top inset";
    f.view->scrollRectToVisible(CGRectMake(0, 900, 10, 100), false);
    // The bottom inset covers 30 points, so the rect's end at 1000 must sit 450 points down the
    // view: offset 550.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 1000 - 480 + 30));
    f.view->scrollRectToVisible(CGRectMake(0, 0, 10, 10), false);
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, -20));
}

TEST_F(ScrollViews, DragSequenceCallsTheDelegateInOrderInTrackingMode) {
    ScrollFixture f;
    PlatformScrollDragSimulator drag(f.view);
    bool defaultTimerFired = false;
    // Due after 0.05 s, which falls within the 0.1 s move below, so only the run loop's mode can
    // hold it back.
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.05, false, [&](NSTimer&) { defaultTimerFired = true; });
    drag.begin();
    drag.moveBy(CGVectorMake(0, -200), 0.1);
    // Finger and offset have opposite signs: moving up by 200 raises the offset by 200.
    EXPECT_NEAR(f.view->contentOffset().y, 200, 1e-9);
    EXPECT_TRUE(f.view->isDragging());
    EXPECT_FALSE(defaultTimerFired);  // default-mode work waits while the finger is down
    // The velocity is in points per second, so -1000 is the 1 pt/ms of the calculation below. It
    // adds about 499.5 points to the 200 already dragged; the result, near 699.5, is well inside
    // the range and no edge interferes.
    drag.release(CGVectorMake(0, -1000));
    EXPECT_FALSE(f.view->isTracking());
    EXPECT_FALSE(f.view->isDragging());
    EXPECT_TRUE(f.view->isDecelerating());
    // Free deceleration: 1 pt/ms at 0.998 per ms rests 1 / -ln(0.998) pt further.
    EXPECT_NEAR(f.delegate->proposedTarget.y, 200 + 1 / -std::log(0.998), 1e-6);
    // Checked before time moves on, so it covers the scrolls made up to the release and not those
    // of the deceleration.
    for (const auto& mode : f.delegate->scrollModes) EXPECT_EQ(mode, UITrackingRunLoopMode);
    advance(5);
    EXPECT_TRUE(defaultTimerFired);
    EXPECT_FALSE(f.view->isDecelerating());
    EXPECT_NEAR(f.view->contentOffset().y, f.delegate->proposedTarget.y, 1e-9);
    // The second "scroll" is the deceleration's; it has its own entry because other calls came in
    // between.
    EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"willBeginDragging tracking", "scroll", "willEndDragging",
                                                         "didEndDragging true", "willBeginDecelerating decelerating",
                                                         "scroll", "didEndDecelerating"}));
}

TEST_F(ScrollViews, ReleaseWithoutVelocityDoesNotDecelerate) {
    ScrollFixture f;
    PlatformScrollDragSimulator::drag(f.view, {CGVectorMake(0, -50)}, 0.1);
    EXPECT_NEAR(f.view->contentOffset().y, 50, 1e-9);
    // The false tells the delegate that no deceleration follows, and indeed neither of the
    // decelerating calls is made.
    EXPECT_EQ(f.delegate->log, (std::vector<std::string>{"willBeginDragging tracking", "scroll", "willEndDragging",
                                                         "didEndDragging false"}));
}

TEST_F(ScrollViews, PullPastTheTopRubberBandsAndBouncesBack) {
    ScrollFixture f;
    PlatformScrollDragSimulator drag(f.view);
    drag.begin();
    drag.moveBy(CGVectorMake(0, 100), 0.1);
    EXPECT_NEAR(f.view->contentOffset().y, -50, 1e-9);  // half the finger's way past the edge
    drag.moveBy(CGVectorMake(0, -150), 0.1);
    // The first 100 points of the way up undo the stretch, the other 50 scroll the content.
    EXPECT_NEAR(f.view->contentOffset().y, 50, 1e-9);  // back inside at full speed
    // Brings the finger 100 points below its start again, so the release happens with the content
    // stretched past the top.
    drag.moveBy(CGVectorMake(0, 150), 0.1);
    drag.release();
    EXPECT_EQ(f.delegate->proposedTarget, CGPointZero);
    advance(1);
    EXPECT_EQ(f.view->contentOffset(), CGPointZero);
    // Even without release velocity, the way back to the edge counts as a deceleration.
    EXPECT_EQ(f.delegate->log.back(), "didEndDecelerating");
}

TEST_F(ScrollViews, BounceBackRestsAtTheEdgeOfTheInsetInForce) {
    // A refresh header makes room for itself while the content bounces back:
    // the content comes to rest at the new edge, not the one of the release.
    ScrollFixture f;
    bool grown = false;
    f.view->addObserver("contentOffset", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange&) {
        if (!grown && !f.view->isDragging() && f.view->isDecelerating()) {
            // Set before the inset changes, so a notification caused by that change can't enter
            // this branch again.
            grown = true;
            f.view->setContentInset(UIEdgeInsetsMake(66, 0, 0, 0));
        }
    });
    PlatformScrollDragSimulator drag(f.view);
    drag.begin();
    drag.moveBy(CGVectorMake(0, 140), 0.1);
    // The release point, -70, lies beyond the coming edge at -66, so there is still a way to
    // bounce back after the inset has grown.
    EXPECT_NEAR(f.view->contentOffset().y, -70, 1e-9);
    drag.release();
    advance(1);
    EXPECT_TRUE(grown);
    EXPECT_NEAR(f.view->contentOffset().y, -66, 1e-9);
}

TEST_F(ScrollViews, WithoutBouncesAndFastFlingsStopAtTheEdges) {
    ScrollFixture f;
    f.view->setBounces(false);
    PlatformScrollDragSimulator::drag(f.view, {CGVectorMake(0, 100)}, 0.1);
    // With bounces off there is no stretch: the same pull that gave -50 in the rubber band test
    // leaves the offset at 0.
    EXPECT_EQ(f.view->contentOffset(), CGPointZero);
    f.view->setBounces(true);
    PlatformScrollDragSimulator::drag(f.view, {CGVectorMake(0, -100)}, 0.1, CGVectorMake(0, -20000));
    // 20 pt/ms would carry the content about 9990 points, far beyond the end. The delegate is
    // already offered the limited target, not the free one.
    EXPECT_EQ(f.delegate->proposedTarget, CGPointMake(0, 1520));
    advance(10);
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 1520));
}

TEST_F(ScrollViews, PagingAndDelegateTargetsDecideWhereItRests) {
    ScrollFixture f;
    // Makes a page 500 points high and the greatest offset 1500, a whole number of pages.
    f.view->setFrame(CGRectMake(0, 0, 320, 500));
    f.view->setPagingEnabled(true);
    PlatformScrollDragSimulator::drag(f.view, {CGVectorMake(0, -100)}, 0.1, CGVectorMake(0, -10));
    advance(1);
    // At 10 points per second the content would coast only about 5 points beyond 100. Paging still
    // takes it on to the next page in the direction of the fling, not back to the nearer page at
    // 0.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 500));
    f.view->setPagingEnabled(false);
    f.delegate->overrideTarget = CGPointMake(0, 777);
    PlatformScrollDragSimulator::drag(f.view, {CGVectorMake(0, -10)}, 0.1, CGVectorMake(0, -300));
    advance(5);
    // From 510 the fling alone would rest near 660, so 777 can only come from the delegate.
    EXPECT_EQ(f.view->contentOffset(), CGPointMake(0, 777));
}

TEST_F(ScrollViews, ScrollDisabledIgnoresDrags) {
    ScrollFixture f;
    f.view->setScrollEnabled(false);
    PlatformScrollDragSimulator::drag(f.view, {CGVectorMake(0, -100)}, 0.1, CGVectorMake(0, -500));
    EXPECT_EQ(f.view->contentOffset(), CGPointZero);
    // The drag isn't even announced: there is no willBeginDragging.
    EXPECT_TRUE(f.delegate->log.empty());
}

}  // namespace
