#include <gtest/gtest.h>

#include <vector>

#include "../../../Support/PlatformTest.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// Items are plain views tagged with their index; counts views it made.
struct TaggedItems : SwipeViewDataSource, SwipeViewDelegate {
    explicit TaggedItems(long count) : count(count) {}
    long numberOfItemsInSwipeView(SwipeView&) override { return count; }
    std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView&, long index,
                                                        std::shared_ptr<UIView> reusing) override {
        if (!reusing) {
            reusing = std::make_shared<UIView>();
            ++made;
        }
        reusing->setTag(index);
        return reusing;
    }
    void swipeViewCurrentItemIndexDidChange(SwipeView& view) override { changes.push_back(view.currentItemIndex()); }
    void swipeViewDidEndDecelerating(SwipeView&) override { ++endedDecelerating; }
    long count;
    int made = 0;
    std::vector<long> changes;
    int endedDecelerating = 0;
};

class PagingSwipeViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<ZUNPagingSwipeView> makeView(long items, double interval, bool onScreen = true) {
        data = std::make_shared<TaggedItems>(items);
        auto view = std::make_shared<ZUNPagingSwipeView>(CGRectMake(0, 0, 320, 160));
        view->setDelegate(data);
        view->setDataSource(data);
        view->setPagingAutoscroll(interval);
        if (onScreen) window->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TaggedItems> data;
};

TEST_F(PagingSwipeViewTest, PagesOneItemAtATimeAndWrapsAround) {
    auto view = makeView(3, 0);
    EXPECT_TRUE(view->isPagingEnabled());
    EXPECT_TRUE(view->isWrapEnabled());
    EXPECT_TRUE(view->scrollView()->isPagingEnabled());
    ASSERT_EQ(view->visibleItemViews().size(), 1u);
    EXPECT_EQ(view->visibleItemViews()[0]->tag(), 0);

    for (long expected : {1L, 2L, 0L, 1L}) {
        view->scrollByNumberOfItems(1, 0);
        EXPECT_EQ(view->currentItemIndex(), expected);
        ASSERT_EQ(view->visibleItemViews().size(), 1u);
        EXPECT_EQ(view->visibleItemViews()[0]->tag(), expected);
    }
    view->scrollByNumberOfItems(-2, 0);
    EXPECT_EQ(view->currentItemIndex(), 2);
    EXPECT_EQ(data->changes, (std::vector<long>{1, 2, 0, 1, 2}));
    // Views that leave the screen are reused.
    EXPECT_LE(data->made, 2);

    // Without wrapping the row ends.
    view->setWrapEnabled(false);
    view->scrollByNumberOfItems(5, 0);
    EXPECT_EQ(view->currentItemIndex(), 2);
    view->scrollToItemAtIndex(0, 0);
    EXPECT_EQ(view->currentItemIndex(), 0);
    view->scrollByNumberOfItems(-1, 0);
    EXPECT_EQ(view->currentItemIndex(), 0);
}

TEST_F(PagingSwipeViewTest, AutomaticPagingNeedsAnIntervalOfATenthOfASecondAndAWindow) {
    const struct {
        double interval;
        bool timer;
    } cases[] = {{0, false}, {0.05, false}, {0.0999, false}, {0.1, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        auto view = makeView(3, c.interval);
        EXPECT_TRUE(view->displaying());
        EXPECT_EQ(view->pagingAutoscrollTimer() != nullptr, c.timer);
        view->removeFromSuperview();
    }
    // Off screen: no timer until the view enters a window.
    auto view = makeView(3, 3, false);
    EXPECT_FALSE(view->displaying());
    EXPECT_EQ(view->pagingAutoscrollTimer(), nullptr);
    window->addSubview(view);
    EXPECT_NE(view->pagingAutoscrollTimer(), nullptr);
    // A running timer keeps going with its old interval; 0 stops it.
    auto timer = view->pagingAutoscrollTimer();
    view->setPagingAutoscroll(5);
    EXPECT_EQ(view->pagingAutoscrollTimer(), timer);
    view->setPagingAutoscroll(0);
    EXPECT_EQ(view->pagingAutoscrollTimer(), nullptr);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(PagingSwipeViewTest, EachStepScrollsIgnoringTouchesThenReportsLikeAHandSwipe) {
    auto view = makeView(3, 3);
    advance(2.9);
    EXPECT_EQ(view->currentItemIndex(), 0);
    advance(0.1);
    EXPECT_EQ(view->currentItemIndex(), 1);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(data->endedDecelerating, 0);
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(view->isUserInteractionEnabled());
    EXPECT_EQ(data->endedDecelerating, 1);

    // After the last item comes the first.
    advance(3);
    advance(3);
    runUntilIdle();
    EXPECT_EQ(view->currentItemIndex(), 0);
    EXPECT_EQ(data->changes, (std::vector<long>{1, 2, 0}));
}

TEST_F(PagingSwipeViewTest, ADragPausesPagingUntilOneIntervalAfterItEnds) {
    auto view = makeView(3, 3);
    advance(2);
    PlatformScrollDragSimulator drag(view->scrollView());
    drag.begin();
    drag.moveBy(CGVectorMake(-20, 0), 0.1);
    EXPECT_EQ(view->pagingAutoscrollTimer(), nullptr);
    advance(10);
    EXPECT_EQ(view->currentItemIndex(), 0);
    drag.moveBy(CGVectorMake(20, 0), 0.1);
    drag.release();
    EXPECT_NE(view->pagingAutoscrollTimer(), nullptr);
    advance(2.9);
    runUntilIdle();
    EXPECT_EQ(view->currentItemIndex(), 0);
    advance(0.2);
    EXPECT_EQ(view->currentItemIndex(), 1);
}

TEST_F(PagingSwipeViewTest, LeavingTheWindowEndsTheTimerAndFreesTheView) {
    std::weak_ptr<ZUNPagingSwipeView> weak;
    {
        auto view = makeView(3, 3);
        weak = view;
        view->removeFromSuperview();
        EXPECT_FALSE(view->displaying());
        EXPECT_EQ(view->pagingAutoscrollTimer(), nullptr);
    }
    advance(10);
    EXPECT_TRUE(weak.expired());
}

TEST_F(PagingSwipeViewTest, PageControlDrawsOtherPagesAsHollowRings) {
    auto pages = std::make_shared<ZUNPageControl>(CGRectMake(0, 0, 100, 37));
    window->addSubview(pages);
    pages->setNumberOfPages(3);
    auto isRing = [&](std::size_t i) {
        const auto& dot = pages->subviews()[i];
        return dot->backgroundColor() && *dot->backgroundColor() == *UIColor::clearColor() &&
               dot->layer()->borderWidth() == 1;
    };
    pages->setCurrentPage(1);
    EXPECT_TRUE(isRing(0));
    EXPECT_FALSE(isRing(1));
    EXPECT_TRUE(isRing(2));
    EXPECT_EQ(pages->subviews()[1]->backgroundColor(), pages->currentPageIndicatorTintColor());
    ASSERT_TRUE(pages->subviews()[0]->layer()->borderColor());
    EXPECT_EQ(*pages->subviews()[0]->layer()->borderColor(), CGColorMake(1, 1, 1, 0.3));

    // The old current dot becomes a ring; the new one is filled by the control, its ring left as it was.
    pages->setCurrentPage(2);
    EXPECT_TRUE(isRing(1));
    EXPECT_EQ(pages->subviews()[2]->backgroundColor(), pages->currentPageIndicatorTintColor());
    EXPECT_EQ(pages->subviews()[2]->layer()->borderWidth(), 1);
}

}  // namespace
