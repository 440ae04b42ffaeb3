/*
 * Runs the scale effects and the explosion border on one control in a key window. An effect is
 * started by a direct call, a simulated tap or a sent control event; advance() then moves the
 * clock, and the tests read the scale back from the layer's transform. The effect attached to a
 * control has an owner that receives the events and a target that is scaled, which may be another
 * view. The last test simulates a machine without GL and checks that a refused explosion leaves
 * the window and the control as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "General/Controls/UIControl+ZUNDelightfulEffect.h"
#include "General/Controls/UIView+ZUNDelightfulEffect.h"
#include "General/Controls/ZUNExplosionBorderPlayer.h"
#include "General/Controls/ZUNShaderProcessor.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"

namespace {

class ZUNDelightfulEffectTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        control = std::make_shared<UIControl>(CGRectMake(100, 100, 60, 40));
        window->addSubview(control);
    }
    double scale() const { return control->layer()->transform().m11; }
    // The largest scale seen while the clock runs for seconds.
    double peakScaleOver(double seconds) {
        // Samples once per frame of 1/60 s, so a peak between two samples is slightly missed;
        // callers allow 0.02 for that. The clock has moved on by about the given seconds
        // afterwards, which lets a caller check the settled scale next.
        double peak = scale();
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            advance(1.0 / 60);
            peak = std::max(peak, scale());
        }
        return peak;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIControl> control;
};

TEST_F(ZUNDelightfulEffectTest, ShrinkAndExpandSettleAtTheirScales) {
    // The shrunk scale has to last after the animation ends, because the expansion starts from it.
    zun_shrinkDelightfully(control);
    advance(1.0);
    EXPECT_NEAR(scale(), 0.85, 1e-6);
    EXPECT_NEAR(control->layer()->transform().m22, 0.85, 1e-6);
    zun_expandDelightfully(control);
    advance(1.0);
    EXPECT_NEAR(scale(), 1.0, 1e-6);
}

TEST_F(ZUNDelightfulEffectTest, TapOnASelectedControlBouncesFullyOtherwiseSlightly) {
    zun_addDelightfulEffect(control);
    // The selected state decides the height of the bounce on a tap: 1.5 when selected, 1.15 when
    // not.
    control->setSelected(true);
    ASSERT_TRUE(PlatformTouchSimulator::tap(control));
    EXPECT_NEAR(peakScaleOver(3.0), 1.5, 0.02);
    EXPECT_NEAR(scale(), 1.0, 1e-3);

    // The first bounce must have settled here, since peakScaleOver() counts the scale it starts
    // from as a candidate for the peak.
    control->setSelected(false);
    ASSERT_TRUE(PlatformTouchSimulator::tap(control));
    EXPECT_NEAR(peakScaleOver(3.0), 1.15, 0.02);
    EXPECT_NEAR(scale(), 1.0, 1e-3);
}

TEST_F(ZUNDelightfulEffectTest, PrepareEventsOnlyShrinkAndAttachingTwiceKeepsOneSetOfActions) {
    zun_addDelightfulEffectForPrepareEvents(control);
    zun_addDelightfulEffect(control);
    const auto effect = zun_delightfulEffectObject(*control);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->owner(), control);
    EXPECT_EQ(effect->target(), control);
    EXPECT_EQ(control->allTargets().size(), 1u);
    EXPECT_EQ(control->actionsForTarget(effect, UIControlEventTouchDown).size(), 1u);
    EXPECT_EQ(control->actionsForTarget(effect, UIControlEventTouchUpInside).size(), 1u);

    // Attaching again with a view moves the target from the control to the window. The effect is
    // fetched afresh below, because the one read before may have been replaced.
    zun_addDelightfulEffectForPrepareEventsWithView(control, window);
    const auto prepare = zun_delightfulEffectObject(*control);
    EXPECT_EQ(prepare->target(), window);
    EXPECT_TRUE(control->actionsForTarget(prepare, UIControlEventTouchUpInside).empty());
    // Only the touch down is sent, so nothing undoes the shrinking. The window ends at 0.85 while
    // the control, now just the owner, keeps its own scale of 1.
    control->sendActionsForControlEvents(UIControlEventTouchDown);
    advance(1.0);
    EXPECT_NEAR(window->layer()->transform().m11, 0.85, 1e-6);
    EXPECT_NEAR(scale(), 1.0, 1e-9);
}

TEST_F(ZUNDelightfulEffectTest, ResetStopsABounceAtOnce) {
    zun_bounceDelightfully(control);
    // At 0.27 s the bounce is still growing. The check for more than 1.1 proves that the reset
    // interrupts a running animation and not a settled one.
    advance(0.27);
    EXPECT_GT(scale(), 1.1);  // growing towards 1.5
    zun_resetFromDelightfulEffect(control);
    EXPECT_EQ(scale(), 1.0);
    EXPECT_TRUE(propertyAnimationKeys(*control->layer()).empty());
    // A step of the bounce that was still pending would change the scale during these two seconds.
    advance(2.0);
    EXPECT_EQ(scale(), 1.0);
}

// On a machine without GL (simulated here, so this runs everywhere; where GL
// is present, ZUNExplosionBorderViewTests play the effect).
TEST_F(ZUNDelightfulEffectTest, AViewDroppedInTheMiddleOfABounceIsFreed) {
    struct Case {
        const char* name;
        double after;  // seconds into the bounce
    };
    const Case cases[] = {{"while it is pressed", 0}, {"while it grows", 0.1}, {"while it springs back", 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = std::make_shared<UIView>(CGRectMake(10, 10, 40, 40));
        window->addSubview(view);
        zun_bounceDelightfully(view);
        advance(c.after);
        // The window and the local pointer are the owners this test knows of. Once both let go, a
        // view that is still alive must be held by the bounce itself, and no further clock time is
        // given for it to let go.
        const std::weak_ptr<UIView> weak = view;
        view->removeFromSuperview();
        view.reset();
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(ZUNDelightfulEffectTest, ExplosionBorderWithoutGLIsReportedNotAvailable) {
    PlatformGLContext::setSimulatedAbsence("no EGL (simulated)");
    EXPECT_EQ(ZUNExplosionBorderPlayer::initWithView(nullptr), nullptr);
    EXPECT_FALSE(ZUNExplosionBorderPlayer::isAvailable());
    // A build without OpenGL ES gives its own reason, and the simulated one shows only where GL
    // was built in.
    if (ZUNShaderProcessor::isAvailable()) {
        EXPECT_EQ(ZUNExplosionBorderPlayer::unavailableReason(), "no OpenGL ES: no EGL (simulated)");
    } else {
        EXPECT_EQ(ZUNExplosionBorderPlayer::unavailableReason(), "this build has no OpenGL ES");
    }
    auto player = ZUNExplosionBorderPlayer::initWithView(control);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->targetView(), control);
    EXPECT_TRUE(player->disableViewWhenPlaying);
    EXPECT_EQ(player->targetRect, CGRectZero);
    bool completed = false;
    player->completionBlock = [&] { completed = true; };
    EXPECT_FALSE(player->play());
    EXPECT_FALSE(zun_playExplosionBorder(control));
    advance(1.0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(window->subviews().size(), 1u);  // nothing was added
    // disableViewWhenPlaying is on, so a refused play() must not leave the control disabled.
    EXPECT_TRUE(control->isUserInteractionEnabled());
}

}  // namespace
