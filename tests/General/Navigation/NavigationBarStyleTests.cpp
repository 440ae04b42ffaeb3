#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Navigation/UINavigationBar+ZUNJumpBackNavigation.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// A screen with the given bar style that may refuse going back.
class StyledScreen : public ZUNUIViewController, public ZUNWillGoBack {
public:
    explicit StyledScreen(std::uint8_t style) : style_(style) {}
    std::uint8_t preferredNavigationBarStyle() const override { return style_; }
    bool pointHitInOwnedNavigationBar(CGPoint) override { return passTouches ? false : true; }
    void applyCustomNavigationBarStyle() override { ++customStyled; }
    bool willGoBack() override {
        ++askedToGoBack;
        return mayGoBack;
    }

    bool passTouches = false;
    bool mayGoBack = true;
    int askedToGoBack = 0;
    int customStyled = 0;

private:
    std::uint8_t style_;
};

class NavigationBarStyles : public PlatformTest {
protected:
    std::shared_ptr<ZUNUINavigationController> show(const std::shared_ptr<UIViewController>& root) {
        auto navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        runUntilIdle();
        return navigation;
    }
    // The bar the user sees: the screen's own bar in front, else the shared
    // one; "none" when neither shows.
    static std::string visibleBar(const std::shared_ptr<ZUNUINavigationController>& navigation) {
        auto top = navigation->topViewController();
        auto own = top ? ownedNavigationBar(*top) : nullptr;
        if (own && !own->isHidden() && own->superview() && own->superview()->subviews().back() == own) {
            EXPECT_TRUE(navigation->isNavigationBarHidden());
            return "own";
        }
        return navigation->isNavigationBarHidden() ? "none" : "shared";
    }
    std::shared_ptr<UIViewController> swipe(const std::shared_ptr<ZUNUINavigationController>& navigation,
                                            std::vector<CGFloat> xs, std::vector<std::string>* barsDuring = nullptr) {
        PlatformTouchSimulator finger;
        finger.down(CGPointMake(5, 300));
        for (CGFloat x : xs) {
            advance(0.1);
            finger.move(CGPointMake(x, 300));
            if (barsDuring) barsDuring->push_back(visibleBar(navigation));
        }
        finger.up();
        runUntilIdle();
        return navigation->topViewController();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

TEST_F(NavigationBarStyles, PushAndPopSwitchBetweenSharedOwnAndNoBar) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto navigation = show(root);
    EXPECT_EQ(visibleBar(navigation), "shared");
    EXPECT_FALSE(ownedNavigationItem(*root));
    EXPECT_EQ(properNavigationItem(*root), root->navigationItem());
    EXPECT_EQ(properNavigationBar(*root), navigation->navigationBar());
    EXPECT_FALSE(navigationBarBlurryBackgroundView(*root));

    struct Step {
        std::uint8_t style;  // pushed; 255: pop
        bool animated;
        const char* bar;
    };
    const Step steps[] = {
        {ZUNNavigationBarStyleTransparent, true, "own"},
        {ZUNNavigationBarStyleNone, false, "none"},
        {ZUNNavigationBarStyleCustom, true, "own"},
        {255, true, "none"},
        {255, false, "own"},
        {255, true, "shared"},
        {7, false, "none"},
        {255, false, "shared"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(int(step.style));
        if (step.style == 255) {
            navigation->popViewControllerAnimated(step.animated);
        } else {
            navigation->pushViewController(std::make_shared<StyledScreen>(step.style), step.animated);
        }
        runUntilIdle();
        advance(1);
        runUntilIdle();
        EXPECT_EQ(visibleBar(navigation), step.bar);
    }
}

TEST_F(NavigationBarStyles, ShowingAScreenPushesItWithItsBarsInPlaceAtOnce) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleNone);
    auto navigation = show(root);
    EXPECT_EQ(visibleBar(navigation), "none");
    auto child = std::make_shared<UIViewController>();
    root->addChildViewController(child);
    root->view()->addSubview(child->view());
    child->didMoveToParentViewController(root);

    // Shown from a screen inside the stack: pushed, animated, the previous
    // screen's back item titled " ", and the shared bar already in place.
    auto shown = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    child->showViewController(shown, nullptr);
    EXPECT_EQ(navigation->topViewController(), shown);
    EXPECT_TRUE(shown->transitionCoordinator()) << "animated";
    ASSERT_TRUE(root->navigationItem()->backBarButtonItem());
    EXPECT_EQ(root->navigationItem()->backBarButtonItem()->title(), std::optional<std::string>(" "));
    EXPECT_EQ(visibleBar(navigation), "shared");
    advance(1);
    runUntilIdle();
    EXPECT_EQ(visibleBar(navigation), "shared");

    auto own = std::make_shared<StyledScreen>(ZUNNavigationBarStyleTransparent);
    shown->showViewController(own, nullptr);
    EXPECT_EQ(visibleBar(navigation), "own");
}

TEST_F(NavigationBarStyles, OwnBarsHaveABackArrowWithoutTextAndPopTheirScreen) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto navigation = show(root);
    auto screen = std::make_shared<StyledScreen>(ZUNNavigationBarStyleTransparent);
    screen->setTitle("Game");
    navigation->pushViewController(screen, false);
    runUntilIdle();
    auto bar = ownedNavigationBar(*screen);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), screen->view());
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, 375, 64));
    ASSERT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(bar->items()[0]->backBarButtonItem()->title(), " ");
    EXPECT_EQ(bar->topItem(), ownedNavigationItem(*screen));
    EXPECT_EQ(bar->topItem()->title(), "Game");  // the title reaches the own item
    EXPECT_EQ(properNavigationItem(*screen), ownedNavigationItem(*screen));
    EXPECT_TRUE(bar->isTranslucent());
    auto background = bar->backgroundImageForBarMetrics(UIBarMetricsDefault);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->size(), CGSizeZero);
    EXPECT_TRUE(ZUNJumpBackNavigationBarHelper::helperOf(*bar));

    auto blur = navigationBarBlurryBackgroundView(*screen);
    ASSERT_TRUE(blur);
    EXPECT_EQ(navigationBarBlurryBackgroundView(*screen), blur);
    EXPECT_TRUE(blur->isHidden());
    EXPECT_EQ(bar->subviews().front(), blur);
    EXPECT_EQ(blur->frame(), CGRectMake(0, -20, 375, 84));

    // Touches on the empty part of the own bar.
    EXPECT_EQ(bar->hitTest(CGPointMake(340, 30), nullptr), bar);
    screen->passTouches = true;
    EXPECT_EQ(bar->hitTest(CGPointMake(340, 30), nullptr), nullptr);
    EXPECT_TRUE(bar->hitTest(CGPointMake(50, 30), nullptr));  // the back button's end stays with the bar

    // The arrow pops the screen; the own bar keeps its items.
    EXPECT_FALSE(bar->platformTapBackButton());
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(visibleBar(navigation), "shared");
}

TEST_F(NavigationBarStyles, CustomStyleAndScreensInsideContainersLeaveTheBarAlone) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto navigation = show(root);
    auto custom = std::make_shared<StyledScreen>(ZUNNavigationBarStyleCustom);
    navigation->pushViewController(custom, false);
    runUntilIdle();
    EXPECT_GE(custom->customStyled, 1);

    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    auto container = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto page = std::make_shared<StyledScreen>(ZUNNavigationBarStyleNone);
    container->addChildViewController(page);
    container->view()->addSubview(page->view());
    page->didMoveToParentViewController(container);
    navigation->pushViewController(container, false);
    runUntilIdle();
    EXPECT_EQ(visibleBar(navigation), "shared");
}

TEST_F(NavigationBarStyles, InteractivePopCancelledHalfwayAndCompleted) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto navigation = show(root);
    auto screen = std::make_shared<StyledScreen>(ZUNNavigationBarStyleNone);
    navigation->pushViewController(screen, false);
    runUntilIdle();
    EXPECT_EQ(visibleBar(navigation), "none");

    std::vector<std::string> during;
    EXPECT_EQ(swipe(navigation, {100, 180, 60}, &during), screen);  // back under half: cancelled
    EXPECT_EQ(during.front(), "shared");                            // the root's bar comes in as it appears
    EXPECT_EQ(visibleBar(navigation), "none");

    during.clear();
    EXPECT_EQ(swipe(navigation, {100, 250}, &during), root);
    EXPECT_EQ(visibleBar(navigation), "shared");
}

TEST_F(NavigationBarStyles, TheTopScreenMayRefuseTheBackButton) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto navigation = show(root);
    auto page = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    navigation->pushViewController(page, false);
    runUntilIdle();
    page->mayGoBack = false;
    EXPECT_FALSE(navigation->navigationBar()->platformTapBackButton());
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(page->askedToGoBack, 1);
    page->mayGoBack = true;
    navigation->navigationBar()->platformTapBackButton();
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(NavigationBarStyles, SharedBarLookBackItemsAndJumpBackEnabling) {
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto navigation = show(root);
    auto bar = navigation->navigationBar();
    EXPECT_TRUE(bar->isTranslucent());
    ASSERT_TRUE(navigation->blurryBackgroundView());
    EXPECT_EQ(bar->subviews().front(), navigation->blurryBackgroundView());
    EXPECT_EQ(bar->barTintColor()->red(), 0x27 / 255.0);
    auto helper = ZUNJumpBackNavigationBarHelper::helperOf(*bar);
    ASSERT_TRUE(helper);
    EXPECT_FALSE(helper->lpgr()->isEnabled());  // one screen: nothing to jump back to
    EXPECT_EQ(navigation->childViewControllerForStatusBarStyle(), root);
    EXPECT_EQ(root->preferredStatusBarStyle(), UIStatusBarStyleLightContent);

    auto second = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    auto kept = UIBarButtonItem::initWithTitle("Back to list", UIBarButtonItemStylePlain, {}, nullptr);
    second->navigationItem()->setBackBarButtonItem(kept);
    navigation->pushViewController(second, false);
    runUntilIdle();
    EXPECT_EQ(root->navigationItem()->backBarButtonItem()->title(), " ");
    EXPECT_TRUE(helper->lpgr()->isEnabled());
    EXPECT_TRUE(second->hidesBottomBarWhenPushed());
    navigation->pushViewController(std::make_shared<StyledScreen>(ZUNNavigationBarStyleTransparent), false);
    runUntilIdle();
    EXPECT_EQ(second->navigationItem()->backBarButtonItem(), kept);
    auto own = ownedNavigationBar(*navigation->topViewController());
    EXPECT_TRUE(ZUNJumpBackNavigationBarHelper::helperOf(*own)->lpgr()->isEnabled());
}

TEST_F(NavigationBarStyles, BeforeSystemVersionEightTheBarIsSolidAndOpaque) {
    PlatformDevice::setSystemVersion("7.1");
    auto navigation = ZUNUINavigationController::initWithRootViewController(
        std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque));
    navigation->view();
    auto bar = navigation->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_FALSE(navigation->blurryBackgroundView());
    auto image = bar->backgroundImageForBarMetrics(UIBarMetricsDefault);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(1, 1));
}

TEST_F(NavigationBarStyles, BarButtonFactoriesRunTheirCallbackPerTap) {
    int taps = 0;
    auto owner = std::make_shared<NSObject>();
    auto item = ZUNUINavigationController::createDeleteBarButtonItemWithTarget(owner, [&] { ++taps; });
    auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
    ASSERT_TRUE(button);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(taps, 2);
    auto plain = ZUNUINavigationController::createNavBarButton("Done", owner, [&] { taps += 10; });
    EXPECT_EQ(plain->title(), "Done");
}

TEST_F(NavigationBarStyles, ScreensLogTheirPageViewWithTheirTitle) {
    Flurry::resetRecording();
    auto root = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    root->setTitle("Forum");
    show(root);
    auto untitled = std::make_shared<StyledScreen>(ZUNNavigationBarStyleOpaque);
    untitled->view();
    auto events = Flurry::recordedEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].parameters->dump(), R"({"title":"Forum"})");
}

}  // namespace
