/*
 * Exercises the footer that loads further pages of a scroll view, by simulated drags, direct state
 * calls and changes of inset. FooterList installs the footer with a counting handler; a test moves
 * the list, lets it settle on the test clock and compares the footer's state, the number of loads
 * and the content inset. Two quantities run through the tests: the target offset, past which a
 * load starts by itself, and the 60 points the footer reserves in addition to the screen's own
 * inset. State carries over from one step to the next, so steps within a test cannot be reordered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "IntrinsicSizeStandIn.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "PlatformTest.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

using LoadMoreFooter = PlatformTest;

// A screen-sized list (the default 375 × 667 screen) with a footer whose
// handler counts its runs.
struct FooterList {
    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
    int loads = 0;
    // The handler captures this, so the object has to stay where it was built for as long as its
    // scroll view can call back; a copy would leave the handler counting into the first object.
    // The content size is set first, so that the footer is placed below the content right away.
    explicit FooterList(double contentHeight, bool atTop = false) {
        scroll->setContentSize(CGSizeMake(375, contentHeight));
        zun_addInfiniteScrollingHandler(
            *scroll, [this] { ++loads; }, atTop);
    }
    std::shared_ptr<ZUNInfiniteScrollingView> footer() const { return infiniteScrollingView(*scroll); }
    unsigned state() const { return zun_infiniteScrollingState(*scroll); }
    // A finger moving up the screen by `up` points (the content scrolls down).
    void dragUp(double up, double seconds = 0.5) {
        PlatformScrollDragSimulator drag(scroll);
        drag.begin();
        // The finger goes up while the offset grows, hence the minus sign. A negative `up` drags
        // down, back towards the top of the content.
        drag.moveBy(CGVectorMake(0, -up), seconds);
        drag.release();
        // Three seconds let any glide or bounce after the release end, so that callers read a
        // settled offset.
        advance(3);
    }
};

TEST_F(LoadMoreFooter, FiresOnceAScreenAheadOfTheEndThenWaitsForNewContent) {
    FooterList list(3000);
    // Target: content 3000 − one screen 667 − the view 667.
    EXPECT_DOUBLE_EQ(list.footer()->targetOffsetToLoadMore(), 1666);
    EXPECT_EQ(list.footer()->frame(), CGRectMake(0, 3000, 375, 60));

    // 1600 stays short of the target at 1666; the next 100 points bring the offset to about 1700,
    // past it.
    list.dragUp(1600);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Normal);
    EXPECT_EQ(list.loads, 0);
    list.dragUp(100);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Loading);
    EXPECT_EQ(list.loads, 1);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 60);
    EXPECT_TRUE(list.footer()->activityIndicatorView()->isAnimating());

    // Setting the state it has runs nothing again.
    zun_triggerInfiniteScrolling(*list.scroll);
    EXPECT_EQ(list.loads, 1);

    // A page that brings no new height: dragging does not fire again.
    zun_infiniteScrollingSetNormal(*list.scroll);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 60);  // the space of the load stays
    // The offset is already past 1666, so the unchanged content height alone has to hold the load
    // back. Otherwise a page without rows would set off one load after another.
    list.dragUp(50);
    EXPECT_EQ(list.loads, 1);

    // New rows re-arm it and move the footer and the target.
    list.scroll->setContentSize(CGSizeMake(375, 6000));
    EXPECT_EQ(list.footer()->frame().origin.y, 6000);
    EXPECT_DOUBLE_EQ(list.footer()->targetOffsetToLoadMore(), 6000 - 667 - 667);
    // From about 1750 this reaches about 4750, beyond the new target of 4666.
    list.dragUp(3000);
    EXPECT_EQ(list.loads, 2);
}

TEST_F(LoadMoreFooter, WithoutAutomaticFiringOnlyAFlingPastTheWholeFooterLoads) {
    FooterList list(2000);
    // Zero switches automatic loading off; it is not raised to the smallest ratio as a low
    // positive multiplier is.
    setZun_estimatedScreenHeightMutiplierPerBatch(*list.scroll, 0);
    EXPECT_FALSE(list.footer()->isAutomatic());
    // Dragging to the very end only shows the footer (triggered), then it
    // rests at the end: normal again.
    PlatformScrollDragSimulator drag(list.scroll);
    drag.begin();
    // The list can rest no further than 2000 - 667 = 1333, so 1400 points pull it past its end
    // while the finger is still down.
    drag.moveBy(CGVectorMake(0, -1400), 0.5);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Triggered);
    EXPECT_EQ(list.loads, 0);
    drag.release();
    advance(3);
    EXPECT_EQ(list.loads, 0);

    // A fling that carries the whole footer into view loads. (The platform's
    // flings stop at the edge, so the footer's space must be there already:
    // it stays reserved after an earlier load.)
    zun_triggerInfiniteScrolling(*list.scroll);
    zun_infiniteScrollingSetNormal(*list.scroll);
    EXPECT_EQ(list.loads, 1);
    // The reserved 60 points move the last resting offset from 1333 to 2000 + 60 - 667 = 1393,
    // where the whole footer shows. The fling covers the way there from 1000: 100 points under the
    // finger and the rest by its speed.
    list.scroll->setContentOffset(CGPointMake(0, 1000));
    PlatformScrollDragSimulator fling(list.scroll);
    fling.begin();
    fling.moveBy(CGVectorMake(0, -100), 0.05);
    fling.release(CGVectorMake(0, -4000));
    advance(3);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Loading);
    // The direct trigger made the count 1, so the fling adds exactly one.
    EXPECT_EQ(list.loads, 2);
}

TEST_F(LoadMoreFooter, TheMultiplierSetsTheRatioWithAFloor) {
    FooterList list(5000);
    struct Case {
        double multiplier, ratio;
    };
    // The ratio is the multiplier divided by 3, but not less than 0.3: 1.5 gives 0.5, 0.9 gives
    // 0.3, and 0.8 would give 0.27 and is raised. The target lies that share of a screen before
    // the last full screen; for 6 it is 5000 - 1334 - 667 = 2999.
    for (const Case c : {Case{3, 1}, Case{6, 2}, Case{1.5, 0.5}, Case{0.9, 0.3}, Case{0.8, 0.3}}) {
        setZun_estimatedScreenHeightMutiplierPerBatch(*list.scroll, c.multiplier);
        EXPECT_DOUBLE_EQ(list.footer()->automaticLoadMoreScreenRatio(), c.ratio) << c.multiplier;
        EXPECT_DOUBLE_EQ(list.footer()->targetOffsetToLoadMore(), 5000 - 667 * c.ratio - 667) << c.multiplier;
    }
}

TEST_F(LoadMoreFooter, EndAndFailureStatesIgnoreScrollingAndRetryOnceOnATap) {
    FooterList list(3000);
    zun_infiniteScrollingReachEnd(*list.scroll);
    EXPECT_FALSE(list.footer()->noMoreDataIndicatorView()->isHidden());
    // Far enough to pass the target at 1666 and reach the end of the content, which would start a
    // load in the normal state.
    list.dragUp(2500);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::NoMoreData);
    EXPECT_EQ(list.loads, 0);

    // The failure replaces the end state without passing through normal, and the indicator of the
    // end has to make way for that of the failure.
    zun_infiniteScrollingFailWithText(*list.scroll, std::string("服务器开小差了"));
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Failed);
    EXPECT_EQ(list.footer()->failureLabel()->text(), "服务器开小差了");
    EXPECT_FALSE(list.footer()->failureIndicatorView()->isHidden());
    EXPECT_TRUE(list.footer()->noMoreDataIndicatorView()->isHidden());
    list.dragUp(-300);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Failed);

    // Anywhere on the failed footer is the retry button.
    auto footer = list.footer();
    EXPECT_EQ(footer->hitTest(CGPointMake(5, 5), nullptr), footer->failureButton());
    footer->failureButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // A tap does not load at once: the footer takes no touches for 0.4 seconds and then starts, so
    // a quick second tap cannot ask for another load. The checks at 0.39 and 0.41 seconds bracket
    // that delay.
    EXPECT_FALSE(footer->isUserInteractionEnabled());
    advance(0.39);
    EXPECT_EQ(list.loads, 0);
    advance(0.02);
    EXPECT_EQ(list.state(), ZUNInfiniteScrollingView::Loading);
    EXPECT_TRUE(footer->isUserInteractionEnabled());
    EXPECT_EQ(list.loads, 1);
    advance(1);
    EXPECT_EQ(list.loads, 1);
}

// The footer lays its parts out by hand where constraints would put them: the
// spinner and each group centred, a group's views in a row 10 points apart at
// their intrinsic widths, pinned to the group's top and bottom. The
// reference is that layout by the engine, over stand-ins of the same
// intrinsic sizes; widths and failure texts that put edges off the pixels.
TEST_F(LoadMoreFooter, PartsLieWhereTheirConstraintsWouldPutThem) {
    struct Case {
        CGFloat width;
        const char* failure;
    };
    for (const Case c : {Case{375, ""}, Case{375, "服务器开小差了"}, Case{320, "网络不给力，请稍候"}, Case{414, "a"},
                         Case{333.3, "最遥远的距离，就是没有网络"}}) {
        SCOPED_TRACE(c.failure);
        auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, c.width, 667));
        scroll->setContentSize(CGSizeMake(c.width, 3000));
        zun_addInfiniteScrollingHandler(*scroll, [] {});
        const auto footer = infiniteScrollingView(*scroll);
        footer->layoutIfNeeded();
        // The text arrives after the first layout pass, so the footer has to lay the failure group
        // out again for its new width.
        zun_infiniteScrollingFailWithText(*scroll, std::string(c.failure));
        scroll->layoutIfNeeded();

        // Has the footer's own width and height, so that both centres fall on the same point and a
        // differing frame can be put down to how the parts are placed.
        auto reference = std::make_shared<UIView>(CGRectMake(0, 0, footer->bounds().size.width, 60));
        const auto spinner = IntrinsicSizeStandIn::standInFor(*footer->activityIndicatorView());
        reference->addSubview(spinner);
        ConstraintBuilder::make(spinner, [&](ConstraintMaker& make) { make.center().equalTo(reference); });
        std::vector<std::pair<std::shared_ptr<UIView>, std::shared_ptr<UIView>>> pairs{
            {footer->activityIndicatorView(), spinner}};
        for (const auto& group : {footer->noMoreDataIndicatorView(), footer->failureIndicatorView()}) {
            auto row = std::make_shared<UIView>(CGRectZero);
            reference->addSubview(row);
            ConstraintBuilder::make(row, [&](ConstraintMaker& make) { make.center().equalTo(reference); });
            pairs.emplace_back(group, row);
            // Null for the first view, which is pinned to the row's leading edge; each later view
            // follows 10 points after the one before it.
            std::shared_ptr<UIView> previous;
            for (const auto& view : group->subviews()) {
                const auto standIn = IntrinsicSizeStandIn::standInFor(*view);
                row->addSubview(standIn);
                ConstraintBuilder::make(standIn, [&](ConstraintMaker& make) {
                    if (previous)
                        make.leading().equalTo(ViewAttribute::trailing(previous)).offset(10);
                    else
                        make.leading().equalTo(row);
                    make.top().bottom().equalTo(row);
                });
                pairs.emplace_back(view, standIn);
                previous = standIn;
            }
            // Pinning the last view's trailing edge is what gives the row its width: views of 20
            // and 100 points make it 20 + 10 + 100 = 130. This needs a group with at least one
            // subview, or previous would still be null.
            ConstraintBuilder::make(previous, [&](ConstraintMaker& make) { make.trailing().equalTo(row); });
        }
        reference->layoutIfNeeded();
        // The comparison is exact, so the layout by hand must also place edges on pixels in the
        // same way as the engine.
        for (const auto& [view, expected] : pairs) EXPECT_EQ(view->frame(), expected->frame());
    }
}

TEST_F(LoadMoreFooter, FailureTextFollowsReachabilityAtTheMoment) {
    FooterList list(3000);
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    struct Case {
        PlatformReachabilityStatus status;
        const char* text;
    };
    for (const Case c : {Case{PlatformReachabilityStatusNotReachable, "最遥远的距离，就是没有网络"},
                         Case{PlatformReachabilityStatusReachableViaWiFi, "网络不给力，请稍候"},
                         Case{PlatformReachabilityStatusReachableViaWWAN, "网络不给力，请稍候"}}) {
        PlatformReachability::setStatus(c.status);
        // Lets the manager take in the new status before the footer picks its text by it.
        runUntilIdle();
        zun_infiniteScrollingSetNormal(*list.scroll);
        // nullopt asks for the footer's own wording, chosen by the status at the time of the call;
        // both reachable kinds share one text. Going through normal first makes every round a new
        // failure.
        zun_infiniteScrollingFailWithText(*list.scroll, std::nullopt);
        EXPECT_EQ(list.footer()->failureLabel()->text(), c.text);
    }
}

TEST_F(LoadMoreFooter, DisablingGivesTheSpaceBackAndEnablingShowsTheStateAgain) {
    FooterList list(3000);
    zun_infiniteScrollingReachEnd(*list.scroll);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 60);
    setZun_infiniteScrollingEnabled(*list.scroll, false);
    EXPECT_TRUE(list.footer()->isHidden());
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 0);
    zun_triggerInfiniteScrolling(*list.scroll);  // a look without an action
    EXPECT_EQ(list.loads, 0);
    // The state can still change while the footer is disabled. The trigger before this left a
    // different state, so what shows after enabling must come from this latest call.
    zun_infiniteScrollingReachEnd(*list.scroll);
    setZun_infiniteScrollingEnabled(*list.scroll, true);
    EXPECT_FALSE(list.footer()->isHidden());
    EXPECT_FALSE(list.footer()->noMoreDataIndicatorView()->isHidden());
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 60);
}

TEST_F(LoadMoreFooter, HiddenFooterLoadsSilentlyButStillShowsFailures) {
    FooterList list(3000);
    // The setter takes a number but it works as a flag: 0.5 reads back as 1.
    setZun_hideInfiniteScrollingView(*list.scroll, 0.5);
    EXPECT_EQ(zun_hideInfiniteScrollingView(*list.scroll), 1);
    zun_triggerInfiniteScrolling(*list.scroll);
    EXPECT_EQ(list.loads, 1);
    EXPECT_FALSE(list.footer()->activityIndicatorView()->isAnimating());
    // A footer that shows nothing must not leave a blank gap either, so neither the load nor the
    // end state reserves space.
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 0);
    zun_infiniteScrollingReachEnd(*list.scroll);
    EXPECT_TRUE(list.footer()->noMoreDataIndicatorView()->isHidden());
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 0);
    zun_infiniteScrollingFailWithText(*list.scroll, std::string("x"));
    EXPECT_FALSE(list.footer()->failureIndicatorView()->isHidden());
    // Retrying needs a tap on the footer, so a failure is shown and gets its 60 points in spite of
    // the hiding.
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().bottom, 60);
}

TEST_F(LoadMoreFooter, OutsideInsetChangesBecomeTheBaseUnderTheFooterShare) {
    FooterList list(3000);
    zun_infiniteScrollingReachEnd(*list.scroll);
    // A screen sets its insets without knowing the footer's share.
    list.scroll->setContentInset(UIEdgeInsetsMake(64, 0, 49, 0));
    // The 49 from the screen and the footer's 60 make 109, while the original inset keeps
    // reporting 49, so the screen can read back what it set.
    EXPECT_EQ(list.scroll->contentInset(), UIEdgeInsetsMake(64, 0, 109, 0));
    EXPECT_EQ(zun_infiniteScrollingOriginalContentInset(*list.scroll), UIEdgeInsetsMake(64, 0, 49, 0));
    zun_infiniteScrollingSetNormal(*list.scroll);
    // Going to normal and back to the end must not add the share again, which would give 169.
    zun_infiniteScrollingReachEnd(*list.scroll);
    EXPECT_EQ(list.scroll->contentInset(), UIEdgeInsetsMake(64, 0, 109, 0));
}

TEST_F(LoadMoreFooter, OriginalInsetNeverInstallsAFooter) {
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
    scroll->setContentInset(UIEdgeInsetsMake(10, 0, 20, 0));
    EXPECT_EQ(zun_infiniteScrollingOriginalContentInset(*scroll), UIEdgeInsetsMake(10, 0, 20, 0));
    // Asking for the inset is a plain read and must not create the footer as a side effect.
    EXPECT_TRUE(scroll->subviews().empty());
}

TEST_F(LoadMoreFooter, AtTheTopItFiresAheadOfTheFirstRowAndGivesTheSpaceBackWhenNormal) {
    FooterList list(5000, true);
    list.scroll->setContentOffset(CGPointMake(0, 2000));
    list.scroll->setContentSize(CGSizeMake(375, 5001));  // re-placed at the next size change
    EXPECT_EQ(list.footer()->frame(), CGRectMake(0, -60, 375, 60));
    // At the top the target lies one screen below the start of the content, and a load starts when
    // the offset falls below it. The drag that follows goes from 2000 to about 600, which is under
    // 667.
    EXPECT_DOUBLE_EQ(list.footer()->targetOffsetToLoadMore(), 667);
    list.dragUp(-1400);
    EXPECT_EQ(list.loads, 1);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 60);
    zun_infiniteScrollingSetNormal(*list.scroll);
    // A footer at the bottom would keep its 60 points after a load; this one returns them.
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 0);
}

// The refresh header moves the top inset while the footer reserves space at
// the bottom: the bottom must not grow with each refresh.
TEST_F(LoadMoreFooter, RefreshingDoesNotCountTheFooterSpaceTwice) {
    FooterList list(3000);
    int refreshes = 0;
    zun_addPullToRefreshHandler(*list.scroll, [&] { ++refreshes; });
    // The screen's 49 goes in before the end state, so the bottom inset is 49 + 60 = 109 from the
    // first round on.
    list.scroll->setContentInset(UIEdgeInsetsMake(0, 0, 49, 0));
    zun_infiniteScrollingReachEnd(*list.scroll);
    // Several rounds make a slow growth visible: if a refresh took 109 for the screen's own inset,
    // the bottom would go on to 169, then 229.
    for (int i = 0; i < 3; ++i) {
        PlatformScrollDragSimulator drag(list.scroll);
        drag.begin();
        drag.moveBy(CGVectorMake(0, 160), 0.3);
        drag.release();
        advance(1);
        EXPECT_EQ(refreshes, i + 1);
        // The header holds 66 points at the top while it refreshes; the bottom has to stay as it
        // was.
        EXPECT_EQ(list.scroll->contentInset(), UIEdgeInsetsMake(66, 0, 109, 0));
        zun_stopRefreshing(*list.scroll);
        advance(1);
        EXPECT_EQ(list.scroll->contentInset(), UIEdgeInsetsMake(0, 0, 109, 0));
    }
    EXPECT_EQ(zun_infiniteScrollingOriginalContentInset(*list.scroll), UIEdgeInsetsMake(0, 0, 49, 0));
}

}  // namespace
