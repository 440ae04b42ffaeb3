#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLProtocol.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/MessageUI/MFMessageComposeViewController.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileEmailBindResultViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileInputPhoneViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileRegisterViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSettingPasswordViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileVerifyEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPassmereMobileSecurityWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPhoneCodeView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailRichTextLabel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "ScreenTesting.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "TextTyping.h"

namespace {

using nlohmann::json;

// Pages of the security site and the served test pages, in-process.
std::map<std::string, std::string>& registrationPages() {
    static std::map<std::string, std::string> pages;
    return pages;
}

class RegistrationPageProtocol : public NSURLProtocol {
public:
    using NSURLProtocol::NSURLProtocol;
    static bool canInitWithRequest(const NSURLRequest& request) {
        if (!request.URL()) return false;
        const auto scheme = request.URL()->scheme();
        return scheme == "sdkpage" || (scheme == "https" && request.URL()->host() &&
                                       request.URL()->host()->find("fake.example") != std::string::npos);
    }
    void startLoading() override {
        auto me = self<NSURLProtocol>();
        const auto it = registrationPages().find(request().URL()->path());
        const std::string body =
            it == registrationPages().end() ? "<html><head><title></title></head><body></body></html>" : it->second;
        client()->didReceiveResponse(
            me, std::make_shared<NSURLResponse>(request().URL(), "text/html", body.size(), std::nullopt),
            NSURLCacheStorageNotAllowed);
        client()->didLoadData(me, NSData(body.begin(), body.end()));
        client()->didFinishLoading(me);
    }
    void stopLoading() override {}
};

// The mobile-account screens in an SDK stack whose root is a probe; the
// screens of other parts they open are probes too.
class CoinrailRegistrationScreens : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        NSURLProtocol::registerClass<RegistrationPageProtocol>();
        CorvaneCoinrailRegisterUI();
        registerProbes({"CorvaneCoinrailMobileBindGuideViewController", "CorvaneCoinrailMobileSMSLoginViewController",
                        "CorvaneCoinrailMobilePasswordLoginViewController", "CorvaneCoinrailLoginWebViewController"});
        MFMessageComposeViewController::platformSetCanSendText(false);
        openStack();
    }
    // A fresh SDK stack with a probe as its first screen.
    void openStack() {
        root = std::make_shared<CoinrailUIProbeScreen>();
        navigation = CorvaneCoinrailNavigationController::initWithRootViewController(root);
        CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, host);
        settle();
    }
    void TearDown() override {
        NSURLProtocol::unregisterClass<RegistrationPageProtocol>();
        registrationPages().clear();
        CoinrailUITest::TearDown();
    }
    std::string accountName(const std::string& phone) const { return phone + "@" + account->mobileDomain(); }
    template <typename T>
    std::shared_ptr<T> top() {
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }
    // Logs the number in by SMS code and into the SDK server (as user
    // "UM1"), as the SMS login leaves a new account.
    void loginBySms(const std::string& phone) {
        account->addAccount(phone, "SSN1", "pw1234", false);
        Outcome o;
        model()->mobileAccountCheckAuthCodeWithPhoneNumber(
            phone, "123456", [&o](const std::shared_ptr<CorvaneCoinrailUser>&, bool) { o.done = o.succeeded = true; },
            codeFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
        sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
        Outcome sdkLogin;
        model()->mobileLoginSDKServer(accountName(phone), userSuccess(sdkLogin), codeFailure(sdkLogin));
        wait(sdkLogin);
        ASSERT_TRUE(sdkLogin.succeeded) << sdkLogin.message;
    }
    static void type(const std::shared_ptr<UITextField>& field, const std::string& text) {
        if (!field->isFirstResponder()) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(field));
        }
        ASSERT_TRUE(field->isFirstResponder());
        typeCharacters(*field, text);
    }
    static void tap(const std::shared_ptr<UIView>& view) {
        ::tap(view);
        runUntilIdle();
    }
    // The frontmost alert's message, then the alert answered with the button.
    std::optional<std::string> answerAlert(const std::string& button = "确定") {
        const auto message = frontAlert().message;
        EXPECT_TRUE(tapAlertButton(button)) << message.value_or("no alert");
        runUntilIdle();
        return message;
    }
    // Waits for server answers and animations: the manual clock moves half a
    // second at a time once what is under way has ended.
    static bool eventually(const std::function<bool()>& predicate) { return advanceUntil(predicate, 50, 0.5); }
    bool alertShown(const std::string& message) {
        return eventually([&] { return frontAlert().message == std::optional<std::string>(message); });
    }

    std::shared_ptr<CoinrailUIProbeScreen> root;
    std::shared_ptr<CorvaneCoinrailNavigationController> navigation;
};

// ---- The phone-number screen --------------------------------------------

class CoinrailInputPhone : public CoinrailRegistrationScreens {
protected:
    std::shared_ptr<CorvaneCoinrailMobileInputPhoneViewController> open() {
        EXPECT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("inputPhone"), root,
                                                                                   json::object(), 0),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        auto screen = top<CorvaneCoinrailMobileInputPhoneViewController>();
        EXPECT_TRUE(screen);
        return screen;
    }
};

TEST_F(CoinrailInputPhone, NumberIsGroupedAsTypedAndEnablesNext) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), std::optional<std::string>("澜庭手机帐号登录"));
    const auto field = screen->phoneTextField();
    EXPECT_TRUE(field->isFirstResponder()) << "focused once shown";
    struct Step {
        const char* action;  // "type", "back", "paste", "clear"
        const char* text;
        const char* shown;
        bool enabled;
    };
    const std::vector<Step> steps{
        {"type", "1", "1", false},
        {"type", "3", "13", false},
        {"type", "8", "138", false},
        {"type", "0", "138 0", false},
        {"type", "000", "138 0000", false},
        {"type", "1", "138 0000 1", false},
        {"type", "23", "138 0000 123", false},
        {"type", "4", "138 0000 1234", true},
        {"type", "5", "138 0000 12345", false},  // a twelfth digit
        {"back", "", "138 0000 1234", true},
        {"back", "", "138 0000 123", false},
        {"back", "", "138 0000 12", false},
        {"back", "", "138 0000 1", false},
        {"back", "", "138 0000", false},  // the gap goes with the digit after it
        {"back", "", "138 000", false},
        {"back", "", "138 00", false},
        {"back", "", "138 0", false},
        {"back", "", "138", false},
        {"clear", "", "", false},
        {"paste", "13800001234", "13800001234", true},  // pasted numbers stay ungrouped
        {"clear", "", "", false},
        {"paste", "1380000123a", "1380000123a", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " '" + step.text + "'");
        const std::string action = step.action;
        if (action == "type") {
            type(field, step.text);
        } else if (action == "back") {
            field->deleteBackward();
        } else if (action == "clear") {
            field->replaceCharactersInRange({0, field->text().size()}, "");
        } else {
            field->replaceCharactersInRange({0, 0}, step.text);
        }
        EXPECT_EQ(field->text(), step.shown);
        EXPECT_EQ(screen->nextButton()->isEnabled(), step.enabled);
    }
    tap(screen->nextButton());
    EXPECT_TRUE(account->calls("checkAccountState").empty()) << "a disabled button asks nothing";
}

TEST_F(CoinrailInputPhone, StatusQueryChoosesPasswordOrSmsLogin) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* opened;  // class of the screen pushed, or nullptr
        const char* alert;
    };
    const std::string phone = "13800001234";
    const std::vector<Case> cases{
        {"password set", [&] { account->addAccount(phone, "SSN1", "pw1234", true); },
         "CorvaneCoinrailMobilePasswordLoginViewController", nullptr},
        {"no password", [&] { account->addAccount(phone, "SSN1", "", false); },
         "CorvaneCoinrailMobileSMSLoginViewController", nullptr},
        {"no such user", [&] { account->failNext("checkAccountState", "420"); },
         "CorvaneCoinrailMobileSMSLoginViewController", nullptr},
        {"other failure", [&] { account->failNext("checkAccountState", "422"); }, nullptr, "用户被锁定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(std::nullopt);
        c.arrange();
        const auto screen = open();
        ASSERT_TRUE(screen);
        type(screen->phoneTextField(), phone);
        ASSERT_TRUE(screen->nextButton()->isEnabled());
        screen->phoneTextField()->pressReturn();  // return presses "next"
        EXPECT_TRUE(ZUNProgressHUD::isVisible());
        if (c.opened) {
            ASSERT_TRUE(eventually([&] { return navigation->topViewController() != screen; }));
            settle();
            const auto next = top<CoinrailUIProbeScreen>();
            ASSERT_TRUE(next);
            EXPECT_EQ(next->nibName, c.opened);
            EXPECT_EQ(next->routeType, 0);
            if (std::string(c.opened) == "CorvaneCoinrailMobileSMSLoginViewController") {
                EXPECT_EQ(next->params, (json{{"didSendMessage", true}, {"disablePasswordLogin", true}}));
            }
            EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber(),
                      std::optional<std::string>(phone));
        } else {
            ASSERT_TRUE(alertShown(c.alert));
            answerAlert();
            EXPECT_EQ(navigation->topViewController(), screen);
        }
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(account->calls("checkAccountState").back().params, (json{{"mobile", phone}}));
    }
}

// ---- Registration ---------------------------------------------------------

class CoinrailRegistration : public CoinrailRegistrationScreens {
protected:
    void SetUp() override {
        CoinrailRegistrationScreens::SetUp();
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(phone);
        // The SDK server learns of each account the account server logs in.
        account->setLoginObserver([this](const std::string& number, const std::string& ssn, const std::string& token) {
            sdk->addMobileAccount(ssn, token, number, "UM9");
        });
    }
    std::shared_ptr<CorvaneCoinrailMobileRegisterViewController> open() {
        EXPECT_EQ(CorvaneCoinrailCommon::presentMobileRegisterFromViewController(root),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        return top<CorvaneCoinrailMobileRegisterViewController>();
    }
    const std::string phone = "13900001111";
};

TEST_F(CoinrailRegistration, RegistersThenOpensTheBindGuideOfRegistration) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    const auto codeRow = screen->phoneCodeView();
    EXPECT_EQ(screen->currentPhoneLabel()->text(), std::optional<std::string>("即将验证手机号：13900001111"));
    EXPECT_TRUE(screen->yesImageView()->isHidden()) << "the player ticks the terms";

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* alert;  // the alert that follows, or nullptr
    };
    const std::vector<Step> steps{
        {"register without the tick", [&] { tap(screen->loginButton()); }, "请确认服务条款"},
        {"tick, untick, tick",
         [&] {
             tap(screen->checkboxImageView());
             EXPECT_FALSE(screen->yesImageView()->isHidden());
             tap(screen->yesImageView());
             EXPECT_TRUE(screen->yesImageView()->isHidden());
             tap(screen->checkboxImageView());
             EXPECT_FALSE(screen->yesImageView()->isHidden());
         },
         nullptr},
        {"register without a code", [&] { tap(screen->loginButton()); }, "验证码格式错误"},
        {"ask for a code",
         [&] {
             tap(codeRow->sendAuthLabel());
             EXPECT_EQ(codeRow->counterLabel()->text(), std::optional<std::string>("60"));
         },
         "短信验证码已发送，请注意查收"},
        {"the countdown runs",
         [&] {
             // Waiting for the answer may have moved the clock: one more second, one less.
             const int shown = std::stoi(codeRow->counterLabel()->text().value_or("0"));
             advance(1);
             runUntilIdle();
             EXPECT_EQ(codeRow->counterLabel()->text(), std::optional<std::string>(std::to_string(shown - 1)));
             EXPECT_TRUE(codeRow->sendAuthLabel()->isHidden());
         },
         nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        if (step.alert) {
            ASSERT_TRUE(alertShown(step.alert));
            answerAlert();
        }
    }
    EXPECT_TRUE(account->calls("login2").empty()) << "nothing was checked before the form was complete";
    EXPECT_EQ(account->calls("login1").size(), 1u);
    EXPECT_EQ(account->calls("login1").back().params, (json{{"mobile", phone}}));

    type(codeRow->phoneCodeTextField(), "123456");
    tap(screen->loginButton());
    ASSERT_TRUE(eventually([&] { return navigation->topViewController() != screen; }));
    settle();
    const auto guide = top<CoinrailUIProbeScreen>();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->nibName, "CorvaneCoinrailMobileBindGuideViewController");
    EXPECT_EQ(guide->currentStatus, 5);
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss, 1);
    EXPECT_EQ(data().currentUsername, std::optional<std::string>(accountName(phone)));
    EXPECT_EQ(sdk->calls("by_mobile").size(), 1u);
    EXPECT_EQ(account->calls("login2").back().params, (json{{"smscode", "123456"}, {"mobile", phone}}));
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
}

TEST_F(CoinrailRegistration, ErrorCodesGetTheirPrompts) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool requestCode;  // else register with a typed code
        const char* alert;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases{
        {"code limit", [&] { account->failNext("login1", "413"); }, true, "下发验证码次数超出限制", {"确定"}},
        {"frozen while asking",
         [&] { account->failNext("login1", "602"); },
         true,
         "手机帐号已冻结，请前往解除冻结",
         {"取消", "解冻"}},
        {"paid up-SMS",
         [&] {
             account->failNext("login1", "411", json{{"code", "C9"}, {"number", "10690000"}});
         },
         true,
         "免费验证码短信已用完，请你用手机编辑短信C9发送到10690000，即可获得验证码。\n短信费用由运营商收取，澜庭公"
         "司不额外收费。",
         {"确定"}},
        {"wrong code", [&] { account->setSmsCode("999999"); }, false, "验证码错误", {"确定"}},
        {"locked", [&] { account->failNext("login2", "422"); }, false, "手机帐号已锁定，请前往解锁", {"取消", "解锁"}},
        {"SDK login refused",
         [&] {
             account->addAccount(phone, "SSN7", "", false);
             sdk->failNext("by_mobile", 1306);
         },
         false,
         "用户登录已失效，请重新登录",
         {"取消", "登录"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        account->setSmsCode("123456");
        const auto screen = open();
        ASSERT_TRUE(screen);
        c.arrange();
        const auto codeRow = screen->phoneCodeView();
        if (c.requestCode) {
            tap(codeRow->sendAuthLabel());
        } else {
            tap(screen->checkboxImageView());
            type(codeRow->phoneCodeTextField(), "123456");
            tap(screen->loginButton());
        }
        ASSERT_TRUE(alertShown(c.alert)) << frontAlert().message.value_or("none");
        EXPECT_EQ(frontAlert().buttonTitles, c.buttons);
        answerAlert(c.buttons.front());
        EXPECT_EQ(navigation->topViewController(), screen) << "the form stays";
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        if (c.requestCode && std::string(c.name) != "paid up-SMS") {
            EXPECT_FALSE(codeRow->sendAuthLabel()->isHidden()) << "re-armed at once";
            EXPECT_EQ(codeRow->sendAuthLabel()->text(), std::optional<std::string>("重新获取"));
            EXPECT_FALSE(codeRow->counterTimer());
        }
        if (std::string(c.name) == "wrong code") {
            EXPECT_EQ(codeRow->phoneCodeTextField()->text(), "") << "a refused code is cleared";
        }
    }
}

TEST_F(CoinrailRegistration, TermsLinksOpenTheAgreementPages) {
    const auto screen = open();
    ASSERT_TRUE(screen);
    const auto rule = screen->ruleLabel();
    ASSERT_EQ(rule->links().size(), 2u);
    EXPECT_EQ(rule->attributedText()->string(), "我同意“服务条款”和“隐私政策”");
    const std::vector<std::tuple<size_t, std::string, std::string>> cases{
        {0, "https://sec.fake.example/yd/agreement", "服务条款"},
        {1, "https://sec.fake.example/yd/agreementGame", "隐私保护"},
    };
    for (const auto& [index, url, title] : cases) {
        SCOPED_TRACE(title);
        const CGRect link = rule->rectForLinkAtIndex(index);
        ASSERT_GT(link.size.width, 0);
        ASSERT_TRUE(PlatformTouchSimulator::tap(
            rule, CGPointMake(link.origin.x + link.size.width / 2, link.origin.y + link.size.height / 2)));
        settle();
        const auto stack = std::dynamic_pointer_cast<UINavigationController>(screen->presentedViewController());
        ASSERT_TRUE(stack) << "presented modally";
        const auto page = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(stack->viewControllers().front());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->params["url"], url);
        EXPECT_EQ(page->params["title"], title);
        screen->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
    // Plain text between the links opens nothing.
    ASSERT_TRUE(PlatformTouchSimulator::tap(rule, CGPointMake(2, rule->bounds().size.height / 2)));
    settle();
    EXPECT_FALSE(screen->presentedViewController());
}

// ---- Password setting ------------------------------------------------------

class CoinrailSettingPassword : public CoinrailRegistrationScreens {
protected:
    void SetUp() override {
        CoinrailRegistrationScreens::SetUp();
        loginBySms(phone);
    }
    std::shared_ptr<CorvaneCoinrailMobileSettingPasswordViewController> open(long status) {
        if (status == 4) {
            EXPECT_EQ(CorvaneCoinrailCommon::presentMobileSetPasswordFromViewControllerInModal(root, status),
                      CorvaneCoinrailRouteResult::Opened);
            settle();
            const auto stack = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
            return stack ? std::dynamic_pointer_cast<CorvaneCoinrailMobileSettingPasswordViewController>(
                               stack->topViewController())
                         : nullptr;
        }
        EXPECT_EQ(CorvaneCoinrailCommon::presentMobileSetPasswordFromViewController(root, status),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        return top<CorvaneCoinrailMobileSettingPasswordViewController>();
    }
    static void retype(const std::shared_ptr<UITextField>& field, const std::string& text) {
        if (!field->isFirstResponder()) {
            ASSERT_TRUE(PlatformTouchSimulator::tap(field));
        }
        while (!field->text().empty()) field->deleteBackward();
        type(field, text);
    }
    const std::string phone = "13800000000";
};

TEST_F(CoinrailSettingPassword, MeterFollowsEveryEdit) {
    const auto screen = open(1);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->phoneNumber(), std::optional<std::string>(phone));
    const auto& bars = screen->passStrengthLabels();
    const auto green = CorvaneCoinrailTheme::greenButtonColor();
    const auto grey = CorvaneCoinrailTheme::grayColor();
    struct Case {
        const char* password;
        int strength;
    };
    const std::vector<Case> cases{
        {"", -1},      {"abc12", 0},   {"abcdef", 0},       {"AbCdEf", 0},        {"12345678", 0}, {"abc123", 1},
        {"abc12!", 2}, {"a b c 1", 2}, {"密码密码密码", 0}, {"密码密码密码1", 1}, {"密码ab12", 2}, {"!!!!!!", 0},
    };
    const std::array<const char*, 3> words{"弱", "中", "强"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        retype(screen->passwordTextField(), c.password);
        for (int i = 0; i < 3; ++i) {
            const auto& bar = bars[static_cast<size_t>(i)];
            EXPECT_TRUE(bar->backgroundColor()->isEqual(*(i <= c.strength ? green : grey))) << "bar " << i;
            EXPECT_EQ(bar->text().value_or(""), i == c.strength ? words[static_cast<size_t>(i)] : "") << "bar " << i;
        }
    }
    // Show / hide: the field starts in the clear, as the button's "隐藏" says.
    EXPECT_FALSE(screen->passwordTextField()->isSecureTextEntry());
    tap(screen->passwordHiddenButton());
    EXPECT_TRUE(screen->passwordTextField()->isSecureTextEntry());
    EXPECT_EQ(screen->passwordHiddenButton()->currentTitle(), std::optional<std::string>("显示"));
    tap(screen->passwordHiddenButton());
    EXPECT_FALSE(screen->passwordTextField()->isSecureTextEntry());
    EXPECT_EQ(screen->passwordHiddenButton()->currentTitle(), std::optional<std::string>("隐藏"));
}

TEST_F(CoinrailSettingPassword, LengthAndWeakPasswordChecks) {
    const auto screen = open(1);
    ASSERT_TRUE(screen);
    struct Case {
        const char* password;
        const char* alert;  // nullptr: saved at once
        const char* answer;
        bool saved;
    };
    const std::vector<Case> cases{
        {"", "密码长度应控制在6-16个字符之内", "确定", false},
        {"abc12", "密码长度应控制在6-16个字符之内", "确定", false},
        {"abcdefgh12345678x", "密码长度应控制在6-16个字符之内", "确定", false},
        {"abcdef", "密码强度较弱，建议使用字母、数字或符号混合的组合密码，确认设置这个密码吗？", "返回", false},
        {"abcdef", "密码强度较弱，建议使用字母、数字或符号混合的组合密码，确认设置这个密码吗？", "确定", true},
        {"abcdefgh12345678", nullptr, nullptr, true},
    };
    size_t saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + (c.answer ? c.answer : "-"));
        navigation->popToViewController(screen, false);
        settle();
        retype(screen->passwordTextField(), c.password);
        tap(screen->conformButton());
        if (c.alert) {
            ASSERT_TRUE(alertShown(c.alert));
            answerAlert(c.answer);
        }
        if (c.saved) ++saves;
        ASSERT_TRUE(eventually([&] { return account->calls("setPass").size() == saves; }));
        if (c.saved) {
            ASSERT_TRUE(eventually([&] { return navigation->topViewController() != screen; }));
            settle();
        }
    }
    const auto sent = account->calls("setPass").back().params;
    EXPECT_EQ(sent["pass"], CorvaneCoinrailUtils::md5Digest("abcdefgh12345678"));
    EXPECT_EQ(sent["ticket"], "");
}

TEST_F(CoinrailSettingPassword, SavedPasswordContinuesByFlowStatus) {
    struct Case {
        const char* name;
        long status;
        json verifyStatus;
        const char* button;
        const char* next;  // screen class pushed; nullptr: the dialog closed
        long nextStatus;
    };
    const std::vector<Case> cases{
        {"user centre", 4, nullptr, "确定", nullptr, 0},
        {"registration", 5, json{{"need_email", false}}, "下一步", "CorvaneCoinrailMobileBindEmailViewController", 5},
        {"after login, e-mail asked", 1, json{{"need_email", true}}, "下一步",
         "CorvaneCoinrailMobileBindEmailViewController", 1},
        {"after login, nothing asked", 1, nullptr, "下一步", "CorvaneCoinrailMobileEmailBindResultViewController", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus = 0;
        data().mobileUserInfos[accountName(phone)]["verifyStatus"] = c.verifyStatus;
        const auto screen = open(c.status);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->conformButton()->currentTitle(), std::optional<std::string>(c.button));
        retype(screen->passwordTextField(), "abc123");
        tap(screen->conformButton());
        if (!c.next) {
            ASSERT_TRUE(eventually([&] { return !recorder->events.empty(); }));
            settle();
            EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"}) << "no game login from the user centre";
            EXPECT_FALSE(host->presentedViewController()) << "the whole dialog closed";
            recorder->events.clear();
            openStack();
            continue;
        }
        ASSERT_TRUE(eventually([&] { return navigation->topViewController() != screen; }));
        settle();
        const auto next = std::dynamic_pointer_cast<CorvaneCoinrailBaseViewController>(navigation->topViewController());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->nibName, c.next);
        EXPECT_EQ(next->currentStatus, c.nextStatus);
        const bool result = std::string(c.next) == "CorvaneCoinrailMobileEmailBindResultViewController";
        EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus, result ? 1 : 0);
        if (result) {
            const auto shown = std::dynamic_pointer_cast<CorvaneCoinrailMobileEmailBindResultViewController>(next);
            EXPECT_EQ(shown->tipLabel()->text(), std::optional<std::string>("恭喜你，成功设置密码"));
        }
    }
}

TEST_F(CoinrailSettingPassword, ServerErrorsArePrompted) {
    const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>> cases{
        {"401", "参数格式错误", {"确定"}},
        {"411", "用户登录已失效，请重新登录", {"取消", "登录"}},
    };
    const auto screen = open(1);
    ASSERT_TRUE(screen);
    for (const auto& [code, alert, buttons] : cases) {
        SCOPED_TRACE(code);
        account->failNext("setPass", code);
        retype(screen->passwordTextField(), "abc123");
        tap(screen->conformButton());
        ASSERT_TRUE(alertShown(alert));
        EXPECT_EQ(frontAlert().buttonTitles, buttons);
        answerAlert(buttons.front());
        EXPECT_EQ(navigation->topViewController(), screen);
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
    }
    // Without the account server's token nothing is sent.
    const size_t sent = account->calls("setPass").size();
    data().mobileUserInfos[accountName(phone)].erase("passmereToken");
    retype(screen->passwordTextField(), "abc123");
    tap(screen->conformButton());
    settle();
    EXPECT_EQ(account->calls("setPass").size(), sent);
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
}

// ---- Security e-mail ----------------------------------------------------------

class CoinrailBindEmail : public CoinrailRegistrationScreens {
protected:
    void SetUp() override {
        CoinrailRegistrationScreens::SetUp();
        loginBySms(phone);
    }
    std::shared_ptr<CorvaneCoinrailMobileBindEmailViewController> open(long status) {
        EXPECT_EQ(CorvaneCoinrailCommon::presentMobileBindEmailFromViewController(root, status),
                  CorvaneCoinrailRouteResult::Opened);
        settle();
        return top<CorvaneCoinrailMobileBindEmailViewController>();
    }
    std::shared_ptr<CorvaneCoinrailMobileVerifyEmailViewController> waitForVerify(
        const std::shared_ptr<UIViewController>& from) {
        EXPECT_TRUE(eventually([&] { return navigation->topViewController() != from; }));
        settle();
        return top<CorvaneCoinrailMobileVerifyEmailViewController>();
    }
    static std::string rowText(const std::shared_ptr<UIView>& row) {
        for (const auto& v : row->subviews())
            if (const auto label = std::dynamic_pointer_cast<UILabel>(v)) return label->text().value_or("");
        return "";
    }
    static std::shared_ptr<UIButton> rowButton(const std::shared_ptr<UIView>& row) {
        for (const auto& v : row->subviews())
            if (const auto button = std::dynamic_pointer_cast<UIButton>(v)) return button;
        return nullptr;
    }
    const std::string phone = "13800000000";
};

TEST_F(CoinrailBindEmail, SendsTheKeptOrTypedAddress) {
    data().bindEmails = json{{accountName(phone), "annabel@mail.example"}};
    struct Case {
        const char* name;
        const char* typed;  // nullptr: keep the masked address
        const char* sentTo;
        bool masked;
        const char* tip;  // the shown address in the tip
    };
    const std::vector<Case> cases{
        {"kept", nullptr, "annabel@mail.example", true,
         "邮箱验证已发送到你的邮箱<b>an***el@mail.example，请登录邮箱进行验证</b>。"},
        {"typed", "bob@mail.example", "bob@mail.example", false,
         "邮箱验证已发送到你的邮箱<b>bob@mail.example，请登录邮箱进行验证</b>。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        data().bindEmails = json{{accountName(phone), "annabel@mail.example"}};
        const auto screen = open(1);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->emailTextField()->text(), "an***el@mail.example");
        if (c.typed) type(screen->emailTextField(), c.typed);  // the field clears when editing begins
        tap(screen->sendEmailButton());
        const auto verify = waitForVerify(screen);
        ASSERT_TRUE(verify);
        EXPECT_EQ(account->calls("addSecuEmail").back().params["email"], c.sentTo);
        EXPECT_EQ(verify->email(), c.sentTo);
        EXPECT_EQ(verify->needMask(), c.masked);
        EXPECT_EQ(verify->tipLabel()->markup(), c.tip);
        EXPECT_FALSE(verify->tipLabel()->isHidden());
        EXPECT_TRUE(verify->tipsView1()->isHidden());
        EXPECT_EQ(rowText(verify->tipsView2()), "如果没有收到邮件或邮箱地址错误，请重新发送");
    }
}

TEST_F(CoinrailBindEmail, MalformedAddressesNeverReachTheServer) {
    const auto screen = open(1);
    ASSERT_TRUE(screen);
    for (const std::string address : {"annmail.example", "a@b@mail.example", ""}) {
        SCOPED_TRACE(address);
        screen->emailTextField()->resignFirstResponder();
        type(screen->emailTextField(), address);
        tap(screen->sendEmailButton());
        ASSERT_TRUE(alertShown("邮箱格式错误"));
        answerAlert();
    }
    EXPECT_TRUE(account->calls("addSecuEmail").empty());
    // Back: a pushed screen pops; in the user centre the dialog closes.
    tap(screen->backButton());
    settle();
    EXPECT_EQ(navigation->topViewController(), root);
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileBindEmailFromViewControllerInModal(root, 4),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto stack = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(stack);
    const auto centre =
        std::dynamic_pointer_cast<CorvaneCoinrailMobileBindEmailViewController>(stack->topViewController());
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->currentStatus, 4);
    tap(centre->backButton());
    settle();
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CoinrailBindEmail, VerificationTipsFollowTheMailProvider) {
    CorvaneCoinrailConfig::sharedInstance()->common =
        json{{"email_web_url",
              json::array({json{{"pattern", ".*@webmail\\.example"}, {"url", "https://webmail.example/"}}})}};
    struct Case {
        const char* email;
        bool verifyFail;
        bool rowShown;  // the "登录\n邮箱" row instead of the rich tip
        const char* text;
        bool resendShown;
    };
    const std::vector<Case> cases{
        {"ann@webmail.example", false, true, "邮箱验证已发送到你的邮箱ann@webmail.example，请登录邮箱进行验证。", true},
        {"ann@other.example", false, false, "邮箱验证已发送到你的邮箱<b>ann@other.example，请登录邮箱进行验证</b>。",
         true},
        {"ann@webmail.example", true, true, "系统检测到你还没验证邮箱，请尽快登录邮箱进行验证", false},
        {"ann@other.example", true, false, "系统检测到你还没验证邮箱，<b>请尽快登录邮箱进行验证</b>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + (c.verifyFail ? " unverified" : ""));
        navigation->popToRootViewControllerAnimated(false);
        settle();
        ASSERT_EQ(
            CorvaneCoinrailCommon::presentMobileVerifyEmailFromViewController(root, c.email, false, c.verifyFail, 1),
            CorvaneCoinrailRouteResult::Opened);
        settle();
        const auto verify = top<CorvaneCoinrailMobileVerifyEmailViewController>();
        ASSERT_TRUE(verify);
        EXPECT_EQ(verify->tipsView1()->isHidden(), !c.rowShown);
        EXPECT_EQ(verify->tipLabel()->isHidden(), c.rowShown);
        EXPECT_EQ(c.rowShown ? rowText(verify->tipsView1()) : verify->tipLabel()->markup(), c.text);
        EXPECT_EQ(verify->tipsView2()->isHidden(), !c.resendShown);
        EXPECT_TRUE(verify->verifyButton()->isHidden());
        EXPECT_FALSE(verify->verifyButton1()->isHidden());
        if (c.rowShown) {
            EXPECT_EQ(rowButton(verify->tipsView1())->currentTitle(), std::optional<std::string>("登录\n邮箱"));
            tap(rowButton(verify->tipsView1()));
            settle();
            const auto stack = std::dynamic_pointer_cast<UINavigationController>(verify->presentedViewController());
            ASSERT_TRUE(stack);
            const auto page = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(stack->viewControllers().front());
            EXPECT_EQ(page->params["url"], "https://webmail.example/");
            EXPECT_EQ(page->params["title"], "邮箱登录");
            verify->dismissViewControllerAnimated(false, nullptr);
            settle();
        }
    }
}

TEST_F(CoinrailBindEmail, ConfirmingChecksTheServerThenShowsTheResult) {
    const std::string address = "ann@other.example";
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileVerifyEmailFromViewController(root, address, false, false, 1),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto verify = top<CorvaneCoinrailMobileVerifyEmailViewController>();
    ASSERT_TRUE(verify);

    // Sent again: the mail goes out and a fresh verification screen follows.
    tap(rowButton(verify->tipsView2()));
    const auto again = waitForVerify(verify);
    ASSERT_TRUE(again);
    EXPECT_EQ(account->calls("addSecuEmail").back().params["email"], address);
    navigation->popToViewController(verify, false);
    settle();

    struct Step {
        const char* name;
        std::function<void()> arrange;
        const char* alert;
    };
    const std::vector<Step> steps{
        {"not yet followed", [&] { account->setSecuEmail(phone, address, false); }, nullptr},
        {"check fails", [&] { account->failNext("queryYdAccountStateForClient", "420"); }, "用户不存在"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.arrange();
        const size_t before = account->calls("queryYdAccountStateForClient").size();
        tap(verify->verifyButton1());
        if (step.alert) {
            ASSERT_TRUE(alertShown(step.alert));
            answerAlert();
        } else {
            ASSERT_TRUE(eventually([&] { return verify->tipsView2()->isHidden(); }));
        }
        EXPECT_EQ(account->calls("queryYdAccountStateForClient").size(), before + 1);
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(navigation->topViewController(), verify);
        EXPECT_EQ(verify->tipLabel()->markup(), "系统检测到你还没验证邮箱，<b>请尽快登录邮箱进行验证</b>");
    }

    account->setSecuEmail(phone, address, true);
    CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus = 1;  // a password was set before
    tap(verify->verifyButton1());
    ASSERT_TRUE(eventually([&] { return navigation->topViewController() != verify; }));
    settle();
    const auto result = top<CorvaneCoinrailMobileEmailBindResultViewController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->email(), address);
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus, 3);
    EXPECT_EQ(result->tipLabel()->text(),
              std::optional<std::string>("恭喜你，成功设置密码并绑定邮箱ann@other.example"));
    EXPECT_EQ(result->conformButton()->currentTitle(), std::optional<std::string>("进入游戏"));
    recorder->events.clear();
    tap(result->conformButton());
    settle();
    EXPECT_FALSE(host->presentedViewController()) << "into the game: the whole dialog closes";
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login UM1"}));
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss, 0);
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus, 0);
}

TEST_F(CoinrailBindEmail, ResultTextAndButtonFollowBitsAndStatus) {
    struct Case {
        long bits;
        long status;
        const char* tip;
        const char* button;
        std::vector<std::string> heard;  // by the host once confirmed
    };
    const std::vector<Case> cases{
        {0, 1, CorvaneCoinrailMobileEmailBindResultViewController::kInitialTip, "进入游戏", {"finish", "login UM1"}},
        {1, 5, "恭喜你，成功设置密码", "进入游戏", {"finish", "login UM1"}},
        {2, 4, "恭喜你，成功绑定邮箱ann@mail.example", "确定", {"finish"}},
        {3, 1, "恭喜你，成功设置密码并绑定邮箱ann@mail.example", "进入游戏", {"finish", "login UM1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + "/" + std::to_string(c.status));
        const auto scheduler = CorvaneCoinrailScheduler::sharedInstance();
        scheduler->bindResultStatus = c.bits;
        scheduler->actionAfterDialogDismiss = 0;
        recorder->events.clear();
        if (!host->presentedViewController()) openStack();
        ASSERT_EQ(
            CorvaneCoinrailCommon::presentMobileEmailBindResultFromViewController(root, "ann@mail.example", c.status),
            CorvaneCoinrailRouteResult::Opened);
        settle();
        const auto result = top<CorvaneCoinrailMobileEmailBindResultViewController>();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->tipLabel()->text(), std::optional<std::string>(c.tip));
        EXPECT_EQ(result->conformButton()->currentTitle(), std::optional<std::string>(c.button));
        tap(result->conformButton());
        settle();
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_EQ(recorder->events, c.heard);
        EXPECT_EQ(scheduler->actionAfterDialogDismiss, 0);
    }
}

TEST_F(CoinrailBindEmail, RealNameEntryOpensTheSecurityPage) {
    ASSERT_EQ(CorvaneCoinrailCommon::presentMobileEmailBindResultFromViewController(root, "", 1),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto result = top<CorvaneCoinrailMobileEmailBindResultViewController>();
    ASSERT_TRUE(result);
    tap(result->realnameAuthWrapperView());
    ASSERT_TRUE(eventually([&] { return result->presentedViewController() != nullptr; }));
    settle();
    const auto stack = std::dynamic_pointer_cast<UINavigationController>(result->presentedViewController());
    ASSERT_TRUE(stack);
    const auto page = std::dynamic_pointer_cast<CorvaneCoinrailPassmereMobileSecurityWebViewController>(
        stack->viewControllers().front());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->url);
    EXPECT_EQ(page->url->rfind("https://www.fake.example/services/ticketlogin?", 0), 0u) << *page->url;
    EXPECT_NE(page->url->find("modules=realNameSet"), std::string::npos) << *page->url;
}

// ---- The security web page ------------------------------------------------------

class CoinrailSecurityWebPage : public CoinrailRegistrationScreens {
protected:
    void SetUp() override {
        CoinrailRegistrationScreens::SetUp();
        registrationPages()["/sec"] = "<html><head><title>安全中心</title></head><body>s</body></html>";
        registrationPages()["/untitled"] = "<html><head></head><body>u</body></html>";
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(std::string("13800000000"));
    }
    std::shared_ptr<CorvaneCoinrailPassmereMobileSecurityWebViewController> openModal(const std::string& path) {
        EXPECT_TRUE(CorvaneCoinrailMobileSecurityCenter::gotoMobileSecurityWeb("sdkpage://host" + path, root));
        settle();
        const auto stack = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!stack) return nullptr;
        return std::dynamic_pointer_cast<CorvaneCoinrailPassmereMobileSecurityWebViewController>(
            stack->viewControllers().front());
    }
    bool loaded(const std::shared_ptr<CorvaneCoinrailPassmereMobileSecurityWebViewController>& page) {
        return eventually([&] { return page->webview() && !page->webview()->isLoading() && page->title(); });
    }
};

TEST_F(CoinrailSecurityWebPage, LoadsAndTakesThePageTitle) {
    const auto page = openModal("/sec");
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->title(), std::optional<std::string>("安全中心"));
    EXPECT_TRUE(page->indicator()->isHidden());
    root->dismissViewControllerAnimated(false, nullptr);
    settle();

    const auto untitled = openModal("/untitled");
    ASSERT_TRUE(untitled);
    ASSERT_TRUE(loaded(untitled));
    EXPECT_EQ(untitled->title(), std::optional<std::string>(""));
}

TEST_F(CoinrailSecurityWebPage, CallbacksCloseOrRecordTheChangedNumber) {
    struct Case {
        const char* url;
        bool answer;
        bool closes;
        std::optional<std::string> changed;
        std::string operating;
    };
    const std::vector<Case> cases{
        {"coinrailjs://mobile/windowClose", false, true, std::nullopt, "13800000000"},
        {"coinrailjs://mobile/windowClos%65", false, true, std::nullopt, "13800000000"},
        {"coinrailjs://mobile/windowClose/later", true, false, std::nullopt, "13800000000"},
        {"coinrailjs://mobile/mobileChanged?mobile=13911112222", false, true, "13911112222", "13911112222"},
        {"coinrailjs://mobile/mobileChanged?mobile=%31%33%39%31%31%31%31%33%33%33%33", false, true, "13911113333",
         "13911113333"},
        {"coinrailjs://mobile/mobileChanged?mobile=1391111", false, true, "1391111", "13800000000"},
        {"coinrailjs://mobile/mobileChanged?other=1", false, false, std::nullopt, "13800000000"},
        {"https://sec.fake.example/yd/appin?module=offline", true, false, std::nullopt, "13800000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(std::string("13800000000"));
        recorder->events.clear();
        if (!host->presentedViewController()) openStack();
        const auto page = openModal("/sec");
        ASSERT_TRUE(page);
        ASSERT_TRUE(loaded(page));
        EXPECT_EQ(page->dispatchURLRequest(NSURLRequest::requestWithURL(*NSURL::URLWithString(c.url))), c.answer);
        settle();
        EXPECT_EQ(root->presentedViewController() == nullptr, c.closes);
        EXPECT_EQ(page->changedMobile(), c.changed);
        EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber(),
                  std::optional<std::string>(c.operating));
        if (!c.closes) {
            root->dismissViewControllerAnimated(false, nullptr);
            settle();
        }
    }
}

TEST_F(CoinrailSecurityWebPage, PageNavigationsReachTheCallbacks) {
    // Pushed by the router: the number change pops back to the asking screen.
    ASSERT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(
                  std::string("webMobile"), root, json{{"urlString", "sdkpage://host/sec"}}, 0),
              CorvaneCoinrailRouteResult::Opened);
    settle();
    const auto page = top<CorvaneCoinrailPassmereMobileSecurityWebViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    page->webview()->stringByEvaluatingJavaScriptFromString(
        "location.href = 'coinrailjs://mobile/mobileChanged?mobile=13911112222'");
    ASSERT_TRUE(eventually([&] { return navigation->topViewController() == root; }));
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber(),
              std::optional<std::string>("13911112222"))
        << "the screens go on with the changed number";
    EXPECT_TRUE(recorder->events.empty()) << "a pushed page pops, the dialog stays";

    // Modal: closing ends the dialog.
    const auto modal = openModal("/sec");
    ASSERT_TRUE(modal);
    ASSERT_TRUE(loaded(modal));
    modal->webview()->stringByEvaluatingJavaScriptFromString("location.href = 'coinrailjs://mobile/windowClose'");
    ASSERT_TRUE(eventually([&] { return !recorder->events.empty(); }));
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
    EXPECT_FALSE(host->presentedViewController());
}

// ---- The rich-text label ---------------------------------------------------------

TEST(CoinrailRichTextLabel, MarkupBecomesLinksAndBoldRuns) {
    struct Case {
        const char* markup;
        const char* shown;
        std::vector<std::string> links;
        size_t boldRuns;
    };
    const std::vector<Case> cases{
        {"plain", "plain", {}, 0},
        {"a<a href='x'>b</a>c<a href=\"y\">d</a>", "abcd", {"x", "y"}, 0},
        {"a<b>bold</b>c", "aboldc", {}, 1},
        {"<a href=x>b</a>", "<a href=x>b</a>", {}, 0},  // unquoted targets are text
        {"a <i>b</i> <b>c", "a <i>b</i> c", {}, 1},
        {"", "", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        auto label = std::make_shared<CorvaneCoinrailRichTextLabel>(CGRectMake(0, 0, 300, 40));
        label->setMarkup(c.markup);
        EXPECT_EQ(label->attributedText() ? label->attributedText()->string() : "", c.shown);
        std::vector<std::string> targets;
        for (const auto& link : label->links()) targets.push_back(link.target);
        EXPECT_EQ(targets, c.links);
        EXPECT_EQ(label->boldRanges().size(), c.boldRuns);
    }
}

}  // namespace

namespace {

// The card rises for the keyboard by its own amount and comes back.
TEST_F(CoinrailSettingPassword, CardsRiseForTheKeyboard) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CorvaneCoinrailMobileFormViewController>()> open;
        std::function<std::shared_ptr<UITextField>(const std::shared_ptr<CorvaneCoinrailMobileFormViewController>&)>
            field;
        CGFloat lift;
    };
    const std::vector<Case> cases{
        {"password", [&] { return open(1); },
         [](const auto& s) {
             return std::dynamic_pointer_cast<CorvaneCoinrailMobileSettingPasswordViewController>(s)
                 ->passwordTextField();
         },
         80},
        {"registration",
         [&] {
             CorvaneCoinrailCommon::presentMobileRegisterFromViewController(root);
             settle();
             return std::static_pointer_cast<CorvaneCoinrailMobileFormViewController>(
                 top<CorvaneCoinrailMobileRegisterViewController>());
         },
         [](const auto& s) {
             return std::dynamic_pointer_cast<CorvaneCoinrailMobileRegisterViewController>(s)
                 ->phoneCodeView()
                 ->phoneCodeTextField();
         },
         70},
        {"e-mail",
         [&] {
             CorvaneCoinrailCommon::presentMobileBindEmailFromViewController(root, 1);
             settle();
             return std::static_pointer_cast<CorvaneCoinrailMobileFormViewController>(
                 top<CorvaneCoinrailMobileBindEmailViewController>());
         },
         [](const auto& s) {
             return std::dynamic_pointer_cast<CorvaneCoinrailMobileBindEmailViewController>(s)->emailTextField();
         },
         80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        settle();
        const auto screen = c.open();
        ASSERT_TRUE(screen);
        const CGFloat rest = screen->backgroundView()->frame().origin.y;
        tap(c.field(screen));
        settle();
        EXPECT_TRUE(screen->isLiftedForKeyboard());
        EXPECT_EQ(screen->backgroundView()->frame().origin.y, rest - c.lift);
        c.field(screen)->resignFirstResponder();
        settle();
        EXPECT_FALSE(screen->isLiftedForKeyboard());
        EXPECT_EQ(screen->backgroundView()->frame().origin.y, rest);
    }
}

}  // namespace
