/*
 * Presents a card through a wrapper controller and checks when a sideways drag or a call from code
 * dismisses it. The fixture configures the card first, then wraps and presents it, with blocks
 * that log dismissals and refused attempts in one shared list. Because the completion handler logs
 * there too, the tests can check order as well as occurrence. Drags are built from timed touch
 * moves, so distance and release speed can be chosen separately.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/SlipTransition/ZUNSlipTransitionDelegate.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class SlipTransition : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The screen is set before the window is made, so that the window is created for a width
        // of 320. Half of that, 160, is the distance limit in the tests below.
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
        window = std::make_shared<UIWindow>();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        runUntilIdle();
        // Setup has to come before wrapping: for a controller that was never set up, the wrapper's
        // initialiser returns null.
        zun_setupSlipTransitionWithFrameInScreen(*card, CGRectMake(20, 20, 280, 300), "Cancel", "Send",
                                                 [this](bool toLeft) { events.push_back(toLeft ? "left" : "right"); });
        zun_setupSlipTransitionWithParameterBlock(*card, [this](const auto& parameters) {
            parameters->preventedBlock = [this](bool toLeft, bool vetoed) {
                // The suffix separates the two kinds of refusal, a disabled direction and a veto
                // by the card's owner.
                events.push_back(std::string("prevented ") + (toLeft ? "left" : "right") + (vetoed ? " vetoed" : ""));
            };
        });
        delegate = zun_slipTransitionDelegate(*card);
        wrapper = ZUNSlipTransitionWrapperViewController::initWithContentViewController(card);
        ASSERT_TRUE(wrapper);
        presenter->presentViewController(wrapper, true, nullptr);
        advance(1);
        runUntilIdle();
    }

    // A horizontal drag of the card by dx in the given time, then let go.
    void drag(double dx, double seconds) {
        PlatformTouchSimulator touch(window);
        // The centre of the card: 20 + 280 / 2 and 20 + 300 / 2.
        const CGPoint start = CGPointMake(160, 170);
        touch.down(start);
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            // Time passes before each move, which gives the touch a steady speed of dx / seconds
            // for the release to be judged by.
            advance(seconds / steps);
            touch.move(CGPointMake(start.x + dx * i / steps, start.y));
        }
        touch.up();
        // Long enough for either outcome, springing back or sliding out, to finish before the test
        // looks.
        advance(1.5);
        runUntilIdle();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> card = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNSlipTransitionDelegate> delegate;
    std::shared_ptr<ZUNSlipTransitionWrapperViewController> wrapper;
    std::vector<std::string> events;
};

TEST_F(SlipTransition, PresentsTheCardInItsFrameWithHiddenLabels) {
    EXPECT_EQ(presenter->presentedViewController(), wrapper);
    EXPECT_EQ(delegate->targetView(), card->view());
    EXPECT_EQ(card->view()->frame(), CGRectMake(20, 20, 280, 300));
    EXPECT_EQ(delegate->backgroundView()->alpha(), 1);
    EXPECT_FALSE(delegate->parameters()->leftView->isHidden());
    EXPECT_EQ(delegate->parameters()->leftView->alpha(), 0);
    EXPECT_EQ(delegate->parameters()->rightView->alpha(), 0);
    // A twelfth of pi is 15 degrees.
    EXPECT_NEAR(delegate->parameters()->validRotation, M_PI / 12, 1e-12);
}

TEST_F(SlipTransition, ReleaseDismissesBeyondHalfAScreenOrAFastFlick) {
    // Exactly 160 does not count as beyond half of 320, and 160 points per second is too slow to
    // dismiss.
    drag(160, 1);  // slow, not beyond half the width: springs back
    EXPECT_EQ(presenter->presentedViewController(), wrapper);
    EXPECT_EQ(card->view()->frame(), CGRectMake(20, 20, 280, 300));
    // 40 points is far short of half the width, so the speed alone has to dismiss the card.
    drag(-40, 0.04);  // 1000 points per second to the left
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(events, (std::vector<std::string>{"left"}));
    EXPECT_FALSE(delegate->backgroundView());
}

TEST_F(SlipTransition, DisabledDirectionCapsItsLabelAndSpringsBack) {
    zun_setSlipTransiteToLeftEnabled(*wrapper, false, true);
    // A negative movement is to the left. The label for a disabled direction may reach at most
    // half its opacity.
    delegate->setupWithMovement(-200);
    EXPECT_LE(delegate->parameters()->rightView->alpha(), 0.5);
    // Puts the card back in place, so that the real drag starts from rest.
    delegate->setupWithMovement(0);
    // 200 points exceeds the limit of 160, so the disabled direction is what holds the card.
    drag(-200, 1);
    EXPECT_EQ(presenter->presentedViewController(), wrapper);
    EXPECT_EQ(events, (std::vector<std::string>{"prevented left"}));

    // A veto keeps the card too; the other way still dismisses.
    zun_setSlipTransiteToLeftEnabled(*wrapper, true, true);
    // Both directions are enabled by now, so the refusal to the left comes from this block alone.
    delegate->parameters()->shouldBeDissmissedBlock = [](bool toLeft) { return !toLeft; };
    drag(-200, 1);
    drag(200, 1);
    EXPECT_FALSE(presenter->presentedViewController());
    EXPECT_EQ(events, (std::vector<std::string>{"prevented left", "prevented left vetoed", "right"}));
}

TEST_F(SlipTransition, CodeDismissalRunsDismissedBlockBeforeTheCompletion) {
    zun_setSlipTransiteToLeftEnabled(*wrapper, true, false);
    bool completed = false;
    // False asks for the right, the direction just disabled. The request is dropped and its
    // completion does not run.
    zun_dismissedWithSlipTransitionAnimatedToLeft(*wrapper, false, [&] { completed = true; });  // disabled
    advance(1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(delegate->transitionDurationForTargetView(), 0.25);
    zun_dismissedWithSlipTransitionAnimatedToLeft(*wrapper, true, [&] {
        events.push_back("completion");
        completed = true;
    });
    // The handler captures locals by reference, so it has to run before the test returns.
    advance(1);
    runUntilIdle();
    EXPECT_TRUE(completed);
    EXPECT_EQ(events, (std::vector<std::string>{"left", "completion"}));
}

// Plain TEST without the fixture, since the point is a controller that has had no setup.
TEST(SlipTransitionWrapper, NeedsASetUpController) {
    EXPECT_FALSE(
        ZUNSlipTransitionWrapperViewController::initWithContentViewController(std::make_shared<UIViewController>()));
}

}  // namespace
