/*
 * Checks the hint that a guidance manager lays over the application's main window: a hand pointing
 * at a rectangle, a text and a button that dismisses it. The fixture supplies that window through
 * an application delegate and puts a real button at the place most tests point to. Tests first
 * call pointToRect() or its mask variant, then inspect the placed views or simulate taps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "General/Controls/ZUNGuidanceManager.h"
#include "General/Controls/ZUNIgnoreAreaWithU9Button.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class GuidanceTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

class ZUNGuidanceManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        delegate = std::make_shared<GuidanceTestAppDelegate>();
        delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        delegate->mainWindow->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(delegate);
        target = UIButton::buttonWithType(UIButtonType::Custom);
        target->setFrame(CGRectMake(0, 20, 40, 44));
        delegate->mainWindow->addSubview(target);
        // The closure counts taps in the fixture, so a test can tell whether a touch got through
        // the overlay to the button beneath.
        target->addTarget(
            nullptr, [this](const std::shared_ptr<UIControl>&) { ++targetTaps; }, UIControlEventTouchUpInside);
    }
    std::shared_ptr<GuidanceTestAppDelegate> delegate;
    std::shared_ptr<UIButton> target;
    int targetTaps = 0;
};

TEST_F(ZUNGuidanceManagerTest, ShowsOverTheWindowUntilDismissed) {
    auto manager = ZUNGuidanceManager::manager();
    EXPECT_FALSE(manager->isShowing());
    manager->pointToRect(CGRectMake(0, 20, 40, 44), std::numbers::pi / 4, "长按选择返回哪一页",
                         UIImage::imageNamed("pop_back"));
    manager->animate();
    EXPECT_TRUE(manager->isShowing());
    EXPECT_EQ(manager->view()->superview(), delegate->mainWindow);
    EXPECT_EQ(manager->button()->superview(), delegate->mainWindow);
    // The running animation is looked up by its key on the hand's layer.
    EXPECT_NE(manager->handImageView()->layer()->animationForKey("scale"), nullptr);
    // Direction π/4 is the hand's own: no rotation; it sits below and right of the target.
    EXPECT_NEAR(std::atan2(manager->handImageView()->transform().b, manager->handImageView()->transform().a), 0, 1e-9);
    // The target rectangle's centre is (20, 42), so both comparisons place the hand beyond it.
    EXPECT_GT(manager->handImageView()->center().x, 20);
    EXPECT_GT(manager->handImageView()->center().y, 42);
    manager->dismiss();
    EXPECT_FALSE(manager->isShowing());
    // dismiss() hides the hand but leaves the view in place, so it can still be queried.
    EXPECT_TRUE(manager->handImageView()->isHidden());
}

TEST_F(ZUNGuidanceManagerTest, HandPointsFromItsDirection) {
    auto manager = ZUNGuidanceManager::manager();
    manager->pointToRectWithMask(CGRectMake(300, 20, 40, 40), 3 * std::numbers::pi / 4, "点此", nullptr);
    const auto t = manager->handImageView()->transform();
    // The hand turns by the direction minus its own π/4: 3π/4 - π/4 = π/2.
    EXPECT_NEAR(std::atan2(t.b, t.a), std::numbers::pi / 2, 1e-9);
    EXPECT_LT(manager->handImageView()->center().x, 320);  // down and to the left
    // This variant leaves the view without a mask; one exists only once makeMask() is given a
    // path.
    EXPECT_EQ(manager->view()->layer()->mask(), nullptr);
    manager->makeMask(UIBezierPath::bezierPathWithRect(CGRectMake(300, 20, 40, 40)));
    EXPECT_EQ(manager->view()->layer()->mask(), manager->maskLayer());
    manager->dismiss();
}

TEST_F(ZUNGuidanceManagerTest, DisabledButtonKeepsTheHintAndTheTargetStaysTouchable) {
    auto manager = ZUNGuidanceManager::manager();
    manager->pointToRect(CGRectMake(0, 20, 40, 44), std::numbers::pi / 4, "hint", nullptr);
    manager->enableButton(false);
    // The point (200, 400) lies outside the rectangle, so it would dismiss the hint if the button
    // were enabled.
    ASSERT_TRUE(PlatformTouchSimulator::tap(delegate->mainWindow, CGPointMake(200, 400)));
    EXPECT_TRUE(manager->isShowing());
    ASSERT_TRUE(PlatformTouchSimulator::tap(delegate->mainWindow, CGPointMake(20, 40)));
    EXPECT_EQ(targetTaps, 1);
    EXPECT_TRUE(manager->isShowing());

    manager->enableButton(true);
    // Enabling the button must not change touches inside the rectangle: the tap still reaches the
    // target, and the hint is dismissed only by the next tap outside it.
    ASSERT_TRUE(PlatformTouchSimulator::tap(delegate->mainWindow, CGPointMake(20, 40)));
    EXPECT_EQ(targetTaps, 2);
    ASSERT_TRUE(PlatformTouchSimulator::tap(delegate->mainWindow, CGPointMake(200, 400)));
    EXPECT_FALSE(manager->isShowing());
}

TEST_F(ZUNGuidanceManagerTest, TextStaysOnScreen) {
    auto manager = ZUNGuidanceManager::manager();
    manager->pointToRect(CGRectMake(0, 20, 40, 44), std::numbers::pi / 4, "hint", nullptr);
    manager->placeText("a text that runs past the right edge", CGPointMake(360, 300));
    // Centred on x 360, the text would cross the edge at 375, so the label is moved left until its
    // right edge touches it. The vertical centre is kept.
    EXPECT_NEAR(CGRectGetMaxX(manager->hintLabel()->frame()), 375, 1e-9);
    EXPECT_NEAR(manager->hintLabel()->center().y, 300, 1e-9);
    // Wider than the screen (a label sized to fit wraps at its current width).
    manager->hintLabel()->setFrame(CGRectMake(0, 0, 2000, 20));
    manager->placeText(std::string(120, 'w'), CGPointMake(360, 300));
    ASSERT_GT(manager->hintLabel()->frame().size.width, 375);
    // When the text cannot fit, the left edge wins, so its beginning stays readable.
    EXPECT_EQ(manager->hintLabel()->frame().origin.x, 0);
    manager->placeText("short", CGPointMake(100, 300));
    // The label is measured again for each text. Had it kept the earlier width, it would be pinned
    // to the left edge instead of centred on 100.
    EXPECT_NEAR(manager->hintLabel()->center().x, 100, 1e-9);
    manager->dismiss();
}

}  // namespace
