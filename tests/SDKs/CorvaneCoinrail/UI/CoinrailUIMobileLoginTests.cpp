#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/MessageUI/MFMessageComposeViewController.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAttachToKeyboardController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCardKeyboardLift.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailFootContainer.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailInputMobileNumberViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSMSLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTextFieldWrapper.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "ScreenTesting.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using nlohmann::json;

// The mobile login screens on an SDK stack presented from the host (the main
// login screen stands in as a probe at the root), against the fake servers.
class CoinrailMobileLoginScreens : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        CorvaneCoinrailRegisterUI();
        Outcome started;  // the SDK starts: the device is registered
        model()->initFromServer([&] { started.done = true; }, messageFailure(started));
        wait(started);
        account->addAccount(phone, "SSN1", "pw1234");
        sdk->addMobileAccount("SSN1", "*", phone, "UM1");
        root = std::make_shared<CoinrailUIProbeScreen>();
        navigation = CorvaneCoinrailNavigationController::initWithRootViewController(root);
        navigation->setNavigationBarHidden(true);
        CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, host);
        settle();
    }
    void TearDown() override {
        ZUNProgressHUD::dismiss();
        CoinrailUITest::TearDown();
    }
    template <typename Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }
    // Replaces the field's text by typing, as the player does.
    static void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        ASSERT_TRUE(field->becomeFirstResponder());
        field->setText(std::string());
        if (!text.empty()) field->insertText(text);
    }
    // Waits for an alert with that message, then answers it.
    void expectAlert(const std::string& message, const std::string& button = "确定") {
        ASSERT_TRUE(runUntil([&] { return frontAlert().message == std::optional<std::string>(message); }, 15))
            << "shown: " << frontAlert().message.value_or("(none)");
        ASSERT_TRUE(tapAlertButton(button));
        settle();
    }
    std::shared_ptr<CorvaneCoinrailInputMobileNumberViewController> openNumberEntry() {
        EXPECT_EQ(CorvaneCoinrailCommon::presentMobileInputMobileNumberFromViewController(root, true, std::nullopt),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        return top<CorvaneCoinrailInputMobileNumberViewController>();
    }
    std::shared_ptr<CorvaneCoinrailMobileLoginViewController> openLoginCard() {
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(phone);
        EXPECT_EQ(CorvaneCoinrailCommon::presentMobileLoginFromViewController(root),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        return top<CorvaneCoinrailMobileLoginViewController>();
    }
    std::shared_ptr<CorvaneCoinrailMobileSMSLoginViewController> openSMSLogin(const json& params) {
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(phone);
        EXPECT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath("mobileSMSLogin", root, params, 0),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        return top<CorvaneCoinrailMobileSMSLoginViewController>();
    }
    bool dialogClosed() const { return !host->presentedViewController(); }
    // The servers answer in real time, the dialog closes on the manual clock.
    bool dialogClosesAfterLogin() {
        return runUntil(
            [&] {
                advance(0.05);
                return dialogClosed();
            },
            15);
    }

    const std::string phone = "13800000000";
    std::shared_ptr<CoinrailUIProbeScreen> root;
    std::shared_ptr<CorvaneCoinrailNavigationController> navigation;
};

// ---------------------------------------------------------------- number entry

TEST_F(CoinrailMobileLoginScreens, NumberEntryAcceptsElevenDigitsOnly) {
    const auto entry = openNumberEntry();
    ASSERT_TRUE(entry);
    struct Case {
        const char* typed;
        bool valid;
    };
    const std::vector<Case> cases{
        {"1380000000", false},      // 10 digits
        {"138000000001", false},    // 12 digits
        {"138 0000 0000", false},   // spaces
        {"+8613800000000", false},  // country code
        {"86138000000", true},      // 11 digits, whatever they are
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(entry->textField(), c.typed);
        EXPECT_EQ(entry->checkPhoneNumber(), c.valid);
        if (c.valid) continue;
        const size_t checks = account->calls("check").size();
        tap(entry->nextButton());
        expectAlert("手机号格式错误");
        EXPECT_EQ(account->calls("check").size(), checks) << "nothing sent";
        EXPECT_EQ(top<CorvaneCoinrailInputMobileNumberViewController>(), entry);
    }
}

TEST_F(CoinrailMobileLoginScreens, NumberEntryLeadsByTheServersAnswer) {
    registerProbes({"CorvaneCoinrailMobileRegisterViewController"});
    struct Case {
        const char* name;
        std::string number;
        std::function<void()> arrange;
        const char* opened;  // class of the pushed screen; none: an alert
        const char* alert;
    };
    const std::vector<Case> cases{
        {"account exists", phone, [] {}, "login card", nullptr},
        {"new number", "13900000000", [] {}, "registration", nullptr},
        {"check refused", phone, [&] { account->failNext("check", "401"); }, nullptr, "参数格式错误"},
        {"server unreachable", phone, [&] { account->setOffline("check", true); }, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        const auto entry = openNumberEntry();
        ASSERT_TRUE(entry);
        c.arrange();
        typeInto(entry->textField(), c.number);
        tap(entry->nextButton());
        EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber(), c.number);
        EXPECT_TRUE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::Clear);
        if (c.opened) {
            ASSERT_TRUE(runUntil([&] { return navigation->topViewController() != entry; }, 15));
            if (std::string(c.opened) == "login card") {
                const auto card = top<CorvaneCoinrailMobileLoginViewController>();
                ASSERT_TRUE(card);
                EXPECT_EQ(card->phoneNumber(), c.number) << "read from the number in operation";
                EXPECT_EQ(card->routeType, 0);
            } else {
                const auto probe = top<CoinrailUIProbeScreen>();
                ASSERT_TRUE(probe);
                EXPECT_EQ(probe->nibName, "CorvaneCoinrailMobileRegisterViewController");
            }
        } else if (c.alert) {
            expectAlert(c.alert);
            EXPECT_EQ(navigation->topViewController(), entry);
        } else {
            ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::frontmostAlert() != nullptr; }, 15));
            EXPECT_TRUE(tapAlertButton("确定")) << "the transport's message";
            account->setOffline("check", false);
        }
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(account->calls("check").back().params, (json{{"mobile", c.number}}));
    }
}

TEST_F(CoinrailMobileLoginScreens, NumberEntryOpenedWithANumberShowsItAgainOnEveryReturn) {
    // As the thaw flow does it: the root of its own stack.
    host->dismissViewControllerAnimated(false, nullptr);
    settle();
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileInputMobileNumberFromViewController(host, false, phone),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto stack = std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(host->presentedViewController());
    ASSERT_TRUE(stack);
    const auto entry =
        std::dynamic_pointer_cast<CorvaneCoinrailInputMobileNumberViewController>(stack->viewControllers().front());
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->inPushWay);
    EXPECT_EQ(entry->textField()->text(), phone);
    tap(entry->nextButton());
    ASSERT_TRUE(runUntil([&] { return stack->topViewController() != entry; }, 15));
    entry->textField()->setText(std::string("13911112222"));  // as edited before
    stack->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(entry->textField()->text(), phone) << "every return shows the number again";
    tap(entry->backButton());
    settle();
    EXPECT_TRUE(dialogClosed()) << "not pushed: back closes its own stack";
}

TEST_F(CoinrailMobileLoginScreens, NumberEntryBackAndClose) {
    struct Case {
        const char* name;
        bool pushed;
        bool close;  // else back
        bool dialogCloses;
    };
    const std::vector<Case> cases{
        {"pushed, back", true, false, false},
        {"pushed, close", true, true, false},
        {"own stack, close", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        std::shared_ptr<CorvaneCoinrailInputMobileNumberViewController> entry;
        if (c.pushed) {
            entry = openNumberEntry();
        } else {
            host->dismissViewControllerAnimated(false, nullptr);
            settle();
            ASSERT_EQ(CorvaneCoinrailCommon::presentMobileInputMobileNumberFromViewController(host, false, phone),
                      CorvaneCoinrailRouteResult::Opened);
            settle();
            const auto stack = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
            ASSERT_TRUE(stack);
            entry =
                std::dynamic_pointer_cast<CorvaneCoinrailInputMobileNumberViewController>(stack->topViewController());
        }
        ASSERT_TRUE(entry);
        tap(c.close ? entry->closeButton() : entry->backButton());
        settle();
        EXPECT_EQ(dialogClosed(), c.dialogCloses);
        if (c.dialogCloses) {
            EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
        } else {
            EXPECT_EQ(navigation->topViewController(), root) << "a pushed card goes back to the screen below";
            EXPECT_TRUE(recorder->events.empty());
        }
    }
}

TEST_F(CoinrailMobileLoginScreens, CardsLiftOverTheKeyboardByDeviceAndOrientation) {
    struct Case {
        const char* name;
        const char* model;
        UIInterfaceOrientation orientation;
        CGSize screen;
        bool landscapeOnEveryDevice;
        CGFloat lift;
    };
    const auto portrait = UIInterfaceOrientationPortrait;
    const auto landscape = UIInterfaceOrientationLandscapeLeft;
    const std::vector<Case> cases{
        {"phone portrait", "iPhone", portrait, {375, 667}, false, 70},
        {"phone landscape, low screen", "iPhone", landscape, {667, 375}, false, 60},
        {"phone landscape, tall screen", "iPhone", landscape, {1024, 768}, false, 40},
        {"pad portrait", "iPad", portrait, {768, 1024}, true, 0},
        {"pad landscape, login card", "iPad", landscape, {1024, 768}, true, 40},
        {"pad landscape, number entry", "iPad", landscape, {1024, 768}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformDevice::setModel(c.model);
        PlatformDevice::setScreen(c.screen, 2);
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        auto view = std::make_shared<UIView>(CGRectMake(0, 0, 400, 600));
        auto card = std::make_shared<UIView>(CGRectMake(0, 0, 300, 200));
        card->setCenter(CGPointMake(200, 300));
        auto close = std::make_shared<UIView>(CGRectMake(300, 200, 30, 30));
        view->addSubview(card);
        view->addSubview(close);
        CorvaneCoinrailLiftCardForKeyboard(view, card, close, c.landscapeOnEveryDevice);
        EXPECT_EQ(card->center().y, 300 - c.lift);
        EXPECT_EQ(close->frame().origin.y, 200 - c.lift);
        CorvaneCoinrailLiftCardForKeyboard(view, card, close, c.landscapeOnEveryDevice);
        EXPECT_EQ(card->center().y, 300 - c.lift) << "already lifted: once";
        CorvaneCoinrailLowerCardAfterKeyboard(view, card, close);
        EXPECT_EQ(card->center().y, 300);
        EXPECT_EQ(close->frame().origin.y, 200);
    }
    PlatformDevice::setModel("iPhone");
    PlatformDevice::setScreen({375, 667}, 2);
    UIApplication::sharedApplication()->setStatusBarOrientation(portrait);

    // On the real card: the field's keyboard lifts it, resigning brings it back.
    const auto entry = openNumberEntry();
    const CGFloat rest = entry->backgroundView()->center().y;
    ASSERT_TRUE(entry->textField()->becomeFirstResponder());
    EXPECT_EQ(entry->backgroundView()->center().y, rest - 70);
    tap(entry->backgroundView());
    settle();
    EXPECT_FALSE(entry->textField()->isFirstResponder());
    EXPECT_EQ(entry->backgroundView()->center().y, rest);
}

// ---------------------------------------------------------------- login card

TEST_F(CoinrailMobileLoginScreens, LoginCardTabsSwitchInputsAndKeyboard) {
    const auto card = openLoginCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->phoneLabel()->text(), std::optional<std::string>("即将登录手机号: " + phone));
    EXPECT_FALSE(card->isPasswordLogin());
    EXPECT_FALSE(card->phoneCodeView()->isHidden());
    EXPECT_TRUE(card->textFieldWrapper()->isHidden());
    EXPECT_TRUE(CGRectEqualToRect(card->phoneCodeView()->frame(), card->textFieldWrapper()->frame()));
    EXPECT_TRUE(card->textFieldWrapper()->textFieldView()->isSecureTextEntry());
    EXPECT_EQ(card->textFieldWrapper()->textFieldView()->placeholder(), std::optional<std::string>("请输入登录密码"));
    ASSERT_TRUE(card->container());
    EXPECT_EQ(card->container()->labelAtIndex(0)->text(), std::optional<std::string>("遇到问题>"));
    EXPECT_EQ(card->container()->labelAtIndex(1)->text(), std::optional<std::string>("换号>"));

    struct Step {
        const char* tab;  // "code" or "password"
        bool password;
    };
    for (const auto& step : {Step{"password", true}, Step{"password", true}, Step{"code", false}}) {
        SCOPED_TRACE(step.tab);
        tap(std::string(step.tab) == "code" ? card->authCodeLoginLabel() : card->passwordLoginLabel());
        EXPECT_EQ(card->isPasswordLogin(), step.password);
        EXPECT_EQ(card->textFieldWrapper()->isHidden(), !step.password);
        EXPECT_EQ(card->phoneCodeView()->isHidden(), step.password);
        EXPECT_EQ(card->textFieldWrapper()->textFieldView()->isFirstResponder(), step.password);
        EXPECT_EQ(card->phoneCodeView()->phoneCodeTextField()->isFirstResponder(), !step.password);
    }
}

TEST_F(CoinrailMobileLoginScreens, LoginCardCodeLoginEndsTheDialogWithTheGameLogin) {
    const auto card = openLoginCard();
    ASSERT_TRUE(card);
    tap(card->phoneCodeView()->sendAuthLabel());
    EXPECT_EQ(card->phoneCodeView()->counterLabel()->text(), std::optional<std::string>("60")) << "at once";
    expectAlert("短信验证码已发送，请注意查收");  // a second passes
    EXPECT_EQ(account->calls("login1").back().params, (json{{"mobile", phone}}));
    EXPECT_EQ(card->phoneCodeView()->counterLabel()->text(), std::optional<std::string>("59"));
    tap(card->passwordLoginLabel());
    tap(card->authCodeLoginLabel());
    EXPECT_EQ(card->phoneCodeView()->counterLabel()->text(), std::optional<std::string>("59")) << "tabs keep the count";

    tap(card->loginButton());
    expectAlert("验证码不能为空");
    typeInto(card->phoneCodeView()->phoneCodeTextField(), "123456");
    tap(card->loginButton());
    EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::Clear);
    ASSERT_TRUE(dialogClosesAfterLogin());
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss, 0) << "the game login ran";
    EXPECT_EQ(sdk->calls("by_mobile").size(), 1u);
}

TEST_F(CoinrailMobileLoginScreens, LoginCardPasswordLogin) {
    const auto card = openLoginCard();
    tap(card->passwordLoginLabel());
    tap(card->loginButton());
    expectAlert("密码不能为空");
    EXPECT_TRUE(account->calls("pwdlogin").empty());
    typeInto(card->textFieldWrapper()->textFieldView(), "wrong");
    tap(card->loginButton());
    expectAlert("密码不正确");
    typeInto(card->textFieldWrapper()->textFieldView(), "pw1234");
    tap(card->loginButton());
    ASSERT_TRUE(dialogClosesAfterLogin());
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
}

TEST_F(CoinrailMobileLoginScreens, LoginCardCodeRequestAnswers) {
    const auto card = openLoginCard();
    const auto row = card->phoneCodeView();
    MFMessageComposeViewController::platformSetCanSendText(true);
    // Up-SMS: the countdown stops and the offer is made.
    account->failNext("login1", "411", json{{"code", "C9"}, {"number", "10690000"}});
    tap(row->sendAuthLabel());
    ASSERT_TRUE(runUntil(
        [&] {
            return frontAlert().buttonTitles == std::vector<std::string>{"取消", "发送短信"};
        },
        15));
    EXPECT_FALSE(row->sendAuthLabel()->isHidden());
    EXPECT_FALSE(row->counterTimer());
    ASSERT_TRUE(tapAlertButton("取消"));
    // A refused request: its message, "重新获取".
    account->failNext("login1", "413");
    tap(row->sendAuthLabel());
    expectAlert("下发验证码次数超出限制");
    EXPECT_EQ(row->sendAuthLabel()->text(), std::optional<std::string>("重新获取"));
    EXPECT_FALSE(row->counterTimer());
    // A code the scheduler takes: its prompt; no code was sent, so the
    // countdown stops and the code can be asked for again.
    account->failNext("login1", "422");
    tap(row->sendAuthLabel());
    expectAlert("手机帐号已锁定，请前往解锁", "取消");
    EXPECT_FALSE(row->counterTimer());
    EXPECT_EQ(row->sendAuthLabel()->text(), std::optional<std::string>("重新获取"));
}

TEST_F(CoinrailMobileLoginScreens, LoginCardFootOpensTheSecurityCentre) {
    registerProbes({"CorvaneCoinrailPassmereMobileSecurityWebViewController"});
    const auto card = openLoginCard();
    struct Case {
        long cell;
        const char* module;
    };
    for (const auto& c : {Case{0, "offline"}, Case{1, "offAccountChange"}}) {
        SCOPED_TRACE(c.module);
        tap(card->container()->cellAtIndex(c.cell));
        settle();
        auto presented = std::dynamic_pointer_cast<UINavigationController>(card->presentedViewController());
        if (!presented)
            presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
        ASSERT_TRUE(presented);
        const auto page = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(presented->viewControllers().front());
        ASSERT_TRUE(page);
        const std::string url = page->params["url"].get<std::string>();
        EXPECT_EQ(url.rfind("https://sec.fake.example/yd/appin?module=" + std::string(c.module) + "&id=", 0), 0u)
            << url;
        presented->presentingViewController()->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailMobileLoginScreens, LoginCardLandscapeOffersHelpOnly) {
    registerProbes({"CorvaneCoinrailPassmereMobileSecurityWebViewController"});
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    const auto card = openLoginCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->nibName, "CorvaneCoinrailMobileLoginViewController-lan");
    EXPECT_FALSE(card->container()) << "no change-number entry";
    const CGRect b = card->backgroundView()->frame();
    EXPECT_EQ(card->closeButton()->frame().origin.x, b.origin.x + b.size.width);
    tap(card->questionLabel());
    settle();
    EXPECT_TRUE(card->presentedViewController() || navigation->presentedViewController());
}

// ---------------------------------------------------------------- SMS login

TEST_F(CoinrailMobileLoginScreens, SMSLoginEndToEndWithCountdownAndResend) {
    const auto screen = openSMSLogin(json{{"disablePasswordLogin", true}, {"didSendMessage", true}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem()->title(), std::optional<std::string>("澜庭手机帐号登录"));
    EXPECT_EQ(screen->currentPhoneLabel()->text(), std::optional<std::string>("即将登录手机号+86 138 0000 0000"));
    EXPECT_TRUE(screen->passwordLoginButton()->isHidden());
    EXPECT_TRUE(screen->authCodeTextField()->isFirstResponder());
    ASSERT_TRUE(runUntil([&] { return account->calls("login1").size() == 1; }, 15)) << "a code is sent at once";

    const auto status = [&] { return screen->authCodeStatusLabel()->text().value_or(""); };
    const auto counting = [&] {
        return !screen->authCodeStatusLabel()->isHidden() && screen->getAuthCodeButton()->isHidden();
    };
    // Each step: what the player does (or the clock), then what the screen shows.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool counting;
        std::string status;
        size_t codeRequests;
    };
    const std::vector<Step> steps{
        {"opened, a second ago", [] {}, true, "接收短信大概需要59s", 1},
        {"one more second", [&] { advance(1); }, true, "接收短信大概需要58s", 1},
        {"57 more", [&] { advance(57); }, true, "接收短信大概需要1s", 1},
        {"count ends", [&] { advance(1); }, false, "接收短信大概需要1s", 1},
        {"ask again",
         [&] {
             EXPECT_EQ(screen->getAuthCodeButton()->titleForState(UIControlStateNormal),
                       std::optional<std::string>("重新获取验证码"));
             tap(screen->getAuthCodeButton());
             ASSERT_TRUE(runUntil(counting, 15));
         },
         true, "接收短信大概需要60s", 2},
        {"ten seconds", [&] { advance(10); }, true, "接收短信大概需要50s", 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        runUntilIdle();
        EXPECT_EQ(counting(), step.counting);
        EXPECT_EQ(status(), step.status);
        EXPECT_EQ(account->calls("login1").size(), step.codeRequests);
    }

    // The code: the button follows the length, the box and the digits are
    // checked.
    struct Typed {
        const char* text;
        bool enabled;
        const char* alert;  // on pressing login
    };
    for (const auto& t :
         {Typed{"12345", false, nullptr}, Typed{"1234567", false, nullptr}, Typed{"12345a", true, "验证码格式错误"}}) {
        SCOPED_TRACE(t.text);
        typeInto(screen->authCodeTextField(), t.text);
        EXPECT_EQ(screen->loginButton()->isEnabled(), t.enabled);
        tap(screen->loginButton());
        if (t.alert) expectAlert(t.alert);
    }
    EXPECT_TRUE(account->calls("login2").empty());
    typeInto(screen->authCodeTextField(), "123456");
    tap(screen->checkButton());
    EXPECT_FALSE(screen->didCheckRule());
    tap(screen->loginButton());
    expectAlert("请确认服务条款");
    EXPECT_FALSE(screen->didCheckRule()) << "ticked again only by a tap";
    tap(screen->checkButton());
    ASSERT_TRUE(screen->authCodeTextField()->becomeFirstResponder());
    ASSERT_TRUE(screen->authCodeTextField()->pressReturn());
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("登录中..."));
    ASSERT_TRUE(dialogClosesAfterLogin());
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
    EXPECT_EQ(account->calls("login2").back().params, (json{{"smscode", "123456"}, {"mobile", phone}}));
}

TEST_F(CoinrailMobileLoginScreens, SMSLoginFirstRequestAnswers) {
    MFMessageComposeViewController::platformSetCanSendText(true);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* alert;  // shown after the first request
        const char* button;
    };
    const std::vector<Case> cases{
        {"refused", [&] { account->failNext("login1", "413"); }, "发送验证码失败", "确定"},
        {"locked account, the scheduler's prompt", [&] { account->failNext("login1", "422"); },
         "手机帐号已锁定，请前往解锁", "取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        c.arrange();
        const auto screen = openSMSLogin(json::object());
        expectAlert(c.alert, c.button);
        EXPECT_FALSE(screen->timer()) << "the countdown stops";
        EXPECT_FALSE(screen->getAuthCodeButton()->isHidden());
        EXPECT_FALSE(screen->passwordLoginButton()->isHidden());
    }

    // Up-SMS: stopped until the player sent the text and confirmed.
    navigation->popToRootViewControllerAnimated(false);
    settle();
    account->failNext("login1", "411", json{{"code", "C9"}, {"number", "10690000"}});
    const auto screen = openSMSLogin(json::object());
    ASSERT_TRUE(runUntil([&] { return tapAlertButton("发送短信"); }, 15));
    EXPECT_FALSE(screen->timer());
    const auto composer = std::dynamic_pointer_cast<MFMessageComposeViewController>(screen->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->body(), std::optional<std::string>("C9"));
    composer->simulateFinishWithResult(MessageComposeResultSent);
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("发送短信成功"));
    EXPECT_FALSE(screen->timer()) << "starts only on 确定";
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_TRUE(screen->timer());
    EXPECT_EQ(screen->authCodeStatusLabel()->text(), std::optional<std::string>("接收短信大概需要60s"));
}

// Each code a login may fail with, on both login screens: the scheduler's
// prompt for the codes it takes, else the server's message.
TEST_F(CoinrailMobileLoginScreens, LoginFailuresShowTheirPrompt) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        const char* button;  // answers the prompt
    };
    const std::vector<Case> cases{
        {"wrong code", [] {}, "验证码错误", "确定"},
        {"too many tries", [&] { account->failNext("login2", "414"); }, "登录错误次数过多，请稍后再试", "确定"},
        {"locked", [&] { account->failNext("login2", "422"); }, "手机帐号已锁定，请前往解锁", "取消"},
        {"frozen", [&] { account->failNext("login2", "602"); }, "手机帐号已冻结，请前往解除冻结", "取消"},
        {"must verify", [&] { account->failNext("login2", "609"); }, "请验证手机号，确保帐号正常使用", "取消"},
        {"expired", [&] { account->failNext("login2", "411"); }, "用户登录已失效，请重新登录", "取消"},
        {"SDK login refused", [&] { sdk->failNext("by_mobile", 1306); }, "用户登录已失效，请重新登录", "取消"},
    };
    for (const char* screenName : {"login card", "SMS login"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(screenName) + ": " + c.name);
            navigation->popToRootViewControllerAnimated(false);
            settle();
            std::shared_ptr<UITextField> field;
            std::shared_ptr<UIButton> login;
            std::shared_ptr<UIViewController> screen;
            if (std::string(screenName) == "login card") {
                const auto card = openLoginCard();
                field = card->phoneCodeView()->phoneCodeTextField();
                login = card->loginButton();
                screen = card;
            } else {
                const auto sms = openSMSLogin(json::object());
                ASSERT_TRUE(runUntil([&] { return !account->calls("login1").empty(); }, 15));
                field = sms->authCodeTextField();
                login = sms->loginButton();
                screen = sms;
            }
            c.arrange();
            typeInto(field, std::string(c.name) == "wrong code" ? "000000" : "123456");
            tap(login);
            expectAlert(c.message, c.button);
            EXPECT_FALSE(dialogClosed());
            EXPECT_EQ(navigation->topViewController(), screen) << "the player stays";
            EXPECT_TRUE(recorder->events.empty());
        }
    }
}

TEST_F(CoinrailMobileLoginScreens, MustVerifyPromptOpensTheSMSLogin) {
    ASSERT_TRUE(CorvaneCoinrailScheduler::sharedInstance()->handleErrorCodeFromServer(609, root));
    ASSERT_TRUE(tapAlertButton("确定"));
    settle();
    const auto screen = top<CorvaneCoinrailMobileSMSLoginViewController>();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->disablePasswordLogin());
    EXPECT_FALSE(screen->passwordLoginButton()->isHidden());
}

TEST_F(CoinrailMobileLoginScreens, SMSLoginTermsAndPasswordLoginOpenByName) {
    const auto screen = openSMSLogin(json{{"disablePasswordLogin", false}});
    ASSERT_TRUE(screen);
    // Not registered: the requests are refused as not available, the screen
    // stays.
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailMobilePasswordLoginViewController");
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailLoginWebViewController");
    tap(screen->passwordLoginButton());
    settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    registerProbes({"CorvaneCoinrailMobilePasswordLoginViewController", "CorvaneCoinrailLoginWebViewController"});
    tap(screen->passwordLoginButton());
    settle();
    auto probe = top<CoinrailUIProbeScreen>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->nibName, "CorvaneCoinrailMobilePasswordLoginViewController");
    navigation->popViewControllerAnimated(false);
    settle();

    struct Link {
        const char* target;
        const char* title;
        const char* url;
    };
    for (const auto& link : {Link{"rule", "服务条款", "https://www.fake.example/yd/agreement"},
                             Link{"private", "隐私保护", "https://www.fake.example/yd/agreementGame"}}) {
        SCOPED_TRACE(link.target);
        screen->ruleLinkTapped(link.target);
        settle();
        probe = top<CoinrailUIProbeScreen>();
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->params["title"], link.title);
        EXPECT_EQ(probe->params["urlString"], link.url);
        EXPECT_FALSE(screen->authCodeTextField()->isFirstResponder());
        navigation->popViewControllerAnimated(false);
        settle();
    }
    screen->ruleLinkTapped("other");
    settle();
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(CoinrailMobileLoginScreens, SMSLoginTermsRowRidesTheKeyboard) {
    const auto screen = openSMSLogin(json::object());
    ASSERT_TRUE(screen->attachController());
    const CGRect rest = screen->attachController()->originFrame();
    ASSERT_TRUE(PlatformKeyboard::isVisible()) << "the code field has the keyboard";
    const CGRect keyboard =
        screen->ruleContainerView()->superview()->convertRectFrom(PlatformKeyboard::frame(), nullptr);
    EXPECT_LT(keyboard.origin.y - rest.size.height, rest.origin.y) << "the row would be covered";
    EXPECT_EQ(screen->ruleContainerView()->frame().origin.y, keyboard.origin.y - rest.size.height);
    screen->authCodeTextField()->resignFirstResponder();
    settle();
    EXPECT_EQ(screen->ruleContainerView()->frame().origin.y, rest.origin.y);
}

}  // namespace
