#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/MessageUI/MFMessageComposeViewController.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using nlohmann::json;

// An SDK stack presented from the host, as the SDK's openers make it.
std::shared_ptr<CorvaneCoinrailNavigationController> presentStack(const std::shared_ptr<UIViewController>& host,
                                                                  const std::shared_ptr<UIViewController>& root) {
    auto navigation = CorvaneCoinrailNavigationController::initWithRootViewController(root);
    CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, host);
    return navigation;
}

using CoinrailBaseScreen = CoinrailUITest;

TEST_F(CoinrailBaseScreen, DelegateComesFromTheManagerWhenTheViewLoads) {
    auto screen = std::make_shared<CoinrailUIProbeScreen>();
    auto other = std::make_shared<CoinrailUIRecordingDelegate>();
    screen->setDelegate(other);
    screen->view();
    EXPECT_EQ(screen->delegate(), recorder);
    EXPECT_EQ(screen->preferredStatusBarStyle(), UIStatusBarStyleLightContent);
}

TEST_F(CoinrailBaseScreen, ErrorMessagesAreOneButtonAlerts) {
    auto screen = std::make_shared<CoinrailUIProbeScreen>();
    auto label = std::make_shared<UILabel>();
    label->setText(std::string("kept"));
    screen->showErrorMessage("密码不正确", label);
    const auto record = frontAlert();
    EXPECT_EQ(record.title, std::optional<std::string>("提示"));
    EXPECT_EQ(record.message, std::optional<std::string>("密码不正确"));
    EXPECT_EQ(record.buttonTitles, std::vector<std::string>{"确定"});
    EXPECT_EQ(label->text(), std::optional<std::string>("kept"));
    screen->showAlertViewWithMessage("m");
    EXPECT_EQ(frontAlert().buttonTitles, std::vector<std::string>{"返回"});
}

TEST_F(CoinrailBaseScreen, LoginEndClosesTheDialogThenReports) {
    struct Case {
        const char* name;
        std::shared_ptr<CorvaneCoinrailUser> user;
        std::vector<std::string> events;
    };
    auto user = std::make_shared<CorvaneCoinrailUser>();
    user->uid = "U7";
    user->avatar = "";
    for (const auto& c : {Case{"nil user", nullptr, {"finish"}}, Case{"user", user, {"finish", "login U7"}}}) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        auto screen = std::make_shared<CoinrailUIProbeScreen>();
        presentStack(host, screen);
        settle();
        screen->loginSuccessWithUser(c.user);
        settle();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(recorder->events, c.events);
    }
}

TEST_F(CoinrailBaseScreen, DismissPopsAPushedScreenAndClosesARootWhateverItsRouteType) {
    for (const long routeType : {0L, 1L}) {
        SCOPED_TRACE(routeType);
        recorder->events.clear();
        auto root = std::make_shared<CoinrailUIProbeScreen>();
        root->routeType = routeType;
        auto navigation = presentStack(host, root);
        settle();
        auto pushed = std::make_shared<CoinrailUIProbeScreen>();
        navigation->pushViewController(pushed, false);
        settle();
        pushed->dismiss();
        settle();
        EXPECT_EQ(navigation->topViewController(), root);
        EXPECT_TRUE(recorder->events.empty());
        root->dismiss();
        settle();
        EXPECT_FALSE(host->presentedViewController()) << "the root of a new stack closes the dialog";
        EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
    }
}

TEST_F(CoinrailBaseScreen, StackDoesNotRotateAndBackSwipeIsOffOnTheFirstScreen) {
    auto root = std::make_shared<CoinrailUIProbeScreen>();
    auto navigation = presentStack(host, root);
    settle();
    EXPECT_FALSE(navigation->shouldAutorotate());
    EXPECT_TRUE(navigation->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    EXPECT_FALSE(navigation->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    navigation->pushViewController(std::make_shared<CoinrailUIProbeScreen>(), true);
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled()) << "off during the push";
    settle();
    EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
    navigation->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());

    EXPECT_TRUE(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeRight));
    EXPECT_FALSE(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));
    PlatformDevice::setModel("iPad");
    EXPECT_TRUE(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));
}

TEST_F(CoinrailBaseScreen, LoginEntryChoosesByAccountsAndChannels) {
    auto screen = std::make_shared<CoinrailUIProbeScreen>();
    EXPECT_EQ(screen->gotoLoginViewControllerFromViewController(host), CorvaneCoinrailRouteResult::NotAvailable);
    registerProbes({"CorvaneCoinrailOldUserLoginViewController", "CorvaneCoinrailMainLoginViewController",
                    "CorvaneCoinrailNewUserLoginViewController"});
    const auto opened = [&] {
        auto navigation =
            std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(host->presentedViewController());
        EXPECT_TRUE(navigation);
        if (!navigation) return std::string();
        EXPECT_TRUE(navigation->isNavigationBarHidden());
        auto root = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(navigation->viewControllers().front());
        EXPECT_EQ(root->routeType, 1);
        const std::string nib = root->nibName;
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
        return nib;
    };
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    config->enableGuestLogin = false;
    ASSERT_EQ(screen->gotoLoginViewControllerFromViewController(host), CorvaneCoinrailRouteResult::Opened);
    EXPECT_EQ(opened(), "CorvaneCoinrailNewUserLoginViewController");
    config->enableGuestLogin = true;
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    screen->gotoLoginViewControllerFromViewController(host);
    EXPECT_EQ(opened(), "CorvaneCoinrailMainLoginViewController-lan");
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    loginMail();
    screen->gotoLoginViewControllerFromViewController(host);
    EXPECT_EQ(opened(), "CorvaneCoinrailOldUserLoginViewController") << "saved accounts win over channels";
}

using CoinrailFlowPresenters = CoinrailUITest;

TEST_F(CoinrailFlowPresenters, PushFromSDKScreensModalFromAppScreens) {
    registerProbes({"CorvaneCoinrailMobileBindGuideViewController", "CorvaneCoinrailMobileRegisterViewController",
                    "CorvaneCoinrailMobileSettingPasswordViewController"});
    auto sdkRoot = std::make_shared<CoinrailUIProbeScreen>();
    auto navigation = presentStack(host, sdkRoot);
    settle();
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileBindGuideFromViewController(sdkRoot, 1),
              CorvaneCoinrailRouteResult::Opened);
    auto pushed = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(navigation->topViewController());
    ASSERT_TRUE(pushed && pushed != sdkRoot);
    EXPECT_EQ(pushed->currentStatus, 1);
    EXPECT_EQ(pushed->routeType, 0);
    EXPECT_EQ(pushed->nibName, "CorvaneCoinrailMobileBindGuideViewController");
    host->dismissViewControllerAnimated(false, nullptr);
    settle();

    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileSetPasswordFromViewController(host, 4),
              CorvaneCoinrailRouteResult::Opened);
    auto stack = std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(host->presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    auto modal = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(stack->viewControllers().front());
    EXPECT_EQ(modal->nibName, "CorvaneCoinrailMobileSettingPasswordViewController-lan");
    EXPECT_EQ(modal->currentStatus, 4);
    EXPECT_EQ(modal->routeType, 1) << "a root of a new stack closes the dialog on dismiss";

    EXPECT_EQ(CorvaneCoinrailCommon::presentMobileRegisterFromViewController(host), CorvaneCoinrailRouteResult::Refused)
        << "push needs a navigation controller";
    EXPECT_EQ(CorvaneCoinrailCommon::presentMobileAuthSmsFromViewController(modal, 1),
              CorvaneCoinrailRouteResult::NotAvailable);
}

TEST_F(CoinrailFlowPresenters, GuestReminderBindsOrPostpones) {
    class BindProbe : public CoinrailUIProbeScreen, public CorvaneCoinrailDismissBlockCarrier {
    public:
        void setDismissBlock(std::function<void()> block) override { dismissBlock = std::move(block); }
        std::function<void()> dismissBlock;
    };
    CorvaneCoinrailRegisterScreen<BindProbe>("CorvaneCoinrailBindGuestUserViewController");
    int bound = 0, postponed = 0;
    CorvaneCoinrailCommon::guideForGuestLoginFromViewController(
        host, [&] { ++bound; }, [&] { ++postponed; });
    EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"下次再说", "马上绑定"}));
    ASSERT_TRUE(tapAlertButton("下次再说"));
    EXPECT_EQ(postponed, 1);
    EXPECT_FALSE(host->presentedViewController());

    CorvaneCoinrailCommon::guideForGuestLoginFromViewController(
        host, [&] { ++bound; }, nullptr);
    ASSERT_TRUE(tapAlertButton("马上绑定"));
    auto stack = std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(host->presentedViewController());
    ASSERT_TRUE(stack);
    auto screen = std::dynamic_pointer_cast<BindProbe>(stack->viewControllers().front());
    ASSERT_TRUE(screen && screen->dismissBlock);
    EXPECT_EQ(screen->params["hasBackButton"], false);
    screen->dismissBlock();
    EXPECT_EQ(bound, 1);
}

TEST_F(CoinrailFlowPresenters, UpSmsOfferAndComposer) {
    const std::string text = CorvaneCoinrailCommon::upSmsMessage("C9", "10690000");
    EXPECT_EQ(text,
              "免费验证码短信已用完，请你用手机编辑短信C9发送到10690000，即可获得验证码。\n短信费用由运营商收取，澜庭公"
              "司不额外收费。");
    MFMessageComposeViewController::platformSetCanSendText(false);
    CorvaneCoinrailCommon::promptForSendingMessage("C9", "10690000", host, nullptr);
    EXPECT_EQ(frontAlert().buttonTitles, std::vector<std::string>{"确定"}) << "only informs";
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_FALSE(host->presentedViewController());

    MFMessageComposeViewController::platformSetCanSendText(true);
    int sent = 0;
    CorvaneCoinrailCommon::promptForSendingMessage("C9", "10690000", host, [&] { ++sent; });
    EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"取消", "发送短信"}));
    ASSERT_TRUE(tapAlertButton("发送短信"));
    auto composer = std::dynamic_pointer_cast<MFMessageComposeViewController>(host->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->recipients(), std::vector<std::string>{"10690000"});
    EXPECT_EQ(composer->body(), std::optional<std::string>("C9"));
    const size_t alertsBefore = PlatformAlertRecorder::shownAlerts().size();
    composer->simulateFinishWithResult(MessageComposeResultSent);
    settle();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().size(), alertsBefore) << "a success action replaces the alert";
    EXPECT_FALSE(host->presentedViewController());

    CorvaneCoinrailCommon::promptForSendingMessage("C9", "10690000", host, nullptr);
    ASSERT_TRUE(tapAlertButton("发送短信"));
    composer = std::dynamic_pointer_cast<MFMessageComposeViewController>(host->presentedViewController());
    ASSERT_TRUE(composer);
    composer->simulateFinishWithResult(MessageComposeResultCancelled);
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("短信发送失败"));
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CoinrailFlowPresenters, TokenInvalidLogsOutBeforeAsking) {
    loginMail();
    ASSERT_TRUE(model()->isInLogin());
    auto stack = presentStack(host, std::make_shared<CoinrailUIProbeScreen>());
    settle();
    CorvaneCoinrailCommon::handleTokenInvalid();
    EXPECT_FALSE(model()->isInLogin()) << "logged out even if the alert is never answered";
    EXPECT_EQ(frontAlert().buttonTitles, std::vector<std::string>{"重新登录"});
    ASSERT_TRUE(tapAlertButton("重新登录"));
    settle();
    EXPECT_FALSE(host->presentedViewController());

    int retried = 0;
    CorvaneCoinrailCommon::promptForRetryAndLogin([&] { ++retried; });
    EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"重试", "重新登录"}));
    ASSERT_TRUE(tapAlertButton("重试"));
    EXPECT_EQ(retried, 1);
}

class CoinrailSecurityEmail : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        account->addAccount(phone, "SSN1", "pw1234");
        Outcome o;
        model()->mobileAccountCheckAuthCodeWithPhoneNumber(
            phone, "123456", [&o](const std::shared_ptr<CorvaneCoinrailUser>&, bool) { o.done = o.succeeded = true; },
            codeFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
        registerProbes(
            {"CorvaneCoinrailMobileVerifyEmailViewController", "CorvaneCoinrailMobileEmailBindResultViewController"});
        root = std::make_shared<CoinrailUIProbeScreen>();
        navigation = presentStack(host, root);
        settle();
    }
    std::shared_ptr<CoinrailUIProbeScreen> top() {
        return std::dynamic_pointer_cast<CoinrailUIProbeScreen>(navigation->topViewController());
    }
    const std::string phone = "13800000000";
    std::shared_ptr<CoinrailUIProbeScreen> root;
    std::shared_ptr<CorvaneCoinrailNavigationController> navigation;
};

TEST_F(CoinrailSecurityEmail, SentMailGoesOnToVerification) {
    std::vector<std::string> failures;
    CorvaneCoinrailCommon::promptForSendEmail(
        "ann@mail.example", 1, true, root, nullptr,
        [&](long code, const std::string& m) { failures.push_back(std::to_string(code) + m); });
    ASSERT_TRUE(runUntil([&] { return top() != root; }, 15));
    EXPECT_EQ(top()->nibName, "CorvaneCoinrailMobileVerifyEmailViewController");
    EXPECT_EQ(top()->params["email"], "ann@mail.example");
    EXPECT_EQ(top()->params["verifyFail"], false);
    EXPECT_EQ(top()->params["needMask"], true);
    EXPECT_EQ(data().bindEmails[*data().currentUsername], "ann@mail.example");
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
}

TEST_F(CoinrailSecurityEmail, DailyLimitAsksWhetherVerified) {
    struct Case {
        const char* name;
        long status;
        bool active;
        std::vector<std::string> buttons;
        const char* opened;
        bool verifyFail;
    };
    const std::vector<Case> cases{
        {"verified", 1, true, {"我已验证", "进入游戏"}, "CorvaneCoinrailMobileEmailBindResultViewController", false},
        {"not yet active", 4, false, {"我已验证"}, "CorvaneCoinrailMobileVerifyEmailViewController", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        account->setSecuEmail(phone, "ann@mail.example", c.active);
        account->failNext("addSecuEmail", "423");
        CorvaneCoinrailCommon::promptForSendEmail("ann@mail.example", c.status, false, root, nullptr, nullptr);
        ASSERT_TRUE(runUntil([&] { return frontAlert().buttonTitles == c.buttons; }, 15));
        EXPECT_EQ(frontAlert().message,
                  std::optional<std::string>("密保邮件发送次数已超过本日限制，请到邮箱查收邮件或明日再尝试发送。"));
        ASSERT_TRUE(tapAlertButton("我已验证"));
        ASSERT_TRUE(runUntil([&] { return top() != root; }, 15));
        EXPECT_EQ(top()->nibName, c.opened);
        if (c.verifyFail) {
            EXPECT_EQ(top()->params["verifyFail"], true);
        }
    }
    int entered = 0;
    account->failNext("addSecuEmail", "423");
    CorvaneCoinrailCommon::promptForSendEmail(
        "ann@mail.example", 1, false, root, [&] { ++entered; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return tapAlertButton("进入游戏"); }, 15));
    EXPECT_EQ(entered, 1);

    std::vector<long> codes;
    account->failNext("addSecuEmail", "610");
    CorvaneCoinrailCommon::promptForSendEmail("ann@mail.example", 1, false, root, nullptr,
                                              [&](long code, const std::string&) { codes.push_back(code); });
    ASSERT_TRUE(runUntil([&] { return !codes.empty(); }, 15));
    EXPECT_EQ(codes, std::vector<long>{610});
}

}  // namespace
