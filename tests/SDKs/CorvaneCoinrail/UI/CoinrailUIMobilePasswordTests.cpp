#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailFootContainer.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAccountThawViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileAuthSmsViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindGuideViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobilePasswordLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using nlohmann::json;

constexpr const char* kSecurityPage = "CorvaneCoinrailPassmereMobileSecurityWebViewController";

// The mobile screens on the SDK's real registrations; the screens of other
// parts of the SDK are probes, so what they were asked to show stays visible.
class CoinrailPasswordScreens : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        CorvaneCoinrailRegisterUI();
        account->addAccount(phone, "SSN1", "pw1234");
        scheduler()->setCurrentOperatingPhoneNumber(phone);
    }
    static std::shared_ptr<CorvaneCoinrailScheduler> scheduler() { return CorvaneCoinrailScheduler::sharedInstance(); }
    std::string accountName() const { return phone + "@" + account->mobileDomain(); }

    // An SDK stack (bar shown) whose first screen is a probe.
    void openStack() {
        root = std::make_shared<CoinrailUIProbeScreen>();
        stack = CorvaneCoinrailNavigationController::initWithRootViewController(root);
        CorvaneCoinrailViewControllerRouter::presentOverContext(stack, host);
        settle();
    }
    template <typename T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(stack->topViewController());
    }
    // The screen of a new SDK stack presented from `from`.
    template <typename T>
    static std::shared_ptr<T> presentedRoot(const std::shared_ptr<UIViewController>& from) {
        const auto navigation = std::dynamic_pointer_cast<UINavigationController>(from->presentedViewController());
        return navigation ? std::dynamic_pointer_cast<T>(navigation->viewControllers().front()) : nullptr;
    }
    // Pumps the run loop and moves the manual clock in small steps (for
    // animated dismissals) until done() holds.
    static bool settleUntil(const std::function<bool()>& done) { return advanceUntil(done, 30); }
    static bool waitForAlert() {
        return runUntil([] { return !PlatformAlertRecorder::visibleAlerts().empty(); }, 15);
    }
    static void closeAlerts() {
        while (!PlatformAlertRecorder::visibleAlerts().empty()) {
            const auto record = frontAlert();
            PlatformAlertRecorder::tapButtonAtIndex(record.cancelButtonIndex >= 0 ? record.cancelButtonIndex : 0);
        }
    }

    void registerDevice() {
        if (model()->isInit()) return;
        Outcome o;
        model()->initFromServer([&o] { o.done = o.succeeded = true; }, messageFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
    }
    // The account server answers the next `method` call with a login of the
    // phone's account under `token`, which the SDK server accepts.
    void scriptAccountLogin(const std::string& method, const std::string& token) {
        registerDevice();
        const auto key = sdk->keyOfPassmereDevice(*data().passmereDeviceId);
        ASSERT_TRUE(key);
        const std::string msg = "ydAccount=" + accountName() + "&ssn=SSN1&token=" + token;
        account->failNext(method, "201", json{{"msg", FakeCoinrailSDKServer::encipher(msg, *key)}});
        sdk->addMobileAccount("SSN1", token, phone, "UM1");
    }
    // Logs the phone's account in through the model (SMS code, then the SDK
    // server, which answers the verify status).
    void loginMobile(json verifyStatus) {
        verifyStatus["next_verify"] = 3600;
        sdk->setVerifyStatus(verifyStatus);
        Outcome o;
        model()->mobileAccountCheckAuthCodeWithPhoneNumber(
            phone, "123456", [&o](const std::shared_ptr<CorvaneCoinrailUser>&, bool) { o.done = o.succeeded = true; },
            codeFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
        sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
        Outcome s;
        model()->mobileLoginSDKServer(accountName(), userSuccess(s), codeFailure(s));
        wait(s);
        ASSERT_TRUE(s.succeeded) << s.message;
    }

    const std::string phone = "13800000000";
    std::shared_ptr<CoinrailUIProbeScreen> root;
    std::shared_ptr<CorvaneCoinrailNavigationController> stack;
};

// ---------------------------------------------------------------- password login

class CoinrailPasswordLogin : public CoinrailPasswordScreens {
protected:
    void SetUp() override {
        CoinrailPasswordScreens::SetUp();
        registerDevice();  // the number entry before this screen registered the device
        openStack();
        ASSERT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("mobilePassowrdLogin"),
                                                                                   root, json::object(), 0),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        screen = top<CorvaneCoinrailMobilePasswordLoginViewController>();
        ASSERT_TRUE(screen);
    }
    // Types into the password field (focusing it with a tap first).
    void type(const std::string& text) {
        if (!screen->passwordTextField()->isFirstResponder()) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(screen->passwordTextField()));
        }
        if (!text.empty()) {
            ASSERT_TRUE(screen->passwordTextField()->insertText(text));
        }
    }
    size_t logins() const { return account->calls("pwdlogin").size(); }

    std::shared_ptr<CorvaneCoinrailMobilePasswordLoginViewController> screen;
};

TEST_F(CoinrailPasswordLogin, TypedPasswordLogsInEndToEnd) {
    EXPECT_EQ(screen->navigationItem()->title(), std::optional<std::string>("澜庭手机帐号登录"));
    EXPECT_EQ(screen->currentPhoneLabel()->text(), std::optional<std::string>("即将登录手机号+86 138 0000 0000"));
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder()) << "focused once on screen";
    EXPECT_TRUE(screen->passwordTextField()->isSecureTextEntry());

    // Scripted steps: what the player does, then what must hold.
    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Step> steps{
        {"login button disabled while empty", [&] { ASSERT_TRUE(PlatformTouchSimulator::tap(screen->loginButton())); },
         [&] {
             EXPECT_FALSE(screen->loginButton()->isEnabled());
             EXPECT_EQ(logins(), 0u);
         }},
        {"return with an empty field sends nothing", [&] { screen->passwordTextField()->pressReturn(); },
         [&] {
             EXPECT_EQ(logins(), 0u);
             EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
         }},
        {"a wrong password is refused by the account server",
         [&] {
             type("nope");
             EXPECT_TRUE(screen->loginButton()->isEnabled());
             ASSERT_TRUE(PlatformTouchSimulator::tap(screen->loginButton()));
             ASSERT_TRUE(waitForAlert());
         },
         [&] {
             EXPECT_EQ(frontAlert().message, std::optional<std::string>("密码不正确"));
             EXPECT_EQ(frontAlert().buttonTitles, std::vector<std::string>{"确定"});
             EXPECT_FALSE(ZUNProgressHUD::isVisible());
             closeAlerts();
         }},
        {"clearing the field disables the button",
         [&] {
             type("");
             for (int i = 0; i < 4; ++i) screen->passwordTextField()->deleteBackward();
         },
         [&] { EXPECT_FALSE(screen->loginButton()->isEnabled()); }},
        {"the right password with return logs in and closes the dialog",
         [&] {
             scriptAccountLogin("pwdlogin", "PT-OK");
             type("pw1234");
             screen->passwordTextField()->pressReturn();
             EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("登录中..."));
             ASSERT_TRUE(settleUntil([&] { return recorder->events.size() == 2; }));
         },
         [&] {
             EXPECT_EQ(account->calls("pwdlogin").back().params,
                       (json{{"password", CorvaneCoinrailUtils::md5Digest("pw1234")}, {"mobile", phone}}));
             EXPECT_EQ(sdk->calls("by_mobile").size(), 1u) << "the changed account token logs into the SDK server";
             EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
             EXPECT_FALSE(host->presentedViewController());
             EXPECT_FALSE(ZUNProgressHUD::isVisible());
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        settle();
        step.check();
    }
}

TEST_F(CoinrailPasswordLogin, EachReactedErrorCodeShowsItsPrompt) {
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* message;
        std::vector<std::string> buttons;
    };
    const auto refuse = [&](const char* result) { return [this, result] { account->failNext("pwdlogin", result); }; };
    const std::vector<Case> cases{
        {"412: the table's own words", refuse("412"), "访问不存在用户次数过多", {"确定"}},
        {"420: declined by the scheduler", refuse("420"), "用户不存在", {"确定"}},
        {"411: login expired", refuse("411"), "用户登录已失效，请重新登录", {"取消", "登录"}},
        {"422: locked", refuse("422"), "手机帐号已锁定，请前往解锁", {"取消", "解锁"}},
        {"602: frozen", refuse("602"), "手机帐号已冻结，请前往解除冻结", {"取消", "解冻"}},
        {"609: must verify", refuse("609"), "请验证手机号，确保帐号正常使用", {"取消", "确定"}},
        {"SDK server 1306 after the account server",
         [&] {
             scriptAccountLogin("pwdlogin", "PT-SDK");
             sdk->failNext("by_mobile", 1306, "token invalid");
         },
         "用户登录已失效，请重新登录",
         {"取消", "登录"}},
    };
    type("pw1234");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        ASSERT_TRUE(PlatformTouchSimulator::tap(screen->loginButton()));
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.message));
        EXPECT_EQ(frontAlert().buttonTitles, c.buttons);
        EXPECT_EQ(PlatformAlertRecorder::visibleAlerts().size(), 1u) << "one prompt, not the message as well";
        closeAlerts();
        EXPECT_EQ(top<CorvaneCoinrailMobilePasswordLoginViewController>(), screen) << "the player stays";
    }
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(CoinrailPasswordLogin, HelpSheetLeadsToRecoveryOrSmsLogin) {
    const auto openSheet = [&] {
        ASSERT_TRUE(PlatformTouchSimulator::tap(screen->helpButton()));
        const auto record = frontAlert();
        EXPECT_EQ(record.kind, "actionSheet");
        EXPECT_FALSE(record.title);
        EXPECT_EQ(record.buttonTitles, (std::vector<std::string>{"找回手机密码", "通过短信验证码登录", "取消"}));
        EXPECT_FALSE(screen->passwordTextField()->isFirstResponder());
    };
    // Neither destination is registered: the screen stays, nothing pretends.
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailMobileSMSLoginViewController");
    CorvaneCoinrailScreenRegistry::unregisterScreen(kSecurityPage);
    openSheet();
    ASSERT_TRUE(tapAlertButton("通过短信验证码登录"));
    settle();
    EXPECT_EQ(top<CorvaneCoinrailMobilePasswordLoginViewController>(), screen);

    registerProbes({"CorvaneCoinrailMobileSMSLoginViewController", kSecurityPage});
    struct Case {
        const char* button;
        const char* nib;
        json params;
    };
    const std::vector<Case> cases{
        {"取消", nullptr, nullptr},
        {"通过短信验证码登录", "CorvaneCoinrailMobileSMSLoginViewController",
         json{{"phoneNumber", phone}, {"disablePasswordLogin", false}}},
        {"找回手机密码", "CorvaneCoinrailLoginWebViewController",
         json{{"urlString",
               "https://sec.fake.example/yd/appin?module=offline&id=" + data().passmereDeviceId.value_or("")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        openSheet();
        ASSERT_TRUE(tapAlertButton(c.button));
        settle();
        if (!c.nib) {
            EXPECT_EQ(top<CorvaneCoinrailMobilePasswordLoginViewController>(), screen);
            continue;
        }
        const auto opened = top<CoinrailUIProbeScreen>();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->nibName, c.nib);
        EXPECT_EQ(opened->routeType, 0) << "pushed onto the stack";
        EXPECT_EQ(opened->params, c.params);
        stack->popViewControllerAnimated(false);
        settle();
    }
}

// ---------------------------------------------------------------- account thaw

using CoinrailAccountThaw = CoinrailPasswordScreens;

TEST_F(CoinrailAccountThaw, LockedAndFrozenAccountsLeadToTheirSecurityPages) {
    registerProbes({kSecurityPage});
    registerDevice();
    struct Case {
        bool locked;
        std::optional<std::string> operating;  // none: the current account's number
        const char* tip;
        const char* action;
        const char* module;
    };
    const std::vector<Case> cases{
        {true, phone, "你好，你的帐号13800000000已被锁定，无法登录，请先解锁帐号。", "解锁帐号", "offAccountUnlock"},
        {false, std::nullopt, "你好，由于你长时间未进行帐号登录，你的帐号13800000000已被冻结，请先解冻帐号。",
         "解冻帐号", "offAccountAppeal"},
    };
    data().currentUsername = accountName();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        scheduler()->setCurrentOperatingPhoneNumber(c.operating);
        ASSERT_EQ(CorvaneCoinrailCommon::presentMobileAccountThawFromViewController(host, c.locked, 4),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        const auto thaw = presentedRoot<CorvaneCoinrailMobileAccountThawViewController>(host);
        ASSERT_TRUE(thaw);
        EXPECT_EQ(thaw->tipLabel()->text(), std::optional<std::string>(c.tip));
        EXPECT_EQ(thaw->actionButton()->titleForState(UIControlStateNormal), std::optional<std::string>(c.action));
        EXPECT_TRUE(thaw->backButton()->isHidden()) << "nothing to go back to";
        ASSERT_TRUE(PlatformTouchSimulator::tap(thaw->actionButton()));
        settle();
        const auto page = presentedRoot<CoinrailUIProbeScreen>(thaw);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->params["url"], std::string("https://sec.fake.example/yd/appin?module=") + c.module +
                                           "&id=" + *data().passmereDeviceId);
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailAccountThaw, PushedOntoAStackItGoesBack) {
    openStack();
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileAccountThawFromViewController(root, true, 1),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto thaw = top<CorvaneCoinrailMobileAccountThawViewController>();
    ASSERT_TRUE(thaw);
    EXPECT_FALSE(thaw->backButton()->isHidden());
    ASSERT_TRUE(PlatformTouchSimulator::tap(thaw->backButton()));
    settle();
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_TRUE(recorder->events.empty());
}

// ---------------------------------------------------------------- bind guide

using CoinrailBindGuide = CoinrailPasswordScreens;

TEST_F(CoinrailBindGuide, BindButtonFollowsStatusAndStoredVerifyStatus) {
    registerProbes(
        {"CorvaneCoinrailMobileSettingPasswordViewController", "CorvaneCoinrailMobileBindEmailViewController"});
    data().currentUsername = accountName();
    struct Case {
        const char* name;
        long status;
        json verifyStatus;   // null: none stored
        const char* opened;  // null: nothing
        long openedStatus;
        const char* alert;
    };
    const std::vector<Case> cases{
        {"registered: password whatever is stored", 5, json{{"need_email", true}},
         "CorvaneCoinrailMobileSettingPasswordViewController", 5, nullptr},
        {"no stored status", 1, nullptr, nullptr, 0, "暂未能获取你的帐号密保状态，请稍后设置。"},
        {"password before e-mail", 1, json{{"need_passwd", true}, {"need_email", true}},
         "CorvaneCoinrailMobileSettingPasswordViewController", 1, nullptr},
        {"e-mail only", 1, json{{"need_passwd", false}, {"need_email", true}},
         "CorvaneCoinrailMobileBindEmailViewController", 1, nullptr},
        {"nothing needed", 1, json{{"need_sms", false}, {"need_passwd", false}, {"need_email", false}}, nullptr, 0,
         nullptr},
    };
    openStack();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data().mobileUserInfos = json::object();
        if (!c.verifyStatus.is_null())
            data().mobileUserInfos[accountName()] = json{{"passmereUid", "SSN1"}, {"verifyStatus", c.verifyStatus}};
        ASSERT_EQ(CorvaneCoinrailCommon::presentMobileBindGuideFromViewController(root, c.status),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        const auto guide = top<CorvaneCoinrailMobileBindGuideViewController>();
        ASSERT_TRUE(guide);
        ASSERT_TRUE(PlatformTouchSimulator::tap(guide->bindButton()));
        settle();
        if (c.opened) {
            const auto next = top<CoinrailUIProbeScreen>();
            ASSERT_TRUE(next && next != root);
            EXPECT_EQ(next->nibName, c.opened);
            EXPECT_EQ(next->currentStatus, c.openedStatus);
            stack->popViewControllerAnimated(false);
            settle();
            EXPECT_EQ(top<CorvaneCoinrailMobileBindGuideViewController>(), guide);
        } else {
            EXPECT_EQ(top<CorvaneCoinrailMobileBindGuideViewController>(), guide);
        }
        if (c.alert) {
            EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.alert));
            closeAlerts();
        } else {
            EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
        }
        stack->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CoinrailBindGuide, TipNamesTheAccountOnceInBold) {
    registerProbes({"CorvaneCoinrailMobileSettingPasswordViewController"});
    openStack();
    for (const long status : {5L, 1L}) {
        SCOPED_TRACE(status);
        ASSERT_EQ(CorvaneCoinrailCommon::presentMobileBindGuideFromViewController(root, status),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        const auto guide = top<CorvaneCoinrailMobileBindGuideViewController>();
        ASSERT_TRUE(guide && guide->tipLabel());
        const std::string bold = status == 5 ? "澜庭手机帐号: 13800000000" : "13800000000";
        EXPECT_EQ(guide->tipMarkup(),
                  status == 5 ? "你的<b>澜庭手机帐号: 13800000000</b> 注册成功! 建议尽快绑定密保工具以保证帐号安全。"
                              : "你的帐号 <b>13800000000</b> 信息尚未完善，请尽快补充完整以保证帐号的安全。");
        const auto text = guide->tipLabel()->attributedText();
        ASSERT_TRUE(text);
        const std::string shown = text->string();
        EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
        std::string boldText;
        text->enumerateAttribute(NSFontAttributeName, NSMakeRange(0, text->length()),
                                 NSAttributedStringEnumerationOptions{},
                                 [&](const NSAttributeValue& value, NSRange range, bool&) {
                                     const auto font = value.object<UIFont>();
                                     if (font && font->isBold())
                                         boldText += text->attributedSubstringFromRange(range)->string();
                                 });
        EXPECT_EQ(boldText, bold);
        // Back from the next screen: still one tip.
        ASSERT_TRUE(PlatformTouchSimulator::tap(guide->bindButton()));
        settle();
        stack->popViewControllerAnimated(false);
        settle();
        size_t tips = 0;
        for (const auto& view : guide->backgroundView()->subviews())
            if (view == guide->tipLabel()) ++tips;
        EXPECT_EQ(tips, 1u);
        EXPECT_EQ(guide->tipLabel()->attributedText()->string(), shown);
        stack->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CoinrailBindGuide, EnteringTheGameAfterALoginCompletesTheGameLogin) {
    loginMobile(json{{"need_sms", false}, {"need_passwd", true}, {"need_email", false}});
    openStack();
    ASSERT_TRUE(scheduler()->presentGuideFromViewController(root));
    settle();
    const auto guide = top<CorvaneCoinrailMobileBindGuideViewController>();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->currentStatus, 1);
    EXPECT_EQ(guide->enterGameButton()->titleForState(UIControlStateNormal), std::optional<std::string>("进入游戏"));
    ASSERT_TRUE(PlatformTouchSimulator::tap(guide->enterGameButton()));
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
    EXPECT_EQ(scheduler()->actionAfterDialogDismiss, 0);
}

// ---------------------------------------------------------------- SMS re-verification

class CoinrailSmsReverification : public CoinrailPasswordScreens {
protected:
    // A logged-in account that must verify by SMS: the scheduler's guide.
    void openAfterLogin() {
        loginMobile(json{{"need_sms", true}, {"need_passwd", false}, {"need_email", false}});
        openStack();
        ASSERT_TRUE(scheduler()->presentGuideFromViewController(root));
        settle();
        card = top<CorvaneCoinrailMobileAuthSmsViewController>();
        ASSERT_TRUE(card);
    }
    std::shared_ptr<CorvaneCoinrailPhoneCodeView> row() const { return card->phoneCodeView(); }
    void typeCode(const std::string& code) {
        ASSERT_TRUE(PlatformTouchSimulator::tap(row()->phoneCodeTextField()));
        ASSERT_TRUE(row()->phoneCodeTextField()->isFirstResponder());
        if (!code.empty()) {
            ASSERT_TRUE(row()->phoneCodeTextField()->insertText(code));
        }
    }
    std::shared_ptr<CorvaneCoinrailMobileAuthSmsViewController> card;
};

TEST_F(CoinrailSmsReverification, CodeSentCountedDownAndVerifiedEndToEnd) {
    openAfterLogin();
    EXPECT_EQ(card->currentStatus, 1);
    EXPECT_EQ(card->tipLabel()->text(),
              std::optional<std::string>("请验证手机号，确保帐号正常使用。如已更换手机号，请点击\"换号\"。"));
    EXPECT_TRUE(card->backButton()->isHidden());
    EXPECT_FALSE(row()->counterTimer()) << "no code until the player asks";

    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    const std::vector<Step> steps{
        {"tap the send label: countdown at once, code sent",
         [&] {
             ASSERT_TRUE(PlatformTouchSimulator::tap(row()->sendAuthLabel()));
             EXPECT_EQ(row()->counterLabel()->text(), std::optional<std::string>("60"));
             ASSERT_TRUE(waitForAlert());
         },
         [&] {
             EXPECT_EQ(account->calls("login1").back().params, (json{{"mobile", phone}}));
             EXPECT_EQ(frontAlert().message, std::optional<std::string>("短信验证码已发送，请注意查收"));
             closeAlerts();
             EXPECT_TRUE(row()->sendAuthLabel()->isHidden());
         }},
        {"the countdown runs on the clock", [&] { advance(10); },
         [&] { EXPECT_EQ(row()->counterLabel()->text(), std::optional<std::string>("50")); }},
        {"at zero the label offers a new code", [&] { advance(60); },
         [&] {
             EXPECT_FALSE(row()->sendAuthLabel()->isHidden());
             EXPECT_TRUE(row()->counterLabel()->isHidden());
             EXPECT_EQ(row()->sendAuthLabel()->text(), std::optional<std::string>("重新获取"));
         }},
        {"resend", [&] { ASSERT_TRUE(PlatformTouchSimulator::tap(row()->sendAuthLabel())); },
         [&] {
             ASSERT_TRUE(waitForAlert());
             closeAlerts();
             EXPECT_EQ(account->calls("login1").size(), 2u);
             EXPECT_EQ(row()->counterLabel()->text(), std::optional<std::string>("60"));
             EXPECT_TRUE(row()->counterTimer());
         }},
        {"the verified code logs into the SDK server, the dialog closes, the game login completes",
         [&] {
             scriptAccountLogin("login2", "PT-NEW");
             typeCode("123456");
             ASSERT_TRUE(PlatformTouchSimulator::tap(card->verifyButton()));
             EXPECT_FALSE(row()->phoneCodeTextField()->isFirstResponder());
             EXPECT_EQ(ZUNProgressHUD::currentMaskType(), ZUNProgressHUDMaskType::Clear);
             ASSERT_TRUE(settleUntil([&] { return recorder->events.size() == 2; }));
         },
         [&] {
             EXPECT_EQ(account->calls("login2").back().params, (json{{"smscode", "123456"}, {"mobile", phone}}));
             EXPECT_EQ(sdk->calls("by_mobile").size(), 2u);
             EXPECT_FALSE(host->presentedViewController());
             EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
             EXPECT_EQ(scheduler()->actionAfterDialogDismiss, 0);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        runUntilIdle();
        step.check();
    }
}

TEST_F(CoinrailSmsReverification, EachErrorIsShownOrRoutedAsItsCallDecides) {
    openAfterLogin();
    struct Case {
        const char* name;
        std::function<void()> script;
        bool send;         // else: verify the code
        const char* code;  // typed before verifying
        std::string message;
        std::vector<std::string> buttons;
        const char* sendLabel;  // after a send: the label's text (shown, countdown stopped)
    };
    const std::vector<Case> cases{
        {"empty code: nothing sent", [] {}, false, "", "验证码为空", {"确定"}, nullptr},
        {"wrong code", [&] { account->failNext("login2", "401"); }, false, "000000", "验证码错误", {"确定"}, nullptr},
        {"must verify: the scheduler's prompt",
         [&] { account->failNext("login2", "609"); },
         false,
         "123456",
         "请验证手机号，确保帐号正常使用",
         {"取消", "确定"},
         nullptr},
        {"frozen: the scheduler's prompt",
         [&] { account->failNext("login2", "602"); },
         false,
         "123456",
         "手机帐号已冻结，请前往解除冻结",
         {"取消", "解冻"},
         nullptr},
        {"send too often",
         [&] { account->failNext("login1", "412"); },
         true,
         nullptr,
         "你尝试验证的频率过快，请稍后再试",
         {"确定"},
         "重新获取"},
        {"send refused with a code the scheduler knows: only the message",
         [&] { account->failNext("login1", "422"); },
         true,
         nullptr,
         "用户被锁定",
         {"确定"},
         "重新获取"},
        {"free codes used up: the up-SMS offer",
         [&] {
             account->failNext("login1", "411", json{{"code", "C9"}, {"number", "10690000"}});
         },
         true,
         nullptr,
         CorvaneCoinrailCommon::upSmsMessage("C9", "10690000"),
         {"确定"},
         "重新获取"},  // as it was before the tap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t verifications = account->calls("login2").size();
        c.script();
        if (c.send) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(row()->sendAuthLabel()));
        } else {
            row()->phoneCodeTextField()->setText(std::string());
            typeCode(c.code);
            ASSERT_TRUE(PlatformTouchSimulator::tap(card->verifyButton()));
        }
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.message));
        EXPECT_EQ(frontAlert().buttonTitles, c.buttons);
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        if (c.send) {
            EXPECT_FALSE(row()->counterTimer()) << "the countdown stopped";
            EXPECT_FALSE(row()->sendAuthLabel()->isHidden());
            EXPECT_EQ(row()->sendAuthLabel()->text(), std::optional<std::string>(c.sendLabel));
        } else if (std::string(c.code).empty()) {
            EXPECT_EQ(account->calls("login2").size(), verifications);
        }
        closeAlerts();
        EXPECT_EQ(top<CorvaneCoinrailMobileAuthSmsViewController>(), card);
    }
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(CoinrailSmsReverification, FootOffersHelpChangeOfNumberAndSkipAfterALogin) {
    openAfterLogin();
    registerProbes({kSecurityPage});
    const auto foot = card->footContainer();
    ASSERT_TRUE(foot);
    ASSERT_EQ(foot->cellCount(), 3u);
    EXPECT_EQ(foot->labelAtIndex(0)->text(), std::optional<std::string>("遇到问题>"));
    EXPECT_EQ(foot->labelAtIndex(1)->text(), std::optional<std::string>("换号>"));
    EXPECT_EQ(foot->labelAtIndex(2)->text(), std::optional<std::string>("跳过>"));
    const auto pageURL = [&]() -> std::string {
        if (!runUntil([&] { return card->presentedViewController() != nullptr; }, 15)) return "";
        const auto page = presentedRoot<CoinrailUIProbeScreen>(card);
        const std::string url = page ? page->params["url"].get<std::string>() : "";
        card->dismissViewControllerAnimated(false, nullptr);
        settle();
        return url;
    };
    ASSERT_TRUE(PlatformTouchSimulator::tap(foot->cellAtIndex(0)));
    EXPECT_EQ(pageURL(), "https://sec.fake.example/yd/appin?module=offline&id=" + *data().passmereDeviceId);
    ASSERT_TRUE(PlatformTouchSimulator::tap(foot->cellAtIndex(1)));
    const std::string change = pageURL();
    EXPECT_EQ(change.rfind("https://www.fake.example/services/ticketlogin?", 0), 0u) << change;
    EXPECT_NE(change.find("accountChange"), std::string::npos) << "the logged-in page";
    EXPECT_EQ(account->calls("exchangeTicketByMobToken").size(), 1u);
    EXPECT_TRUE(recorder->events.empty());

    ASSERT_TRUE(PlatformTouchSimulator::tap(foot->cellAtIndex(2)));
    settle();
    EXPECT_FALSE(host->presentedViewController()) << "skipping closes the dialog";
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"})) << "and the game login completes";
}

TEST_F(CoinrailSmsReverification, LoggedOutTheFootHasNoSkipAndChangesNumberLoggedOut) {
    registerProbes({kSecurityPage});
    registerDevice();
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileAuthSmsFromViewController(host, 4),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    card = presentedRoot<CorvaneCoinrailMobileAuthSmsViewController>(host);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->tipLabel()->text(), std::optional<std::string>("请验证手机号，确保帐号正常使用。"));
    const auto foot = card->footContainer();
    ASSERT_EQ(foot->cellCount(), 2u);
    EXPECT_EQ(foot->imageViewArray().size(), 2u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(foot->cellAtIndex(1)));
    settle();
    const auto page = presentedRoot<CoinrailUIProbeScreen>(card);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->params["url"],
              "https://sec.fake.example/yd/appin?module=offAccountChange&id=" + *data().passmereDeviceId);
}

TEST_F(CoinrailSmsReverification, KeyboardLiftsTheCardByDeviceAndOrientation) {
    struct Case {
        const char* model;
        CGSize screen;
        bool landscape;
        CGFloat lift;
    };
    const std::vector<Case> cases{
        {"iPhone", CGSizeMake(320, 480), false, 40}, {"iPhone", CGSizeMake(375, 667), false, 0},
        {"iPhone", CGSizeMake(320, 481), false, 0},  {"iPad", CGSizeMake(768, 1024), false, 0},
        {"iPhone", CGSizeMake(375, 667), true, 62},  {"iPad", CGSizeMake(768, 1024), true, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.landscape ? " landscape " : " portrait ") +
                     std::to_string(c.screen.height));
        PlatformDevice::setModel(c.model);
        PlatformDevice::setScreen(c.screen, 2);
        EXPECT_EQ(CorvaneCoinrailMobileAuthSmsViewController::keyboardLift(c.landscape), c.lift);
    }
    PlatformDevice::setModel("iPhone");
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);

    // In landscape on a phone the card and its close button rise by 62 points
    // while the code field has the keyboard, and come back.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileAuthSmsFromViewController(host, 4),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto landscapeCard = presentedRoot<CorvaneCoinrailMobileAuthSmsViewController>(host);
    ASSERT_TRUE(landscapeCard);
    EXPECT_EQ(landscapeCard->nibName, "CorvaneCoinrailMobileAuthSmsViewController-lan");
    const CGPoint cardAt = landscapeCard->backgroundView()->center();
    const CGPoint closeAt = landscapeCard->closeButton()->center();
    ASSERT_TRUE(PlatformTouchSimulator::tap(landscapeCard->phoneCodeView()->phoneCodeTextField()));
    settle();
    EXPECT_EQ(landscapeCard->backgroundView()->center().y, cardAt.y - 62);
    EXPECT_EQ(landscapeCard->closeButton()->center().y, closeAt.y - 62);
    landscapeCard->phoneCodeView()->phoneCodeTextField()->resignFirstResponder();
    settle();
    EXPECT_EQ(landscapeCard->backgroundView()->center().y, cardAt.y);
    EXPECT_EQ(landscapeCard->closeButton()->center().y, closeAt.y);
}

}  // namespace
