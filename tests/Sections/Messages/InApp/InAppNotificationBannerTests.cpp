// The in-app banner: one item at a time, its timer, the drag that stretches
// or dismisses it, and the default item's buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/AudioToolbox/AudioServices.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Messages/InApp/ZUNInAppNotificationManager.h"

namespace {

class InAppBannerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
        window = std::make_shared<UIWindow>(PlatformDevice::screenBounds());
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
        banner = ZUNInAppNotificationManager::manager();
    }
    static std::shared_ptr<ZUNInAppNotificationItem> item(double duration) {
        auto item = std::make_shared<ZUNInAppNotificationItem>();
        item->view = std::make_shared<UIView>();
        item->duration = duration;
        item->needAlertSound = false;
        return item;
    }
    double bannerY() const { return banner->notificationView()->frame().origin.y; }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNInAppNotificationManager> banner;
};

TEST_F(InAppBannerTest, ANewItemReplacesTheCurrentOneAndRestartsTheTimer) {
    EXPECT_EQ(banner->notificationView()->superview(), window);
    EXPECT_EQ(bannerY(), -84);  // hidden: round(320 × 144 / 720) + 20 above the top
    auto a = item(3.5);
    auto b = item(4.0);
    banner->showNotification(a);
    advance(0.3);
    EXPECT_EQ(bannerY(), 0);
    advance(3.0);
    banner->showNotification(b);
    EXPECT_EQ(banner->currentNotificationItem(), b);
    EXPECT_EQ(a->view->superview(), nullptr);
    EXPECT_EQ(b->view->superview(), banner->containerView());
    auto transition =
        std::dynamic_pointer_cast<CATransition>(banner->containerView()->layer()->animationForKey(kCATransition));
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->type, kCATransitionPush);
    EXPECT_EQ(transition->subtype, kCATransitionFromBottom);
    advance(3.9);  // A's time has long passed; B's has not
    EXPECT_EQ(banner->currentNotificationItem(), b);
    advance(0.2);
    EXPECT_EQ(banner->currentNotificationItem(), nullptr);
    advance(0.3);
    EXPECT_EQ(bannerY(), -84);
    EXPECT_EQ(b->view->superview(), nullptr);
}

TEST_F(InAppBannerTest, AnItemShownAgainDuringItsHideAnimationKeepsItsView) {
    auto a = item(3.5);
    banner->showNotification(a);
    advance(0.3);
    banner->dismissNotification(a);
    advance(0.1);
    banner->showNotification(a);
    advance(0.5);
    EXPECT_EQ(a->view->superview(), banner->containerView());
    EXPECT_EQ(bannerY(), 0);

    // Dismissing an item that is not current does nothing.
    banner->dismissNotification(item(1));
    EXPECT_EQ(banner->currentNotificationItem(), a);
}

TEST_F(InAppBannerTest, CancellingTheAutoDismissKeepsTheItem) {
    auto a = item(1);
    banner->showNotification(a);
    banner->cancleAutoDismiss();
    advance(10);
    EXPECT_EQ(banner->currentNotificationItem(), a);
    ASSERT_TRUE(PlatformTouchSimulator::tap(banner->closeButton()));
    advance(0.3);
    EXPECT_EQ(banner->currentNotificationItem(), nullptr);
}

TEST_F(InAppBannerTest, DraggingStretchesFollowsAndDecides) {
    banner->showNotification(item(3.5));
    advance(0.3);
    struct Stretch {
        double offset;
        double y, height;
    };
    const Stretch stretches[] = {
        {0, 0, 84}, {99, 0, 116}, {10000, 0, 148.00069483642981}, {1e6, 0, 168}, {-30, -30, 84}};
    for (const auto& s : stretches) {
        SCOPED_TRACE(s.offset);
        banner->updateNavigationViewFrameWithOffsetY(s.offset);
        EXPECT_DOUBLE_EQ(bannerY(), s.y);
        EXPECT_NEAR(banner->notificationView()->frame().size.height, s.height, 1e-9);
    }
    struct Release {
        double offset, velocity;
        bool hides;
    };
    const Release releases[] = {
        {10, -350, true},  // a flick up hides from anywhere
        {10, -349, false}, {-41, 50, false}, {-42, 50, true}, {-60, 51, false}, {-60, 0, true},
    };
    for (const auto& r : releases) {
        SCOPED_TRACE(std::to_string(r.offset) + " at " + std::to_string(r.velocity));
        banner->updateNavigationViewFrameWithOffsetY(r.offset);
        EXPECT_EQ(banner->shouldHideNavigationView(r.velocity), r.hides);
    }
}

TEST_F(InAppBannerTest, TheAlertSoundFollowsTheUsersSetting) {
    auto application = UIApplication::sharedApplication();
    for (bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn);
        PlatformSystemSounds::clear();
        application->registerForRemoteNotifications();
        application->simulateRemoteNotificationRegistration(dataFromString("token"));
        application->simulateUserNotificationSettings(std::make_shared<UIUserNotificationSettings>(
            soundOn ? (UIUserNotificationTypeSound | UIUserNotificationTypeAlert) : UIUserNotificationTypeAlert));
        auto sounding = item(3.5);
        sounding->needAlertSound = true;
        banner->showNotification(sounding);
        banner->showNotification(item(3.5));  // a silent item plays nothing
        std::size_t alerts = 0;
        for (const auto& event : PlatformSystemSounds::events()) {
            if (event.kind == PlatformSystemSoundEvent::Kind::Alert) ++alerts;
        }
        EXPECT_EQ(alerts, soundOn ? 1u : 0u);
    }
}

TEST_F(InAppBannerTest, TheDefaultItemsButtonsAndBody) {
    int accepted = 0, ignored = 0, opened = 0;
    auto friendRequest = std::make_shared<ZUNInAppNotificationDefaultItem>();
    friendRequest->displayView = std::make_shared<UIView>();
    friendRequest->actions = {{"接受", [&] { ++accepted; }}, {"忽略", [&] { ++ignored; }}};
    friendRequest->duration = 3.5;
    EXPECT_TRUE(friendRequest->needAlertSound);  // the sound is on unless a caller turns it off
    friendRequest->needAlertSound = false;
    banner->showNotification(friendRequest);
    advance(0.3);
    ASSERT_TRUE(friendRequest->view);
    window->layoutIfNeeded();
    auto accept = std::dynamic_pointer_cast<UIButton>(friendRequest->view->subviews().at(0));
    auto ignore = std::dynamic_pointer_cast<UIButton>(friendRequest->view->subviews().at(1));
    ASSERT_TRUE(accept && ignore);
    EXPECT_EQ(accept->titleForState(UIControlStateNormal), "接受");
    EXPECT_GT(accept->frame().origin.x, ignore->frame().origin.x);  // the first action is rightmost
    EXPECT_LE(friendRequest->displayView->frame().origin.x + friendRequest->displayView->frame().size.width,
              ignore->frame().origin.x);

    // Two taps within 0.4 s run the action once (the second lands on the
    // body, which has no action yet).
    ASSERT_TRUE(PlatformTouchSimulator::tap(accept));
    advance(0.1);
    (void)PlatformTouchSimulator::tap(accept);
    EXPECT_EQ(accepted, 0);  // the action runs after the pause
    advance(0.5);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(banner->currentNotificationItem(), nullptr);

    // The body: its action, then the banner goes; without one, nothing.
    friendRequest->action = [&] { ++opened; };
    banner->showNotification(friendRequest);
    advance(0.3);
    static_cast<UIControl&>(*friendRequest->view).sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(banner->currentNotificationItem(), nullptr);
    friendRequest->action = nullptr;
    banner->showNotification(friendRequest);
    static_cast<UIControl&>(*friendRequest->view).sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(banner->currentNotificationItem(), friendRequest);
    EXPECT_EQ(ignored, 0);
}

}  // namespace
