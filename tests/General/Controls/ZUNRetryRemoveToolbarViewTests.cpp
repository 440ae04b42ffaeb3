/*
 * Tests a two-button bar for retrying or removing something, with an icon that spins while a retry
 * runs. The fixture counts calls of the two touch blocks, and the tests move time forward to see
 * when they run. Touch tests check delayed taps and which half of the bar a point belongs to; the
 * others drive the begin, fail and success calls directly and look at the icon's animation and the
 * enabled state of the buttons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNRetryRemoveToolbarTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        bar = ZUNRetryRemoveToolbarView::initWithFrame(CGRectMake(100, 300, 120, 44));
        window->addSubview(bar);
        bar->setTouchRetryButtonBlock([this] { ++retries; });
        bar->setTouchRemoveButtonBlock([this] { ++removals; });
        // Button frames must be set before a test taps or reads them.
        window->layoutIfNeeded();
    }
    // The spin is found on the layer of the icon, not of the button. Null means that no rotation
    // is attached, as after prepareForReuse.
    std::shared_ptr<CAAnimation> iconAnimation() {
        return bar->retryButton()->imageView()->layer()->animationForKey(
            ZUNRetryRemoveToolbarView::kRotationAnimationKey);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNRetryRemoveToolbarView> bar;
    int retries = 0;
    int removals = 0;
};

TEST_F(ZUNRetryRemoveToolbarTest, TwoQuickTapsMakeOneRetry) {
    ASSERT_TRUE(PlatformTouchSimulator::tap(bar, CGPointMake(20, 22)));
    advance(0.1);
    PlatformTouchSimulator::tap(bar, CGPointMake(20, 22));
    // The block does not run on touch: nothing has happened 0.1 s after the first tap, and by 0.45
    // s there is one retry for both taps.
    EXPECT_EQ(retries, 0);
    advance(0.35);
    EXPECT_EQ(retries, 1);
    EXPECT_NE(iconAnimation(), nullptr);
    EXPECT_FALSE(bar->retryButton()->isEnabled());
    EXPECT_FALSE(bar->removeButton()->isEnabled());
    // Both buttons are off during a retry, but the bar itself goes on taking touches.
    EXPECT_TRUE(bar->isUserInteractionEnabled());
    advance(1.0);
    EXPECT_EQ(retries, 1);
}

TEST_F(ZUNRetryRemoveToolbarTest, EachHalfBelongsToItsButtonGapIncluded) {
    const CGFloat gap = ZUNStyleSheet::scaledLength(20);
    // The bar is 120 wide, so its middle is 60. The buttons stop one gap short of it on either
    // side.
    EXPECT_EQ(bar->retryButton()->frame(), CGRectMake(0, 0, 60 - gap, 44));
    EXPECT_EQ(bar->removeButton()->frame(), CGRectMake(60 + gap, 0, 60 - gap, 44));
    EXPECT_EQ(bar->hitTest(CGPointMake(59, 20), nullptr), bar->retryButton());
    // The gap belongs to the nearer button, and the middle point itself goes to retry.
    EXPECT_EQ(bar->hitTest(CGPointMake(60, 20), nullptr), bar->retryButton());
    EXPECT_EQ(bar->hitTest(CGPointMake(61, 20), nullptr), bar->removeButton());
    ASSERT_TRUE(PlatformTouchSimulator::tap(bar, CGPointMake(62, 22)));
    advance(0.45);
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(retries, 0);
}

TEST_F(ZUNRetryRemoveToolbarTest, FailureFinishesTheTurnInTheTimeLeft) {
    struct Case {
        double spinFor;
        double expectedDuration;
    };
    // The spin turns 2π every 0.5 s, linearly.
    const Case cases[] = {{0.0, 0.5}, {0.125, 0.375}, {0.45, 0.05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spinFor);
        bar->beginRetrying();
        advance(c.spinFor);
        bar->failRetrying();
        auto animation = std::dynamic_pointer_cast<CABasicAnimation>(iconAnimation());
        ASSERT_NE(animation, nullptr);
        EXPECT_NEAR(animation->duration, c.expectedDuration, 1e-3);
        // The end value is a full turn, so the icon stops upright and does not jump back.
        EXPECT_NEAR(animation->toValue.doubleValue(), 2 * std::numbers::pi, 1e-9);
        EXPECT_TRUE(bar->retryButton()->isEnabled());
        advance(1.0);
        // Resets the bar for the next case, after the closing turn has had time to end.
        bar->setRetrying(false);
    }
}

TEST_F(ZUNRetryRemoveToolbarTest, SuccessKeepsButtonsDisabledAndCompletesHalfASecondLater) {
    bar->setRetrying(true);
    int completed = 0;
    bar->successRetrying([&] { ++completed; });
    EXPECT_FALSE(bar->retryButton()->isEnabled());
    // The checks at 0.45 s and 0.55 s close in on the half second from both sides.
    advance(0.45);
    EXPECT_EQ(completed, 0);
    advance(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(bar->removeButton()->isEnabled());

    // Reuse hides the bar and drops the spin. setRetrying(false) is what brings it back with its
    // buttons enabled.
    bar->prepareForReuse();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(iconAnimation(), nullptr);
    bar->setRetrying(false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(bar->retryButton()->isEnabled());
    EXPECT_EQ(bar->intrinsicContentSize(), CGSizeMake(ZUNStyleSheet::scaledLength(230), 44));
}

}  // namespace
