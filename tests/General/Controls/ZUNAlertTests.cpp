/*
 * Drives the alert and action sheet wrappers through showing, tapping and dismissing, and checks
 * the search for the front-most view controller. The wrapper tests run once for a system version
 * below 8.0 and once for one above, because the wrappers use different platform classes there. The
 * fixture builds a window with a navigation stack and hands it to the application through a
 * delegate, which gives an alert a screen to appear from. PlatformAlertRecorder tells what was
 * shown and what is still visible; time is moved on in between so that animations can end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNAlertView.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "ScreenTesting.h"

namespace {

// The search for the front-most screen starts from the window this delegate returns. With no
// delegate set it finds nothing, as the last test shows.
class AlertTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

// The app's window with a navigation controller of two screens, for both
// generations of the system (the parameter is the system version).
class ZUNAlertTest : public PlatformTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Has to come before any wrapper is made: an alert already has its platform object, chosen
        // by version, right after construction.
        PlatformDevice::setSystemVersion(GetParam());
        delegate = std::make_shared<AlertTestAppDelegate>();
        delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        first = std::make_shared<UIViewController>();
        top = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(first);
        // Pushed without animation, so top is the visible screen straight away and first lies
        // beneath it.
        navigation->pushViewController(top, false);
        delegate->mainWindow->setRootViewController(navigation);
        delegate->mainWindow->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(delegate);
        advance(0.1);
    }
    // A text comparison, which suits versions with a one-digit major number: 7.1 sorts before 8.0
    // and 9.3 after it.
    bool older() const { return std::string(GetParam()) < "8.0"; }
    // Taps the front-most alert's button with that title once it can take taps.
    bool tap(const std::string& title) {
        advance(0.5);
        return tapAlertButton(title);
    }

    std::shared_ptr<AlertTestAppDelegate> delegate;
    std::shared_ptr<UIViewController> first, top;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_P(ZUNAlertTest, AlertShowsItsButtonsInOrderAndRunsTheTappedBlock) {
    std::vector<std::string> ran;
    {
        auto alert = std::make_shared<ZUNAlertView>("确认删除好友?", "将会同时把我从对方的好友列表中删除");
        // Exactly one of the two platform objects exists, depending on the version.
        EXPECT_EQ(alert->alertView() != nullptr, older());
        EXPECT_EQ(alert->alertController() != nullptr, !older());
        EXPECT_TRUE(alert->animate());
        alert->addButtonWithTitle("取消", nullptr);
        alert->addButtonWithTitle("确认删除", [&] { ran.push_back("delete"); });
        EXPECT_TRUE(alert->show());
        if (!older()) {
            EXPECT_EQ(top->presentedViewController(), alert->alertController());  // from the front-most screen
        }
    }  // the caller lets go at once
    // The test's own pointer is gone by now while the alert is still up. The tap further down must
    // still run the block, so showing has to keep alive what the buttons need.
    advance(0.5);
    const auto record = PlatformAlertRecorder::shownAlerts().at(0);
    EXPECT_EQ(record.kind, older() ? "alertView" : "alert");
    EXPECT_EQ(record.title, "确认删除好友?");
    EXPECT_EQ(record.message, "将会同时把我从对方的好友列表中删除");
    EXPECT_EQ(record.buttonTitles, (std::vector<std::string>{"取消", "确认删除"}));
    EXPECT_TRUE(tap("确认删除"));
    EXPECT_EQ(ran, std::vector<std::string>{"delete"});
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());

    auto untitled = std::make_shared<ZUNAlertView>(std::nullopt, "m");
    untitled->addButtonWithTitle("好", nullptr);
    // A missing title is turned into an empty string, and the platform alert gets that too.
    EXPECT_EQ(untitled->title(), "");
    ASSERT_TRUE(untitled->show());
    advance(0.5);
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().at(1).title, "");
    EXPECT_TRUE(tap("好"));  // a button without a block just closes
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    // The one entry is from the first alert; closing the second ran nothing.
    EXPECT_EQ(ran.size(), 1u);
}

TEST_P(ZUNAlertTest, SheetKeepsTheButtonsOfItsFirstShowing) {
    std::vector<std::string> ran;
    auto sheet = std::make_shared<ZUNActionSheet>("性别");
    EXPECT_EQ(sheet->buttonCount(), 0u);
    sheet->addButtonWithStyle(0, "男", [&] { ran.push_back("male"); });
    sheet->addButtonWithStyle(0, "女", [&] { ran.push_back("female"); });
    sheet->addButtonWithStyle(1, "取消", nullptr);
    // Three buttons are pending, so 0 to 2 are valid places. Index 3 equals the count and is
    // ignored, while the insertion at 1 below is taken: 3 + 1 = 4.
    sheet->insertButtonAtIndex(3, "too far", nullptr);  // not below the pending count: nothing
    sheet->insertButtonAtIndex(1, "保密", [&] { ran.push_back("secret"); });
    EXPECT_EQ(sheet->buttonCount(), 4u);
    EXPECT_TRUE(sheet->isNeedToAddAction());
    // The first showing moves the pending buttons onto the platform sheet. After that the pending
    // list is empty and the count comes from the sheet itself.
    ASSERT_TRUE(sheet->showInContainer(top));
    EXPECT_EQ(sheet->buttonCount(), 4u);  // now counted on the sheet
    EXPECT_TRUE(sheet->actions().empty());
    EXPECT_FALSE(sheet->isNeedToAddAction());
    advance(0.5);
    auto record = PlatformAlertRecorder::shownAlerts().at(0);
    EXPECT_EQ(record.kind, "actionSheet");
    EXPECT_EQ(record.title, "性别");
    std::vector<std::string> titles = record.buttonTitles;
    // Sorted so that the check does not depend on where the sheet places its buttons; the expected
    // titles stand in byte order.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"保密", "取消", "女", "男"}));
    EXPECT_TRUE(tap("保密"));
    EXPECT_EQ(ran, std::vector<std::string>{"secret"});

    // Shown again: buttons added in between are dropped.
    sheet->addButtonWithStyle(0, "later", nullptr);
    // Four buttons on the sheet plus one pending; the next showing brings the count back to 4.
    EXPECT_EQ(sheet->buttonCount(), 5u);
    ASSERT_TRUE(sheet->showInContainer(top));
    EXPECT_EQ(sheet->buttonCount(), 4u);
    advance(0.5);
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().at(1).buttonTitles.size(), 4u);
    sheet->dismiss();
    advance(0.5);
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    // Dismissing from code runs no button's block, so the only entry is still the earlier tap.
    EXPECT_EQ(ran, std::vector<std::string>{"secret"});
}

TEST_P(ZUNAlertTest, ASheetWithOnlyACancelButtonTakesItsButtonsAtTheNextShowing) {
    auto sheet = std::make_shared<ZUNActionSheet>();
    sheet->dismiss();  // never shown: nothing happens
    sheet->addButtonWithStyle(1, "取消", nullptr);
    ASSERT_TRUE(sheet->showInContainer(top));
    advance(0.5);
    EXPECT_TRUE(tap("取消"));
    sheet->addButtonWithStyle(2, "删除", nullptr);
    // The older sheet carries only its cancel button, so the new one is added;
    // an alert controller carries an action already, so it is not.
    EXPECT_EQ(sheet->isNeedToAddAction(), older());
    ASSERT_TRUE(sheet->showInContainer(top));
    advance(0.5);
    // Two on the older system, the cancel button and the added one; on the newer one the cancel
    // button alone.
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().at(1).buttonTitles.size(), older() ? 2u : 1u);
    EXPECT_FALSE(sheet->showInContainer(nullptr));
}

// One version on either side of 8.0, so every TEST_P above runs twice and both branches of older()
// are covered.
INSTANTIATE_TEST_SUITE_P(Generations, ZUNAlertTest, ::testing::Values("7.1", "9.3"));

TEST(ZUNFrontmostTest, FollowsPresentedNavigationAndTabControllers) {
    EXPECT_EQ(zun_frontmostViewControllerFrom(nullptr), nullptr);
    auto plain = std::make_shared<UIViewController>();
    EXPECT_EQ(zun_frontmostViewControllerFrom(plain), plain);
    auto emptyNavigation = std::make_shared<UINavigationController>();
    // A container without children is itself the answer, not null.
    EXPECT_EQ(zun_frontmostViewControllerFrom(emptyNavigation), emptyNavigation);
    auto tabs = std::make_shared<UITabBarController>();
    EXPECT_EQ(zun_frontmostViewControllerFrom(tabs), tabs);
    auto inner = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(inner);
    // The first tab is the selected one, so the search goes from the tab controller to the
    // navigation controller and on to its top screen.
    tabs->setViewControllers({navigation, std::make_shared<UIViewController>()});
    EXPECT_EQ(zun_frontmostViewControllerFrom(tabs), inner);
}

TEST(ZUNFrontmostTest, NoAppWindowMeansNothingToPresentFrom) {
    // The application object is shared between tests and may still have a delegate from an earlier
    // one, so it is cleared explicitly.
    UIApplication::sharedApplication()->setDelegate(nullptr);
    EXPECT_EQ(zun_appFrontmostViewController(), nullptr);
    // Selects the alert controller form, which has to be presented from a screen. With none to be
    // found, show answers false.
    PlatformDevice::setSystemVersion("9.3");
    auto alert = std::make_shared<ZUNAlertView>("t", "m");
    EXPECT_FALSE(alert->show());
}

}  // namespace
