/*
 * Checks the behaviour the recruitment screens share: theme, back button, popping by class and the
 * web page of the about tab. The fixture puts up the recruitment window first, which also gives
 * HRResource its window and AppInfo its app name. Each test then sets its own root controller on
 * that window and uses advance to let transitions finish before it reads the stack.
 */
#include <gtest/gtest.h>

#include "../View/RecruitmentTestWindow.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/ViewController/AboutSubVC.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/UINavigationController+Extension.h"
#include "Sections/Recruitment/ViewController/ZPAboutViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// Two empty classes give the stack screens of different types, which is what popping by class goes
// by.
class ScreenA : public BaseVC {};
class ScreenB : public BaseVC {};

class RecruitmentBaseScreenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
    }
    // The left bar item must exist, as it is used unchecked. The result is null if its custom view
    // is not a UIButton.
    std::shared_ptr<UIButton> backButton(const std::shared_ptr<UIViewController>& screen) {
        return std::dynamic_pointer_cast<UIButton>(screen->navigationItem()->leftBarButtonItem()->customView());
    }
    std::shared_ptr<RecruitmentTestAppDelegate> app;
};

TEST_F(RecruitmentBaseScreenTest, ScreensTakeTheThemeAndABackButtonThatPops) {
    auto root = std::make_shared<ScreenA>();
    auto navigation = UINavigationController::initWithRootViewController(root);
    app->mainWindow->setRootViewController(navigation);
    auto second = std::make_shared<ScreenB>();
    navigation->pushViewController(second, false);
    advance(1);
    // The colours are compared by value, so the view need not hold the theme's own object.
    EXPECT_EQ(*second->view()->backgroundColor(), *HRResource::share()->viewBackgroundColor());
    EXPECT_EQ(second->edgesForExtendedLayout(), UIRectEdgeNone);
    EXPECT_EQ(second->preferredStatusBarStyle(), UIStatusBarStyleLightContent);
    auto back = backButton(second);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame().size, CGSizeMake(30, 20));
    EXPECT_TRUE(back->currentImage());
    // With two screens on the stack, back pops one and leaves the root.
    second->onTouchBack();
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    second->setTitle("职位详情");
    // An empty title must not overwrite the remembered one, so lastTitle still gives the text set
    // before it.
    second->setTitle("");
    EXPECT_EQ(second->lastTitle(), "职位详情");
}

TEST_F(RecruitmentBaseScreenTest, BackOnTheFirstScreenOfAPresentationDismissesIt) {
    auto host = std::make_shared<UIViewController>();
    app->mainWindow->setRootViewController(host);
    auto first = std::make_shared<ScreenA>();
    auto navigation = UINavigationController::initWithRootViewController(first);
    host->presentViewController(navigation, false, nullptr);
    advance(1);
    ASSERT_EQ(host->presentedViewController(), navigation);
    // The screen is the root of its navigation stack, so there is nothing to pop and back has to
    // close the presentation instead.
    first->onTouchBack();
    advance(1);
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(RecruitmentBaseScreenTest, PopToClassGoesToTheLowestMatchingScreen) {
    auto root = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(root);
    app->mainWindow->setRootViewController(navigation);
    auto lowerA = std::make_shared<ScreenA>();
    // With the root the stack becomes root, A, B, A, B: five screens, with ScreenA at indexes 1
    // and 3.
    for (const auto& screen : std::vector<std::shared_ptr<UIViewController>>{
             lowerA, std::make_shared<ScreenB>(), std::make_shared<ScreenA>(), std::make_shared<ScreenB>()}) {
        navigation->pushViewController(screen, false);
    }
    advance(1);
    popToViewControllerByClass<AboutSubVC>(navigation);
    advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), 5u) << "none of that class: nothing";
    // The search starts at the bottom, so it stops at index 1 and not at the nearer ScreenA at
    // index 3, which is also on the stack. Comparing with lowerA tells the two apart.
    popToViewControllerByClass<ScreenA>(navigation);
    advance(1);
    EXPECT_EQ(navigation->topViewController(), lowerA);
}

TEST_F(RecruitmentBaseScreenTest, AboutTabLoadsTheServersAboutPageAndTheEndOfTheLoadTakesTheHUD) {
    // The host already ends in a path, and the about page's path is appended to it.
    AppInfo::share()->setHost("http://127.0.0.1:9/otherPortals");
    auto about = std::make_shared<ZPAboutViewController>();
    app->mainWindow->setRootViewController(UINavigationController::initWithRootViewController(about));
    // Asking for the view makes the controller load it, which creates the web view and starts the
    // request. The progress HUD must be up at once, before the run loop has turned.
    about->view();
    ASSERT_TRUE(about->webView());
    ASSERT_TRUE(about->webView()->request());
    EXPECT_EQ(about->webView()->request()->URL()->absoluteString(), "http://127.0.0.1:9/otherPortals/about/index");
    EXPECT_TRUE(ZUNProgressHUD::isVisible());
    // Only the end of loading is awaited, not a page that arrived: the HUD has to go whatever the
    // outcome.
    EXPECT_TRUE(runUntil([&] { return !about->webView()->isLoading() && !ZUNProgressHUD::isVisible(); }));
    // A new size for the view must carry over to the web view, which fills it.
    about->view()->setFrame(CGRectMake(0, 0, 320, 400));
    about->view()->layoutIfNeeded();
    EXPECT_EQ(about->webView()->frame(), CGRectMake(0, 0, 320, 400));
}

}  // namespace
