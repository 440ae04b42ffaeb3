#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Base/Login/ZUNLoginTestSupport.h"
#include "AccountTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Account/ZUNAccountDesign.h"
#include "General/Account/ZUNFeedbackViewController.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class ZUNFeedbackScreenTest : public ApplicationServerTest {
protected:
    void TearDown() override {
        loginTestDrainBackgroundWork();
        ApplicationServerTest::TearDown();
    }
    void open() {
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        auto root = std::make_shared<UIViewController>();
        navigation = ZUNUINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen = std::make_shared<ZUNFeedbackViewController>();
        navigation->pushViewController(screen, false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    void typeEmail(const std::string& text) {
        screen->emailTextField()->becomeFirstResponder();
        screen->emailTextField()->insertText(text);
    }
    void typeContent(const std::string& text) {
        screen->contentTextView()->textView()->becomeFirstResponder();
        screen->contentTextView()->textView()->insertText(text);
    }
    bool sendEnabled() const {
        EXPECT_EQ(screen->sendButton()->isEnabled(), screen->sendBarButtonItem()->isEnabled());
        return screen->sendBarButtonItem()->isEnabled();
    }
    void send() {
        screen->sendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        advance(1);  // the spinner starts
        runUntil([&] { return server.requestCount() > 0; }, 10);
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
    std::shared_ptr<ZUNFeedbackViewController> screen;
};

TEST_F(ZUNFeedbackScreenTest, LoggedOutValidationShowsErrorsOnlyWhenLeavingTheAddress) {
    open();
    EXPECT_EQ(screen->title(), "反馈意见");
    EXPECT_TRUE(screen->emailTextField()->isFirstResponder());
    EXPECT_FALSE(sendEnabled());

    // An empty address never shows an error.
    screen->emailTextField()->resignFirstResponder();
    EXPECT_EQ(screen->emailErrorLabel()->alpha(), 0);

    typeEmail("abc");
    EXPECT_EQ(screen->emailErrorLabel()->alpha(), 0);
    screen->emailTextField()->resignFirstResponder();
    window->layoutIfNeeded();
    EXPECT_EQ(screen->emailErrorLabel()->alpha(), 1);
    EXPECT_EQ(screen->emailErrorLabel()->text(), ZUNFeedbackViewController::kEmailFormatMessage);
    const CGFloat fieldBottom =
        screen->emailTextField()->frame().origin.y + screen->emailTextField()->frame().size.height;
    EXPECT_NEAR(screen->contentTextView()->frame().origin.y - fieldBottom, ZUNAccountDesignLength(80), 0.5);

    // One more character hides the error and moves the content back.
    typeEmail("@x.museum");
    window->layoutIfNeeded();
    EXPECT_EQ(screen->emailErrorLabel()->alpha(), 0);
    EXPECT_NEAR(screen->contentTextView()->frame().origin.y - fieldBottom,
                ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin(), 0.5);
    EXPECT_FALSE(sendEnabled());  // no content yet

    // Content under the configured minimum: not sendable, no message while typing.
    typeContent("abcd");
    EXPECT_FALSE(sendEnabled());
    EXPECT_EQ(screen->contentErrorLabel()->alpha(), 0);
    typeContent("e");
    EXPECT_TRUE(sendEnabled());
}

TEST_F(ZUNFeedbackScreenTest, LoggedInFillsTheAccountAndSendsThenGoesBack) {
    ZUNLoginManager::manager()->loginDidFinishWithUser(
        std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "me@lantingmail.com"));
    server.answer("POST", "/feedbacks/", Json{{"status", "ok"}});
    open();
    EXPECT_EQ(screen->emailTextField()->text(), "me@lantingmail.com");
    EXPECT_TRUE(screen->contentTextView()->textView()->isFirstResponder());
    EXPECT_FALSE(sendEnabled());
    typeContent("好用的应用");
    EXPECT_TRUE(sendEnabled());

    send();
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/feedbacks/");
    EXPECT_EQ(requests[0].body, (Json{{"content", "好用的应用"}, {"email", "me@lantingmail.com"}}));
    EXPECT_TRUE(screen->sendButton()->isHidden());
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    EXPECT_TRUE(accountTestSettle([&] { return navigation->topViewController() != screen; }));
    EXPECT_NE(navigation->topViewController(), screen);
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
}

TEST_F(ZUNFeedbackScreenTest, FailuresKeepTheTextsAndTellWhy) {
    ZUNLoginManager::manager()->loginDidFinishWithUser(
        std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "me@lantingmail.com"));
    // A refusal shows the server's message, not a network failure.
    server.answer("POST", "/feedbacks/", Json{{"status", "too often"}, {"message", "提交太频繁"}});
    open();
    typeContent("好用的应用");
    send();
    EXPECT_TRUE(
        runUntil([] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("提交太频繁"); }, 10));
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(screen->sendButton()->isHidden());
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_EQ(screen->contentTextView()->textView()->text(), "好用的应用");
    EXPECT_EQ(navigation->topViewController(), screen);

    // A failed request is the network's fault.
    server.setFailure(FakeApplicationServer::Failure::DropConnection);
    send();
    EXPECT_TRUE(runUntil(
        [] {
            const auto status = ZUNProgressHUD::currentStatus();
            return status == std::optional<std::string>(kZUNNetworkWeakMessage) ||
                   status == std::optional<std::string>(kZUNNoNetworkMessage);
        },
        10));
}

}  // namespace
