#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class BlurTransition : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
        runUntilIdle();
    }

    // The shown (animated) opacity of a view.
    static double shownAlpha(const std::shared_ptr<UIView>& view) {
        auto presentation = view->layer()->presentationLayer();
        return presentation ? presentation->opacity() : view->layer()->opacity();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIViewController> presenter = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> card = std::make_shared<UIViewController>();
};

// Each system version's look, through a whole presentation and dismissal on
// the manual clock: what is there at the start, half-way through the first
// phase, after the first phase, and at the end.
TEST_F(BlurTransition, PresentsAndDismissesPerSystemVersion) {
    struct Case {
        std::string version;
        bool effectView;              // a visual-effect view rather than a dark layer
        bool blurAtOnce;              // the blur from the first frame
        double cardAlphaAfterPhase1;  // the presented screen at 0.25 s
    };
    for (const Case& c : {Case{"7.1", false, false, 0.5}, Case{"8.10", true, true, 0.5}, Case{"9.0", true, false, 0},
                          Case{"10.0", true, false, 0}}) {
        SCOPED_TRACE(c.version);
        PlatformDevice::setSystemVersion(c.version);
        auto screen = std::make_shared<UIViewController>();
        bool presented = false;
        zun_presentViewControllerWithBlurTransition(*presenter, screen, true, [&] { presented = true; });
        auto delegate = zun_blurTransitionDelegate(*screen);
        ASSERT_TRUE(delegate);
        EXPECT_EQ(screen->modalPresentationStyle(), UIModalPresentationCustom);
        runUntilIdle();
        EXPECT_TRUE(delegate->forwarding);
        if (c.effectView) {
            ASSERT_TRUE(delegate->backgroundVisualEffectView());
            // The tint over the blur: there at once on 8.x, fading in from 9.0.
            const auto& tints = delegate->backgroundVisualEffectView()->contentView()->subviews();
            ASSERT_EQ(tints.size(), 1u);
            EXPECT_NEAR(shownAlpha(tints.front()), c.blurAtOnce ? 1 : 0, 0.05);
        } else {
            ASSERT_TRUE(delegate->backgroundView());
        }
        advance(0.25);
        EXPECT_NEAR(shownAlpha(screen->view()), c.cardAlphaAfterPhase1, 0.05);
        if (c.effectView) {
            EXPECT_TRUE(delegate->backgroundVisualEffectView()->effect());
        }
        EXPECT_FALSE(presented);
        advance(0.3);
        runUntilIdle();
        EXPECT_TRUE(presented);
        EXPECT_EQ(presenter->presentedViewController(), screen);
        EXPECT_TRUE(presenter->view()->window());  // the presenter stays in place

        bool dismissed = false;
        screen->dismissViewControllerAnimated(true, [&] { dismissed = true; });
        runUntilIdle();
        EXPECT_FALSE(delegate->forwarding);
        advance(0.6);
        runUntilIdle();
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(screen->view()->superview());
        if (c.effectView)
            EXPECT_FALSE(delegate->backgroundVisualEffectView()->superview());
        else
            EXPECT_FALSE(delegate->backgroundView()->superview());
    }
}

TEST_F(BlurTransition, ResetGoesBackToFullScreen) {
    zun_setupBlurTransition(*card);
    EXPECT_TRUE(card->transitioningDelegate());
    EXPECT_EQ(zun_blurTransitionDelegate(*card)->duration(), 0.5);
    zun_resetBlurTransition(*card);
    EXPECT_FALSE(card->transitioningDelegate());
    EXPECT_FALSE(zun_blurTransitionDelegate(*card));
    EXPECT_EQ(card->modalPresentationStyle(), UIModalPresentationFullScreen);
}

}  // namespace
