#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "General/Account/ZUNAccountDesign.h"
#include "General/Account/ZUNLoginPopUpView.h"
#include "General/Account/ZUNLoginTypeView.h"
#include "General/Base/Login/ZUNLoginFlowServices.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"

namespace {

class ZUNLoginTypeViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window;
};

TEST_F(ZUNLoginTypeViewTest, LengthsFollowTheScreenWidthAndTouchesDarkenIt) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto view = ZUNLoginTypeView::initWithFrame(CGRectMake(10, 100, 300, 60));
    EXPECT_DOUBLE_EQ(view->imageWidth(), 50 * width / 720);
    EXPECT_DOUBLE_EQ(view->imageLeading(), 46 * width / 720);
    EXPECT_DOUBLE_EQ(view->textLeading(), 200 * width / 720);
    EXPECT_DOUBLE_EQ(view->fontSize(), 36 * width / 720);
    window->addSubview(view);
    window->layoutIfNeeded();
    EXPECT_NEAR(view->imageView()->frame().origin.x, 46 * width / 720, 0.5);  // laid out on whole pixels
    EXPECT_NEAR(view->imageView()->frame().size.width, 50 * width / 720, 0.5);
    EXPECT_NEAR(view->label()->frame().origin.x, 200 * width / 720, 0.5);

    // A tap without an action does nothing; the text and image show at once.
    EXPECT_TRUE(PlatformTouchSimulator::tap(view));
    view->setText("abc");
    EXPECT_EQ(view->label()->text(), "abc");

    int clicks = 0;
    std::shared_ptr<UIView> clicked;
    view->setClickAction([&](const std::shared_ptr<UIView>& v) {
        ++clicks;
        clicked = v;
    });
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(100, 130));
    EXPECT_FALSE(view->maskView()->isHidden());
    EXPECT_NEAR(view->maskView()->frame().size.width, 300, 1e-6);
    finger.up();
    EXPECT_TRUE(view->maskView()->isHidden());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicked, view);

    finger.down(CGPointMake(100, 130));
    finger.cancel();
    EXPECT_TRUE(view->maskView()->isHidden());
    EXPECT_EQ(clicks, 1);
}

class ZUNLoginPopUpViewTest : public ZUNLoginTypeViewTest {
protected:
    void SetUp() override {
        ZUNLoginTypeViewTest::SetUp();
        origin = std::make_shared<UIViewController>();
        window->setRootViewController(UINavigationController::initWithRootViewController(origin));
        manager = ZUNLoginManager::manager();
        manager->coinrailManager()->setDidUpdateConfig(true);
        CorvaneCoinrailScreenRegistry::registerScreen(
            "CorvaneCoinrailEmailLoginViewController",
            [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
        popUp = ZUNLoginPopUpView::initWithFrame(window->bounds(), nullptr);
        popUp->originViewController = origin;
        popUp->loginSuccessBlock = [this](const auto&, const auto&) { ++successes; };
        popUp->loginCancelBlock = [this] { ++cancels; };
    }
    void show() {
        popUp->showPopUpViewWithBackgroundView(nullptr);
        advance(0.3);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    std::shared_ptr<UIViewController> origin;
    std::shared_ptr<ZUNLoginManager> manager;
    std::shared_ptr<ZUNLoginPopUpView> popUp;
    int successes = 0;
    int cancels = 0;
};

TEST_F(ZUNLoginPopUpViewTest, CloseRunsTheCancelBlockOnceAndPresentsNothing) {
    EXPECT_TRUE(popUp->isHidden());
    show();
    EXPECT_FALSE(popUp->isHidden());
    EXPECT_EQ(popUp->label()->text(), "选择登录方式");
    ASSERT_TRUE(PlatformTouchSimulator::tap(popUp->closeButton()));
    EXPECT_EQ(cancels, 1);
    advance(1);
    runUntilIdle();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(manager->isInLoginView());
    EXPECT_TRUE(popUp->isHidden());
}

TEST_F(ZUNLoginPopUpViewTest, PassportCancelsAtOnceThenPresentsTheLoginWithBothBlocks) {
    show();
    ASSERT_TRUE(PlatformTouchSimulator::tap(popUp->corvaneLoginButton()));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(manager->isInLoginView());
    advance(0.29);
    runUntilIdle();
    EXPECT_FALSE(manager->isInLoginView());
    advance(0.02);
    runUntilIdle();
    EXPECT_TRUE(manager->isInLoginView());
    EXPECT_EQ(manager->viewController(), origin);
    // The manager holds the pop-up's own blocks.
    ASSERT_NE(manager->success(), nullptr);
    manager->success()(nullptr, nullptr);
    EXPECT_EQ(successes, 1);
    manager->userDialogDidFinish();
    runUntilIdle();
    EXPECT_EQ(cancels, 2);
}

TEST_F(ZUNLoginPopUpViewTest, PhoneOnlyShowsTheAlert) {
    popUp->setHintInfo("先登录");
    EXPECT_EQ(popUp->label()->text(), "先登录");
    popUp->setSelectTypeString("换一种");
    EXPECT_EQ(popUp->selectTypeString(), "换一种");
    EXPECT_EQ(popUp->label()->text(), "换一种");
    show();
    ASSERT_TRUE(PlatformTouchSimulator::tap(popUp->phoneLoginButton()));
    ASSERT_EQ(accountTestAlertMessages(), std::vector<std::string>{"该登录渠道暂不支持，请使用澜庭通行证登录。"});
    const auto record = PlatformAlertRecorder::frontmostAlert()->alertRecord();
    EXPECT_FALSE(record.title.has_value());
    EXPECT_EQ(record.buttonTitles, std::vector<std::string>{"确定"});
    advance(1);
    runUntilIdle();
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(popUp->isHidden());
    EXPECT_FALSE(manager->isInLoginView());
}

}  // namespace
