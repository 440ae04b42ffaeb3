/*
 * Exercises shake animations, gradient bands, blur backgrounds, highlight masks, the tap flash and
 * cross-fading image views through the state they leave on views and layers. The fixture gives
 * each test a fresh key window, which tests use where a view has to sit in a hierarchy. Effects
 * that run over time are driven by hand: advance() moves the spring frame by frame, and
 * runUntilIdle() lets queued work finish. Assertions therefore depend on what has been advanced or
 * drained before them, and several tests check the state both before and after that point.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "General/Controls/CALayer+ZUNShake.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/UIView+ZUNBlurryEffect.h"
#include "General/Controls/UIView+ZUNGradientMask.h"
#include "General/Controls/UIView+ZUNHighlightedEffect.h"
#include "General/Controls/ZUNTransitonAnimationImageView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"

namespace {

class ZUNViewEffectsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Created after the base SetUp(), so the platform state is ready before a window exists.
        // Tests that change the window's subviews do not affect one another, because gtest builds
        // a new fixture object for each test.
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ZUNViewEffectsTest, KeyframeShakeSwingsFiveTimesWithGrowingIntervalsThatAddUpToOne) {
    auto layer = CALayer::layer();
    zun_inflexibleShake(layer);
    auto animation = std::dynamic_pointer_cast<CAKeyframeAnimation>(layer->animationForKey(kZUNShakeAnimationKey));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->keyPath, "transform.translation.x");
    EXPECT_DOUBLE_EQ(animation->duration, 0.5);
    // Rest positions alternate with swings that change side and shrink to 0.7 of the one before:
    // 30, 30 × 0.7 = 21, 21 × 0.7 = 14.7, then 10.29 and 7.203. The list starts and ends at 0, so
    // the layer finishes where it began.
    const std::vector<double> amplitudes{0, -30, 0, 21, 0, -14.7, 0, 10.29, 0, -7.203, 0};
    ASSERT_EQ(animation->values.size(), amplitudes.size());
    for (size_t i = 0; i < amplitudes.size(); ++i) {
        // Compared with a tolerance because repeated multiplication by 0.7 does not give exact
        // decimals.
        EXPECT_NEAR(animation->values[i].doubleValue(), amplitudes[i], 1e-9) << i;
    }
    ASSERT_EQ(animation->keyTimes.size(), 11u);
    EXPECT_EQ(animation->keyTimes.front(), 0);
    EXPECT_NEAR(animation->keyTimes.back(), 1.0, 1e-12);
    // A swing spans two key-time gaps, from one rest position at an even index to the next. Swing
    // lengths grow by 1.1, so with five swings the first takes 1 / (1 + 1.1 + 1.21 + 1.331 +
    // 1.4641), about 0.164 of the duration. The loop stops at swing 4 because it already reads
    // index 2 × 4 + 2 = 10, the last one.
    for (size_t swing = 1; swing < 5; ++swing) {
        const double previous = animation->keyTimes[2 * swing] - animation->keyTimes[2 * swing - 2];
        const double current = animation->keyTimes[2 * swing + 2] - animation->keyTimes[2 * swing];
        EXPECT_NEAR(current / previous, 1.1, 1e-5);
    }
    // One timing function for each gap between neighbouring key times: 11 times leave 10 gaps.
    EXPECT_EQ(animation->timingFunctions.size(), 10u);

    // A second shake takes the same key.
    zun_inflexibleShakeWithDuration(layer, 1.0, 10);
    EXPECT_EQ(layer->animationKeys().size(), 1u);
    EXPECT_DOUBLE_EQ(layer->animationForKey(kZUNShakeAnimationKey)->duration, 1.0);
}

TEST_F(ZUNViewEffectsTest, SpringShakeMovesLeftAndSettlesBackAndASecondReplacesTheFirst) {
    auto view = std::make_shared<UIView>(CGRectMake(10, 10, 100, 40));
    window->addSubview(view);
    zun_shake(view->layer());
    // Started while the first spring is still running. The key list below must hold the shake key
    // once, so two springs never pull on the same translation.
    zun_shakeWithVelocity(view->layer(), 500);
    EXPECT_EQ(propertyAnimationKeys(*view->layer()), std::vector<std::string>{kZUNShakeAnimationKey});
    // Starts at 0, so it goes negative only if the layer really moves left. The 30 steps of 1/60 s
    // sample half a second, since looking only at the end could miss the outward swing.
    double leftmost = 0;
    for (int frame = 0; frame < 30; ++frame) {
        advance(1.0 / 60);
        leftmost = std::min(leftmost, view->layer()->transform().m41);
    }
    EXPECT_LT(leftmost, -1.0);
    // A further three seconds let the spring run down; the tolerance allows for a small remainder
    // of the oscillation.
    advance(3.0);
    EXPECT_NEAR(view->layer()->transform().m41, 0, 0.05);
}

TEST_F(ZUNViewEffectsTest, BottomBandFollowsTheViewAndKeepsTheFirstColourAtTheEdge) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 320, 200));
    // Passing false puts the band at the bottom: in a view 200 high, a 60-high band starts at 200
    // - 60 = 140.
    zun_addHorizontalGradientLayerAtTop(view, false, 60, *UIColor::blackColor(), *UIColor::clearColor());
    auto observor = zun_gradientMaskObservor(*view);
    ASSERT_NE(observor, nullptr);
    auto band = observor->gradientLayer();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->frame(), CGRectMake(0, 140, 320, 60));
    EXPECT_EQ(view->layer()->sublayers().back(), band);
    // Reversed at the bottom: the first colour (black) lies at the bottom edge
    // and the middle stop a tenth of the band from it.
    ASSERT_EQ(band->colors().size(), 3u);
    EXPECT_EQ(band->colors().back().alpha, 1.0);
    EXPECT_EQ(band->colors().front().alpha, 0.0);
    EXPECT_DOUBLE_EQ(band->colors()[1].alpha, 0.5);
    // The middle stop is mirrored along with the colours, so a tenth measured from the bottom edge
    // becomes 1 - 0.1 = 0.9 from the top.
    EXPECT_EQ(band->locations(), (std::vector<double>{0, 0.9, 1}));

    // Changing the frame alone must move the band, with no layout call: 260 - 60 = 200, and the
    // width follows from 320 to 300.
    view->setFrame(CGRectMake(0, 0, 300, 260));
    EXPECT_EQ(band->frame(), CGRectMake(0, 200, 300, 60));

    zun_setGradientLayerHidden(view, true);
    EXPECT_TRUE(band->isHidden());

    // A second band replaces the observer; the first stays where it is.
    observor.reset();
    // The test gave up its own reference to the observer first, so that it cannot keep the
    // replaced one alive. Had the old band still followed the view, the next resize would put it
    // at 300 - 60 = 240 instead of leaving it at 200.
    zun_addBlackHorizontalGradientLayerAtTop(view, true, 20);
    view->setFrame(CGRectMake(0, 0, 300, 300));
    EXPECT_EQ(band->frame(), CGRectMake(0, 200, 300, 60));
    EXPECT_EQ(zun_gradientMaskObservor(*view)->gradientLayer()->frame(), CGRectMake(0, 0, 300, 20));
}

TEST_F(ZUNViewEffectsTest, HidingABandOnAViewWithoutOneDoesNothing) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    zun_setGradientLayerHidden(view, true);
    EXPECT_TRUE(view->layer()->sublayers().empty());
}

TEST_F(ZUNViewEffectsTest, BlurNeedsASuperviewAndAModernSystemAndLowersOnlyAStrongerAlpha) {
    auto bar = std::make_shared<UIView>(CGRectMake(0, 0, 320, 44));
    bar->setBackgroundColor(UIColor::whiteColor());
    // The bar has no superview yet, so there is nowhere to insert a blur view. A refusal must also
    // leave the background alpha as it was.
    EXPECT_EQ(zun_createBlurryBackgroundView(bar, UIBlurEffectStyle::Light), nullptr);
    EXPECT_EQ(bar->backgroundColor()->alpha(), 1.0);

    window->addSubview(bar);
    PlatformDevice::setSystemVersion("7.1");
    EXPECT_EQ(zun_createBlurryBackgroundView(bar, UIBlurEffectStyle::Light), nullptr);
    EXPECT_EQ(bar->backgroundColor()->alpha(), 1.0);

    PlatformDevice::setSystemVersion("9.3");
    auto blur = zun_createBlurryBackgroundView(bar, UIBlurEffectStyle::Dark);
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->effect()->style(), UIBlurEffectStyle::Dark);
    const auto& siblings = window->subviews();
    const auto below = std::find(siblings.begin(), siblings.end(), blur);
    ASSERT_NE(below, siblings.end());
    // Subviews are drawn in array order, so the blur has to come directly before the bar to show
    // through it without covering it.
    EXPECT_EQ(*(below + 1), bar);
    EXPECT_DOUBLE_EQ(bar->backgroundColor()->alpha(), 0.85);
    // The blur's frame is only compared once the window has been laid out.
    window->layoutIfNeeded();
    EXPECT_EQ(blur->frame(), bar->frame());

    // An alpha already under the 0.85 limit stays at 0.5; raising it would hide more of the blur.
    auto faint = std::make_shared<UIView>(CGRectMake(0, 100, 320, 44));
    faint->setBackgroundColor(UIColor::whiteColor()->colorWithAlphaComponent(0.5));
    window->addSubview(faint);
    ASSERT_NE(zun_createBlurryBackgroundView(faint, UIBlurEffectStyle::Light), nullptr);
    EXPECT_DOUBLE_EQ(faint->backgroundColor()->alpha(), 0.5);
}

TEST_F(ZUNViewEffectsTest, HighlightMaskCoversTheControlOnlyWhileHighlightedAndStaysOnTop) {
    auto control = std::make_shared<UIControl>(CGRectMake(0, 0, 80, 30));
    zun_addHighlightedEffect(control);
    auto mask = zun_highlightedMaskLayer(*control);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isHidden());

    // Adding a sublayer puts it above the mask, and the resize makes the mask's first size stale.
    // Highlighting must correct both, which is why these two steps come before it.
    control->layer()->addSublayer(CALayer::layer());
    control->setFrame(CGRectMake(0, 0, 100, 50));
    control->setHighlighted(true);
    EXPECT_FALSE(mask->isHidden());
    EXPECT_EQ(mask->frame(), CGRectMake(0, 0, 100, 50));
    EXPECT_EQ(control->layer()->sublayers().back(), mask);
    EXPECT_EQ(mask->backgroundColor(),
              ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnDarkBackground()->CGColor());
    control->setHighlighted(false);
    EXPECT_TRUE(mask->isHidden());
}

TEST_F(ZUNViewEffectsTest, TapFlashesHighlightedThenDissolvesBackAndAReleasedControlIsLeftAlone) {
    auto control = std::make_shared<UIControl>(CGRectMake(20, 20, 80, 40));
    window->addSubview(control);
    zun_addTransitionToNormalStateBehavior(control);
    std::vector<bool> seen;
    control->addObserver("highlighted", NSKeyValueObservingOptionNew,
                         [&](const PlatformObservedChange& change) { seen.push_back(*change.newAs<bool>()); });
    ASSERT_TRUE(PlatformTouchSimulator::tap(control));
    // Only changes made after the tap call returns are of interest, so the list is emptied before
    // the queue is drained.
    seen.clear();  // the touch's own highlight and release
    runUntilIdle();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(control->isHighlighted());

    auto released = std::make_shared<UIControl>(CGRectMake(0, 0, 10, 10));
    zun_addTransitionToNormalStateBehavior(released);
    // The event queues the flash, and the control's last strong reference is dropped before that
    // work runs. A queued block that owned the control would be the thing to watch for; the weak
    // pointer shows whether it is gone once the queue is empty.
    released->sendActionsForControlEvents(UIControlEventTouchUpInside);
    std::weak_ptr<UIControl> gone = released;
    released.reset();
    runUntilIdle();
    EXPECT_TRUE(gone.expired());
}

TEST_F(ZUNViewEffectsTest, CrossFadingImageViewTransitionsOnlyWhenAsked) {
    auto view = std::make_shared<ZUNTransitonAnimationImageView>(CGRectMake(0, 0, 50, 50));
    window->addSubview(view);
    EXPECT_DOUBLE_EQ(view->animationDuration(), 0.6);
    auto image = std::make_shared<UIImage>(CGSizeMake(4, 4), 1);
    view->setImage(image);
    EXPECT_EQ(view->image(), image);
    // With the switch at its default, a new image replaces the old one without adding an animation
    // to the layer.
    EXPECT_TRUE(view->layer()->animationKeys().empty());

    view->setTransitonAnimation(true);
    auto next = std::make_shared<UIImage>(CGSizeMake(4, 4), 1);
    view->setImage(next);
    EXPECT_EQ(view->image(), next);
    const auto keys = view->layer()->animationKeys();
    ASSERT_FALSE(keys.empty());
    // The key is taken from the layer rather than assumed, so the test depends on the transition's
    // duration and not on its name.
    EXPECT_NEAR(view->layer()->animationForKey(keys.front())->duration, 0.6, 1e-9);
}

}  // namespace
