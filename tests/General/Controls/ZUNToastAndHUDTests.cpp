/*
 * Tests two ways of showing short messages over a page: toasts added to a host view, and a single
 * shared progress HUD placed in the window. Toasts come as plain, keyed, titled and activity
 * versions, and the tests follow their position, layout and lifetime by moving time forward
 * through fade in, display and fade out. HUD tests check how long a message stays, that a newer
 * one is not ended by an older timer, and what is really drawn, by counting pixels in a picture of
 * the window. The last one ties the network messages to the reachability status, which has to be
 * set before the manager is asked.
 */
#include <gtest/gtest.h>

#include "ControlsWindowTest.h"
#include "General/Controls/UIView+Toast.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "PictureInk.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class ZUNToastTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        // Toast positions are worked out from this view's 375 x 600, not from the window.
        host = std::make_shared<UIView>(CGRectMake(0, 0, 375, 600));
        window->addSubview(host);
    }
    std::shared_ptr<UIView> host;
};

// With no message and a default position there is nothing to build, so no empty box may appear.
TEST_F(ZUNToastTest, PlainToastWithNothingShowsNothing) {
    makeToast(host, std::nullopt, 2, ToastPosition{});
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ZUNToastTest, TwoPlainToastsShowAtOnceEachHiddenByItsOwnTimer) {
    makeToast(host, std::string("first"), 1.0, ToastPosition{});
    advance(0.5);
    // The second toast starts at 0.5 s. With fades of 0.2 s on both ends the first is gone at 1.4
    // s and the second at 1.9 s, so at 1.8 s just the second is left.
    makeToast(host, std::string("second"), 1.0, ToastPosition{std::string("TOP")});
    ASSERT_EQ(host->subviews().size(), 2u);
    const auto first = host->subviews()[0];
    const auto second = host->subviews()[1];
    EXPECT_DOUBLE_EQ(first->alpha(), 1.0);  // a new plain toast shows at once
    EXPECT_DOUBLE_EQ(second->center().y, second->frame().size.height / 2 + 10);
    // Without a position the toast goes to the bottom, 10 points from the edge.
    EXPECT_DOUBLE_EQ(first->center().y, 600 - first->frame().size.height / 2 - 10);
    advance(1.0);  // first: shown 0.2 s fade + 1.0 s, then a 0.2 s fade out
    advance(0.3);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), host);
    advance(1.0);
    EXPECT_EQ(second->superview(), nullptr);
}

TEST_F(ZUNToastTest, PlainToastLayoutHoldsTitleMessageAndImage) {
    auto titleOnly = viewForMessage(*host, std::nullopt, std::string("Title"), nullptr);
    ASSERT_NE(titleOnly, nullptr);
    ASSERT_EQ(titleOnly->subviews().size(), 1u);
    const CGRect title = titleOnly->subviews()[0]->frame();
    EXPECT_EQ(title.origin, CGPointMake(10, 10));
    // Ten points of padding on each side of the title.
    EXPECT_DOUBLE_EQ(titleOnly->frame().size.height, 10 + title.size.height + 10);
    EXPECT_DOUBLE_EQ(titleOnly->frame().size.width, 10 + title.size.width + 10);

    // The image is 4 x 4 but gets a fixed 80 x 80 frame, whatever its own size.
    auto image = std::make_shared<UIImage>(CGSizeMake(4, 4), 1);
    auto all = viewForMessage(*host, std::string("message"), std::string("Title"), image);
    ASSERT_EQ(all->subviews().size(), 3u);
    const CGRect titleFrame = all->subviews()[0]->frame();
    const CGRect messageFrame = all->subviews()[1]->frame();
    EXPECT_EQ(all->subviews()[2]->frame(), CGRectMake(10, 10, 80, 80));
    // Text starts after the padding, the image and one more padding: 10 + 80 + 10 = 100.
    EXPECT_DOUBLE_EQ(titleFrame.origin.x, 100);
    EXPECT_DOUBLE_EQ(messageFrame.origin.y, 10 + titleFrame.size.height + 10);
    // The taller column decides the height. The image needs 10 + 80 + 10 = 100, so a short text
    // cannot make the box lower than that.
    EXPECT_DOUBLE_EQ(all->frame().size.height, std::max(messageFrame.origin.y + messageFrame.size.height + 10, 100.0));
    EXPECT_TRUE(all->backgroundColor()->isEqual(*UIColor::blackColor()->colorWithAlphaComponent(0.8)));
}

// The position is either a name or a point, and a default one holds no name.
struct PositionCase {
    ToastPosition position;
    CGPoint expected;  // for a host 375 × 600 and a toast 40 high
};

class ZUNToastPositionTest : public ZUNToastTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ZUNToastPositionTest, PositionsPlaceTheCentre) {
    // A bare view will do, since the result depends on the toast's size and not on its content.
    UIView toast(CGRectMake(0, 0, 100, 40));
    EXPECT_EQ(centerPointForPosition(*host, GetParam().position, toast), GetParam().expected);
}

// With a height of 40 the top centre is 20 + 10 = 30 and the bottom one 600 - 20 - 10 = 570. Names
// match in upper or lower case, an unknown or missing one falls back to the bottom, and a point is
// used as the centre unchanged.
INSTANTIATE_TEST_SUITE_P(
    Positions, ZUNToastPositionTest,
    ::testing::Values(PositionCase{std::string("top"), {187.5, 30}}, PositionCase{std::string("Top"), {187.5, 30}},
                      PositionCase{std::string("CENTER"), {187.5, 300}},
                      PositionCase{std::string("bottom"), {187.5, 570}}, PositionCase{ToastPosition{}, {187.5, 570}},
                      PositionCase{std::string("middle"), {187.5, 570}}, PositionCase{CGPointMake(12, 34), {12, 34}}));

TEST_F(ZUNToastTest, KeyedToastKeepsItsBoxRestartsItsTimeAndLetsTouchesThrough) {
    makeToastReplacingPreviousToastWithKey(host, "1", "volume", 1.0, ToastPosition{std::string("center")});
    ASSERT_EQ(host->subviews().size(), 1u);
    const auto toast = host->subviews()[0];
    // The box is a square of 103/720 of the screen's width, rounded: a width of 375 would give
    // 53.6 and so 54.
    const CGFloat side = std::round(UIScreen::mainScreen()->bounds().size.width * 103 / 720);
    EXPECT_EQ(toast->frame().size, CGSizeMake(side, side));
    // Touches must reach what lies beneath, so the toast itself takes none.
    EXPECT_FALSE(toast->isUserInteractionEnabled());
    advance(1.0);
    // The same key brings back the same view: the text changes, the box keeps its size and the
    // display time starts over.
    makeToastReplacingPreviousToastWithKey(host, "a much much longer text than the box", "volume", 1.0,
                                           ToastPosition{std::string("center")});
    EXPECT_EQ(host->subviews().size(), 1u);
    EXPECT_EQ(host->subviews()[0], toast);
    EXPECT_EQ(toast->frame().size, CGSizeMake(side, side));
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(toast->viewWithTag(99))->text(),
              "a much much longer text than the box");
    advance(1.0);  // the old timer would have fired by now
    EXPECT_EQ(toast->superview(), host);
    // By now 1.6 s have passed since the second call, enough for its 1.0 s and the fades.
    advance(0.6);
    EXPECT_EQ(toast->superview(), nullptr);

    // Shown again after it was hidden, it fades in from transparent.
    makeToastReplacingPreviousToastWithKey(host, "2", "volume", 1.0, ToastPosition{});
    EXPECT_EQ(toast->superview(), host);
    // The same view is used again after it was hidden, so its opacity must be put back to the
    // start of the fade and not left at full.
    EXPECT_LT(toast->layer()->presentationLayer()->opacity(), 0.5);
}

TEST_F(ZUNToastTest, TitledToastFadesInWithTheStyleSheetLook) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    makeTitledToast(host, "+ 5 钻石", 2.0, ToastPosition{std::string("center")}, "Daily task");
    ASSERT_EQ(host->subviews().size(), 1u);
    const auto toast = host->subviews()[0];
    // The view's alpha is at its end value at once; the fade can be seen in the presentation layer
    // alone.
    EXPECT_DOUBLE_EQ(toast->alpha(), 1.0);
    EXPECT_LT(toast->layer()->presentationLayer()->opacity(), 0.5);
    EXPECT_DOUBLE_EQ(toast->layer()->cornerRadius(), sheet->titledToastCornerRadius());
    // Two lines of text, the spacing between them and a group spacing above and below.
    EXPECT_DOUBLE_EQ(toast->frame().size.height, sheet->fontOfH3()->lineHeight() + sheet->fontOfH6()->lineHeight() +
                                                     sheet->lengthOfVerticalSpacing4() +
                                                     2 * sheet->lengthOfVerticalGroupSpacing());
    // Fade in, display time and fade out.
    advance(0.3 + 2.0 + 0.3);
    EXPECT_EQ(toast->superview(), nullptr);
}

TEST_F(ZUNToastTest, ActivityBoxIsShownOnceAndHiddenOnce) {
    // Hiding with no box shown must do nothing and must not disturb the calls that follow.
    hideToastActivity(host);
    makeToastActivity(host);
    makeToastActivity(host);
    EXPECT_EQ(host->subviews().size(), 1u);
    auto box = toastActivityView(*host);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center(), CGPointMake(187.5, 300));
    // One hide is enough after two shows: the calls are not counted.
    hideToastActivity(host);
    advance(0.5);
    EXPECT_EQ(toastActivityView(*host), nullptr);
    EXPECT_TRUE(host->subviews().empty());
}

TEST_F(ZUNToastTest, TapHandlerStopsTheTimerRunsTheCallbackAndHides) {
    auto toast = viewForMessage(*host, std::string("tap me"), std::nullopt, nullptr);
    int taps = 0;
    // The display time of 10 s is far longer than the test runs, so the toast can be gone at the
    // end through the tap alone.
    showToast(host, toast, 10, ToastPosition{}, [&] { ++taps; });
    advance(0.3);
    handleToastTapped(host, toast);
    EXPECT_EQ(taps, 1);
    advance(0.3);
    EXPECT_EQ(toast->superview(), nullptr);
}

class ZUNProgressHUDTest : public ZUNToastTest {};

TEST_F(ZUNProgressHUDTest, MessagesDismissThemselvesAfterTheirDisplayTimeSpinnersStay) {
    ZUNProgressHUD::showWithStatus("Loading");
    EXPECT_TRUE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Spinner);
    EXPECT_EQ(ZUNProgressHUD::sharedView()->superview(), window);
    // A spinner has no display time and stays until something replaces or dismisses it.
    advance(10);
    EXPECT_TRUE(ZUNProgressHUD::isVisible());

    ZUNProgressHUD::showSuccessWithStatus(std::string("Saved"));
    const double duration = ZUNProgressHUD::displayDurationForString(std::string("Saved"));
    EXPECT_DOUBLE_EQ(duration, 1.5);
    // Checks just before and just after 1.5 s. The HUD counts as not visible as soon as the
    // dismissal starts, while its view leaves the window after the fade.
    advance(duration - 0.05);
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Success);
    advance(0.1);
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    advance(0.5);
    EXPECT_EQ(ZUNProgressHUD::sharedView()->superview(), nullptr);

    // A newer message is not cut short by an older one's dismissal.
    ZUNProgressHUD::showErrorWithStatus(std::string("A"));
    advance(1.0);
    // "A" would end at 1.5 s and "B", shown at 1.0 s, ends at 2.5 s. At 2.0 s "B" must still be
    // there.
    ZUNProgressHUD::showErrorWithStatus(std::string("B"));
    advance(1.0);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "B");
    ZUNProgressHUD::dismiss();
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
}

// On screen the HUD is a box of its background colour in the middle of the
// window, over a white page, once it has faded in.
TEST_F(ZUNProgressHUDTest, TheBoxIsDrawnInItsColourOverThePage) {
    host->setBackgroundColor(UIColor::whiteColor());
    ZUNProgressHUD::setHUDBackgroundColor(UIColor::colorWithWhite(0, 0.8));
    ZUNProgressHUD::setHUDForegroundColor(UIColor::whiteColor());
    ZUNProgressHUD::showErrorWithStatus(std::string("网络不给力"));
    // During the fade the box would be lighter than its final colour, and the pixel check below
    // would fail.
    advance(ZUNProgressHUD::kFadeDuration + 0.05);
    const auto hud = ZUNProgressHUD::sharedView();
    // Converting to a null view gives window coordinates, the same as those of the picture.
    const CGRect box = hud->hudView()->convertRect(hud->hudView()->bounds(), nullptr);
    ASSERT_GT(box.size.width, 0);
    EXPECT_TRUE(CGRectContainsPoint(box, CGPointMake(375.0 / 2, 300))) << "in the middle of the page";
    const auto picture = PictureInk::ofWindow(window);
    ASSERT_TRUE(picture.valid());
    // 80 % black over white: 51 in each channel. The corners are round.
    const CGRect inner = CGRectInset(box, 16, 16);
    const auto boxColour = UIColor::colorWithWhite(0.2, 1);
    // The inset keeps clear of the round corners. More than half is asked for, not the whole,
    // because the icon and the text are drawn in white inside the box.
    EXPECT_GT(picture.countIn(inner, PictureInk::near(*boxColour, 4)), picture.pixelsIn(inner) / 2);
    EXPECT_EQ(picture.countIn(CGRectMake(0, 100, 375, 20), PictureInk::near(*boxColour, 4)), 0u)
        << "the page above the box stays white";
    ZUNProgressHUD::dismiss();
}

TEST_F(ZUNProgressHUDTest, DisplayTimeGrowsWithTheTextWithinItsBounds) {
    // 1.5 s is the lower bound, also for no text at all, and 5.0 s the upper one, reached by 500
    // characters. Thirty characters lie between them at 2.3 s.
    EXPECT_DOUBLE_EQ(ZUNProgressHUD::displayDurationForString(std::nullopt), 1.5);
    EXPECT_NEAR(ZUNProgressHUD::displayDurationForString(std::string(30, 'x')), 2.3, 1e-9);
    EXPECT_DOUBLE_EQ(ZUNProgressHUD::displayDurationForString(std::string(500, 'x')), 5.0);
}

TEST_F(ZUNProgressHUDTest, NetworkFailureMessagesFollowReachability) {
    ZUNProgressHUD::setErrorImage(UIImage::imageNamed("ic_notification_fail"));
    // Set before monitoring starts, so the manager begins with a reachable network.
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    // While the network is reachable the check returns false and shows nothing;
    // zun_showNetworkFailure shows its message regardless of the status.
    EXPECT_FALSE(zun_checkAndShowNetworkFailure());
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    zun_showNetworkFailure();
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "网络不给力，请稍候");
    EXPECT_EQ(ZUNProgressHUD::currentImage(), UIImage::imageNamed("ic_notification_fail"));

    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    // The manager learns of the new status with a delay, so the test has to wait; asking at once
    // could still get the old answer.
    runUntil([] { return !NetworkReachabilityManager::sharedManager()->isReachable(); });
    // Offline, the check shows a message and an image of its own, as kind Image and not Error.
    EXPECT_TRUE(zun_checkAndShowNetworkFailure());
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Image);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "最遥远的距离，就是没有网络");
    EXPECT_EQ(ZUNProgressHUD::currentImage(), UIImage::imageNamed("ic_notification_alert"));
    // Without this, the comparison above would also pass if the picture could not be loaded, since
    // both sides would be null.
    ASSERT_NE(ZUNProgressHUD::currentImage(), nullptr);
}

}  // namespace
