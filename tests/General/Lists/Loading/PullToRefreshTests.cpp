#include <gtest/gtest.h>

#include <memory>

#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Lists/Loading/ZUNPullToRefreshGIFProgressView.h"
#include "General/Lists/Loading/ZUNPullToRefreshImageProgressView.h"
#include "General/Lists/Loading/ZUNRingLoadingView.h"
#include "General/Media/DQGIFImageView.h"
#include "General/Media/ZUNImageProgressView.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/ImageIO/CGImageSource.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScrollView.h"
#include "PlatformTest.h"
#include "Support/Indicators/CircularProgressView.h"

namespace {

using PullToRefresh = PlatformTest;

struct RefreshList {
    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
    int refreshes = 0;
    std::unique_ptr<PlatformScrollDragSimulator> finger;
    explicit RefreshList(int style = ZUNPullToRefreshStyleGIF) {
        scroll->setContentSize(CGSizeMake(375, 2000));
        zun_addPullToRefreshHandler(
            *scroll, [this] { ++refreshes; }, style);
    }
    unsigned state() const { return pullToRefreshView(*scroll)->state(); }
    void down() {
        finger = std::make_unique<PlatformScrollDragSimulator>(scroll);
        finger->begin();
    }
    // Moves the finger so that the content is pulled `pull` points below its
    // resting offset (past the edge a move counts half).
    void pullTo(double pull) {
        const double rest = scroll->minimumContentOffset().y;
        const double now = rest - scroll->contentOffset().y;
        finger->moveBy(CGVectorMake(0, 2 * (pull - now)), 0.05);
    }
    void up() {
        finger->release();
        finger.reset();
        advance(1);
    }
};

TEST_F(PullToRefresh, InstallingKeepsAHeaderOfAnotherStyleAndStylesOutsideInstallNothing) {
    RefreshList list;
    int other = 0;
    zun_addPullToRefreshHandler(
        *list.scroll, [&] { ++other; }, ZUNPullToRefreshStyleImageProgress);
    EXPECT_EQ(pullToRefreshStyle(*list.scroll), ZUNPullToRefreshStyleGIF);
    pullToRefreshView(*list.scroll)->pullToRefreshActionHandler()();
    EXPECT_EQ(list.refreshes, 1);
    EXPECT_EQ(other, 0);
    auto header = pullToRefreshView(*list.scroll);
    zun_addPullToRefreshHandler(*list.scroll, [&] { ++other; });
    EXPECT_EQ(pullToRefreshView(*list.scroll), header);
    header->pullToRefreshActionHandler()();
    EXPECT_EQ(other, 1);

    for (int style : {0, 3}) {
        auto bare = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
        zun_addPullToRefreshHandler(
            *bare, [] {}, style);
        EXPECT_EQ(pullToRefreshStyle(*bare), ZUNPullToRefreshStyleNone);
        EXPECT_FALSE(zun_pullToRefreshEnabled(*bare));
        EXPECT_EQ(pullToRefreshView(*bare), nullptr);
        zun_stopRefreshing(*bare);
    }
}

TEST_F(PullToRefresh, GIFHeaderTriggersStrictlyPast66AndCancelsWhenPulledBack) {
    RefreshList list;
    EXPECT_EQ(pullToRefreshView(*list.scroll)->frame(), CGRectMake(0, -66, 375, 66));
    list.down();
    list.pullTo(66);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    list.pullTo(66.5);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Triggered);
    list.pullTo(60);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    list.pullTo(70);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Triggered);
    EXPECT_EQ(list.refreshes, 0);
    list.up();
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Refreshing);
    EXPECT_EQ(list.refreshes, 1);
    // The content rests 66 points lower while refreshing.
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 66);
    EXPECT_DOUBLE_EQ(list.scroll->contentOffset().y, -66);
    // Scrolling meanwhile changes nothing.
    list.down();
    list.pullTo(100);
    list.up();
    EXPECT_EQ(list.refreshes, 1);

    zun_stopRefreshing(*list.scroll);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 0);
    zun_stopRefreshing(*list.scroll);
    EXPECT_EQ(list.refreshes, 1);
}

TEST_F(PullToRefresh, GIFHeaderFollowsTheScreensTopInset) {
    RefreshList list;
    list.scroll->setContentInset(UIEdgeInsetsMake(64, 0, 0, 0));
    list.scroll->setContentOffset(CGPointMake(0, -64));
    auto header = std::dynamic_pointer_cast<ZUNPullToRefreshGIFProgressView>(pullToRefreshView(*list.scroll));
    ASSERT_NE(header, nullptr);
    EXPECT_DOUBLE_EQ(header->originalContentTopInset(), 64);
    list.down();
    list.pullTo(66);  // offset −130: the trigger line
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    list.pullTo(67);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Triggered);
    list.up();
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 130);
    EXPECT_DOUBLE_EQ(header->originalContentTopInset(), 64);
    zun_stopRefreshing(*list.scroll);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 64);
}

TEST_F(PullToRefresh, DisabledHeaderIgnoresPullsAndKeepsARunningRefresh) {
    RefreshList list;
    setZun_pullToRefreshEnabled(*list.scroll, false);
    EXPECT_TRUE(pullToRefreshView(*list.scroll)->isHidden());
    list.down();
    list.pullTo(90);
    list.up();
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    EXPECT_EQ(list.refreshes, 0);

    setZun_pullToRefreshEnabled(*list.scroll, true);
    list.down();
    list.pullTo(90);
    list.up();
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Refreshing);
    setZun_pullToRefreshEnabled(*list.scroll, false);
    list.down();
    list.pullTo(10);
    list.up();
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 66);
    zun_stopRefreshing(*list.scroll);
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 0);
}

// Which frame of the 20-frame progress GIF a pull shows: frame i of the
// artwork is red 40 + 10 i.
TEST_F(PullToRefresh, GIFHeaderScrubsTheProgressFramesByThePull) {
    auto header = std::make_shared<ZUNPullToRefreshGIFProgressView>(CGRectZero);
    auto frameOf = [&](double fraction) {
        auto image = header->imageForFrameProgress(fraction);
        return image ? (image->CGImage()->rgba()[0] - 40) / 10 : -1;
    };
    struct Case {
        double fraction;
        int frame;
    };
    for (const Case c :
         {Case{0, 0}, Case{0.5, 10}, Case{0.974, 19}, Case{0.975, 19}, Case{1, 19}, Case{-3, 0}, Case{2, 19}})
        EXPECT_EQ(frameOf(c.fraction), c.frame) << c.fraction;

    // The stored fraction starts at 0: nothing shows until a pull above 0.
    header->showProgressViewWithProgress(0);
    EXPECT_EQ(header->progressImageView()->image(), nullptr);
    header->showProgressViewWithProgress(0.5);
    auto half = header->progressImageView()->image();
    ASSERT_NE(half, nullptr);
    header->showProgressViewWithProgress(0.5);
    EXPECT_EQ(header->progressImageView()->image(), half);  // not decoded again
    header->showProgressViewWithProgress(-1);
    EXPECT_DOUBLE_EQ(header->progress(), 0);
    ASSERT_NE(header->progressImageView()->image(), nullptr);

    header->setProgressGIFSource(nullptr);
    EXPECT_EQ(header->imageForFrameProgress(0.5), nullptr);
}

TEST_F(PullToRefresh, GIFHeaderPlaysTheTransitionOnceThenLoopsUntilTheNextScrollAfterTheEnd) {
    RefreshList list;
    auto header = std::dynamic_pointer_cast<ZUNPullToRefreshGIFProgressView>(pullToRefreshView(*list.scroll));
    list.down();
    list.pullTo(80);
    list.finger->release();
    list.finger.reset();
    advance(0.02);  // the first frame of the bounce
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Refreshing);
    EXPECT_FALSE(header->transitionImageView()->isHidden());
    EXPECT_TRUE(header->transitionImageView()->isAnimating());
    EXPECT_TRUE(header->loadingImageView()->isHidden());
    EXPECT_TRUE(header->progressImageView()->isHidden());
    advance(0.35);  // 6 frames of 0.05 s
    EXPECT_TRUE(header->transitionImageView()->isHidden());
    EXPECT_FALSE(header->loadingImageView()->isHidden());
    EXPECT_TRUE(header->loadingImageView()->isAnimating());
    advance(5);
    EXPECT_TRUE(header->loadingImageView()->isAnimating());

    zun_stopRefreshing(*list.scroll);
    EXPECT_TRUE(header->loadingImageView()->isAnimating());
    list.scroll->setContentOffset(CGPointMake(0, 10));
    EXPECT_FALSE(header->loadingImageView()->isAnimating());
    EXPECT_TRUE(header->loadingImageView()->isHidden());
    EXPECT_FALSE(header->progressImageView()->isHidden());
}

TEST_F(PullToRefresh, ImageHeaderTriggersAt80AndRefreshesUnlessPulledBackToRest) {
    RefreshList list(ZUNPullToRefreshStyleImageProgress);
    auto header = std::dynamic_pointer_cast<ZUNPullToRefreshImageProgressView>(pullToRefreshView(*list.scroll));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame(), CGRectMake(375 / 2.0 - 19.5, 28, 39, 28));
    EXPECT_EQ(header->layer()->zPosition(), std::numeric_limits<float>::max());

    list.down();
    list.pullTo(40);
    EXPECT_FALSE(header->progressView()->isHidden());
    EXPECT_DOUBLE_EQ(header->progressView()->progress(), 0.5);
    EXPECT_EQ(header->frame().origin.y, -40 + 28);  // fixed on screen
    list.pullTo(79.5);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    list.pullTo(80);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Triggered);
    list.pullTo(10);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Triggered);
    list.up();
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Refreshing);
    EXPECT_EQ(list.refreshes, 1);
    EXPECT_FALSE(header->ringLoadingView()->isHidden());
    EXPECT_TRUE(header->progressView()->isHidden());
    EXPECT_DOUBLE_EQ(list.scroll->contentInset().top, 0);  // never moves the insets

    zun_stopRefreshing(*list.scroll);
    EXPECT_TRUE(header->ringLoadingView()->isHidden());
    auto fade =
        std::dynamic_pointer_cast<CATransition>(header->ringLoadingView()->layer()->animationForKey(kCATransition));
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration, 0.45);

    // Pulling back to the resting position before letting go cancels.
    list.down();
    list.pullTo(90);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Triggered);
    list.pullTo(0);
    EXPECT_EQ(list.state(), ZUNPullToRefreshView::Idle);
    list.up();
    EXPECT_EQ(list.refreshes, 1);
}

TEST_F(PullToRefresh, RingLoadingViewSizesAndTurns) {
    ZUNRingLoadingView zero;
    EXPECT_DOUBLE_EQ(zero.viewWH(), 20);
    EXPECT_EQ(zero.ringView()->frame(), CGRectMake(0, 0, 20, 20));
    ZUNRingLoadingView wide(CGRectMake(0, 0, 30, 10));
    EXPECT_DOUBLE_EQ(wide.viewWH(), 30);
    EXPECT_DOUBLE_EQ(wide.ringView()->thicknessRatio(), 0.1);  // 3 ÷ 30, no doubling at creation
    wide.setCircleWidth(6);
    EXPECT_DOUBLE_EQ(wide.ringView()->thicknessRatio(), 0.4);
    wide.setCircleWidth(20);
    EXPECT_DOUBLE_EQ(wide.ringView()->thicknessRatio(), 1);  // a full disc
    wide.setColorPercent(0.125);
    EXPECT_DOUBLE_EQ(wide.ringView()->progress(), 0.125);

    wide.stopAnimation();  // not started: nothing
    wide.startAnimation();
    wide.startAnimation();
    const auto keys = wide.ringView()->layer()->animationKeys();
    EXPECT_EQ(keys, std::vector<std::string>{"rotationAnimation"});
    auto turn =
        std::dynamic_pointer_cast<CABasicAnimation>(wide.ringView()->layer()->animationForKey("rotationAnimation"));
    ASSERT_NE(turn, nullptr);
    EXPECT_DOUBLE_EQ(turn->duration, 0.5);
    EXPECT_DOUBLE_EQ(turn->repeatCount, 32767);
    wide.stopAnimation();
    EXPECT_TRUE(wide.ringView()->layer()->animationKeys().empty());
}

}  // namespace
