/*
 * Drives two scroll-linked behaviours of a screen, a coloured strip beneath the status bar and a
 * fading navigation bar, by setting a scroll view's offset in code and reading the layers, images
 * and alphas that result. The fixture pushes a screen with a transparent bar onto a visible
 * navigation controller and then places the scroll view at the bottom of the screen's view. The
 * tests install a behaviour on that pair, step the offset across its limits, and then install it
 * again to see what is reused. No drag is simulated, so a new offset alone must be enough to
 * update the display.
 */
#include <gtest/gtest.h>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class TransparentScreen : public ZUNUIViewController {
public:
    std::uint8_t preferredNavigationBarStyle() const override { return ZUNNavigationBarStyleTransparent; }
};

class ScrollBehaviors : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        root = std::make_shared<ZUNUIViewController>();
        screen = std::make_shared<TransparentScreen>();
        navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The push is unanimated and the loop is drained, so the screen is settled under its
        // navigation bar before a test asks for that bar.
        navigation->pushViewController(screen, false);
        runUntilIdle();
        scrollView = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
        // With a height of 667, content of 2000 lets the list scroll to 1333, so offsets up to 500
        // in the tests are ones a user could reach.
        scrollView->setContentSize(CGSizeMake(375, 2000));
        // Index 0 puts the list behind everything else in the view, which leaves room for the
        // strip to lie above it.
        screen->view()->insertSubview(scrollView, 0);
    }

    // The strip: the sublayer of the screen's view with the given colour.
    std::shared_ptr<CALayer> strip(const ::CGColor& color) {
        // Looks the strip up by colour because the install call hands back no layer. A null result
        // is meaningful too: a test uses it to prove that no second strip was added.
        for (const auto& layer : screen->view()->layer()->sublayers())
            if (layer->backgroundColor() == color) return layer;
        return nullptr;
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<ZUNUIViewController> root;
    std::shared_ptr<TransparentScreen> screen;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<UIScrollView> scrollView;
};

TEST_F(ScrollBehaviors, StatusBarStripShowsBeyondTheDisplayOffset) {
    auto red = UIColor::redColor();
    zun_setScrollToDisplayStatusBarBehaviorWithScrollView(*screen, scrollView, red, 100);
    auto layer = strip(red->CGColor());
    // The loop below dereferences the layer, so the test has to stop here if none was installed.
    ASSERT_TRUE(layer);
    struct Step {
        CGFloat y;
        bool shown;
    };
    // The limit is exclusive: at exactly 100 the strip is still hidden and at 100.5 it shows.
    // Going from 300 to -20 checks that it hides again, also while the list is pulled past its
    // top.
    for (const Step& step : {Step{0, false}, Step{100, false}, Step{100.5, true}, Step{300, true}, Step{-20, false}}) {
        scrollView->setContentOffset(CGPointMake(0, step.y));
        EXPECT_EQ(!layer->isHidden(), step.shown) << step.y;
    }
    // 150 lies beyond the limit of 100, so the frame is read while the strip is on display.
    scrollView->setContentOffset(CGPointMake(0, 150));
    CGRect statusBar = UIApplication::sharedApplication()->statusBarFrame();
    // The status bar frame is in window coordinates, which the null view stands for, and must be
    // converted into the view that holds the layer.
    EXPECT_EQ(layer->frame(), screen->view()->convertRectFrom(statusBar, nullptr));
    EXPECT_EQ(screen->view()->layer()->sublayers().back(), layer);  // above everything

    // Installing again keeps the first colour and takes the new offset.
    zun_setScrollToDisplayStatusBarBehaviorWithScrollView(*screen, scrollView, UIColor::blueColor(), 200);
    EXPECT_EQ(strip(red->CGColor()), layer);
    EXPECT_FALSE(strip(UIColor::blueColor()->CGColor()));
    // No offset is set after the second install, so the install itself has to re-evaluate the
    // strip.
    EXPECT_TRUE(layer->isHidden());  // 150 is below the new offset
}

TEST_F(ScrollBehaviors, FadeFollowsTheOffsetBetweenHideAndShow) {
    auto bar = ownedNavigationBar(*screen);
    ASSERT_TRUE(bar);
    auto title = std::make_shared<UIView>(CGRectMake(0, 0, 100, 30));
    ownedNavigationItem(*screen)->setTitleView(title);
    auto color = UIColor::colorWithRed(1, 0, 0, 1);
    // The fade runs from hide offset 0 to show offset 200, so the bar's alpha is y / 200, clamped
    // to 0 and 1: 136 gives 0.68 and -30 gives 0.
    zun_setHideNavigationBarBehaviorWithScrollView(*screen, scrollView, 200, 0, color);
    auto blur = navigationBarBlurryBackgroundView(*screen);
    ASSERT_TRUE(blur);

    struct Step {
        CGFloat y, barAlpha, titleAlpha;
        bool blurShown;
    };
    // The title fades in over the last 64 points before 200, from 136 on: 168 gives 32 / 64 = 0.5
    // and 190 gives 54 / 64 = 0.84375. The blur takes over somewhere between 168 and 190, before
    // the bar's alpha reaches 1.
    const Step steps[] = {
        {0, 0, 0, false},        {-30, 0, 0, false},         {100, 0.5, 0, false}, {136, 0.68, 0, false},
        {168, 0.84, 0.5, false}, {190, 0.95, 0.84375, true}, {200, 1, 1, true},    {400, 1, 1, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.y);
        scrollView->setContentOffset(CGPointMake(0, step.y));
        EXPECT_NEAR(title->alpha(), step.titleAlpha, 1e-9);
        EXPECT_EQ(!blur->isHidden(), step.blurShown);
        auto background = bar->backgroundImageForBarMetrics(UIBarMetricsDefault);
        ASSERT_TRUE(background);
        if (step.blurShown) {
            EXPECT_EQ(background->size(), CGSizeZero);  // the blur shows instead of the flat colour
        } else {
            // Index 3 is the alpha byte of the first pixel. The tolerance of 1 absorbs rounding,
            // as 0.5 * 255 is 127.5.
            EXPECT_NEAR(background->pixelData()[3], step.barAlpha * 255, 1);
        }
        auto attributes = bar->titleTextAttributes();
        // A plain text title has to fade in step with a custom title view, so the colour's alpha
        // is held to the same number.
        auto titleColor = attributes[NSForegroundColorAttributeName].object<UIColor>();
        ASSERT_TRUE(titleColor);
        EXPECT_NEAR(titleColor->alpha(), step.titleAlpha, 1e-9);
    }
    // Beyond the show offset nothing is touched again.
    auto image = bar->backgroundImageForBarMetrics(UIBarMetricsDefault);
    scrollView->setContentOffset(CGPointMake(0, 500));
    // This compares image objects, not pixels: a redraw with an identical look would still fail.
    EXPECT_EQ(bar->backgroundImageForBarMetrics(UIBarMetricsDefault), image);
}

TEST_F(ScrollBehaviors, TitleFadesBeforeTheEndOfShortContent) {
    ownedNavigationItem(*screen)->setTitleView(std::make_shared<UIView>(CGRectMake(0, 0, 100, 30)));
    scrollView->setContentSize(CGSizeMake(375, 667 + 150));  // scrolls only to 150
    zun_setHideNavigationBarBehaviorWithScrollView(*screen, scrollView, 200, 0, UIColor::redColor());
    scrollView->setContentOffset(CGPointMake(0, 150));
    // Offset 200 is out of reach here, so the title follows the whole range instead: 150 / 200 =
    // 0.75. The 64-point rule would give 14 / 64, about 0.22, and the title could never become
    // readable.
    EXPECT_NEAR(ownedNavigationItem(*screen)->titleView()->alpha(), 0.75, 1e-9);

    // Installing twice reuses the fade; clearing stops it.
    zun_setHideNavigationBarBehaviorWithScrollView(*screen, scrollView, 100, 0, UIColor::redColor());
    // The offset is still 150, now beyond the new limit of 100, and the install applies that
    // without waiting for a scroll.
    EXPECT_NEAR(ownedNavigationItem(*screen)->titleView()->alpha(), 1, 1e-9);
    zun_clearAssociateObject(*screen);
    scrollView->setContentOffset(CGPointMake(0, 0));
    // A live fade would bring the alpha to 0 at offset 0, so a value still at 1 shows that
    // scrolling is no longer followed.
    EXPECT_NEAR(ownedNavigationItem(*screen)->titleView()->alpha(), 1, 1e-9);
}

}  // namespace
