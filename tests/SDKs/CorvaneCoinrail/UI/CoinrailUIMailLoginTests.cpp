#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailUITestFixture.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNavigationController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailNewUserLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailOldUserLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "ScreenTesting.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "TextTyping.h"

namespace {

using nlohmann::json;
using NewUserScreen = CorvaneCoinrailNewUserLoginViewController;
using OldUserScreen = CorvaneCoinrailOldUserLoginViewController;

// The login cards on the host's window, opened the way the SDK opens them,
// driven by taps and typing.
class CoinrailMailLoginTest : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        CorvaneCoinrailRegisterUI();
        config()->enableGuestLogin = config()->enableMobileLogin = config()->enableSinaWeiboLogin = false;
        config()->enableLumoLogin = false;
    }
    static std::shared_ptr<CorvaneCoinrailConfig> config() { return CorvaneCoinrailConfig::sharedInstance(); }

    // The SDK's login entry, from the host.
    template <typename Screen>
    std::shared_ptr<Screen> openLoginEntry() {
        auto entry = std::make_shared<CoinrailUIProbeScreen>();
        EXPECT_EQ(entry->gotoLoginViewControllerFromViewController(host), CorvaneCoinrailRouteResult::Opened);
        settle();
        auto navigation =
            std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(host->presentedViewController());
        EXPECT_TRUE(navigation);
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
    }
    // The mail card as the root of an SDK stack with route parameters.
    std::shared_ptr<NewUserScreen> openMailCard(const json& params = json::object()) {
        auto screen = std::dynamic_pointer_cast<NewUserScreen>(
            CorvaneCoinrailScreenRegistry::make(NewUserScreen::kClassName, NewUserScreen::kClassName, params, 1));
        auto navigation = CorvaneCoinrailNavigationController::initWithRootViewController(screen);
        navigation->setNavigationBarHidden(true);
        CorvaneCoinrailViewControllerRouter::presentOverContext(navigation, host);
        settle();
        return screen;
    }
    void tap(const std::shared_ptr<UIView>& view) {
        ::tap(view);
        settle();
    }
    // Focuses the field with a tap and types the text one character at a time.
    void type(const std::shared_ptr<UITextField>& field, const std::string& text) {
        if (!field->isFirstResponder()) tap(field);
        ASSERT_TRUE(field->isFirstResponder());
        typeCharacters(*field, text);
        runUntilIdle();
    }
    // Pumps until the condition holds, moving the manual clock in small steps
    // so that animated dismissals end.
    void waitUntil(const std::function<bool()>& condition) {
        ASSERT_TRUE(runUntil(
            [&] {
                advance(0.05);
                return condition();
            },
            15));
    }
    // A tap beside the card.
    void tapBeside(const std::shared_ptr<UIControl>& background) {
        ASSERT_TRUE(PlatformTouchSimulator::tap(background, CGPointMake(4, 4)));
        settle();
    }
    std::optional<std::string> alertMessage() { return frontAlert().message; }
    // Reads and closes the front alert.
    std::optional<std::string> takeAlert() {
        const auto message = alertMessage();
        if (message) tapAlertButton(frontAlert().buttonTitles.empty() ? "" : frontAlert().buttonTitles.front());
        settle();
        return message;
    }
    static std::vector<std::string> rows(UITableView& table) {
        std::vector<std::string> texts;
        const auto source = table.dataSource();
        for (NSInteger i = 0; i < source->numberOfRowsInSection(table, 0); ++i) {
            auto cell = std::dynamic_pointer_cast<CorvaneCoinrailSuggestionTableViewCell>(
                source->cellForRowAtIndexPath(table, NSIndexPath::indexPathForRow(i, 0)));
            texts.push_back(cell ? cell->usernameLabel()->text().value_or("") : "?");
        }
        return texts;
    }
    void saveAccount(const std::string& name, const std::string& type, const std::string& token = "T") {
        data().userInfos[name] = json{{"type", type}, {"token", token}};
    }
};

// ---- the mail login card ----

using CoinrailMailCard = CoinrailMailLoginTest;

TEST_F(CoinrailMailCard, CompletionsFollowTheTypedAddress) {
    auto card = openLoginEntry<NewUserScreen>();
    ASSERT_TRUE(card) << "no saved account, no channel: the mail card is the entry";
    EXPECT_TRUE(card->backButton->isHidden());
    const auto& list = card->suggestionTableView;
    const std::vector<std::string> all{"abc@lantingmail.com", "abc@example.com", "abc@lantingmail.cn",
                                       "abc@lantingmail.net", "abc@example.net", "abc@example.org",
                                       "abc@mail.test",       "abc@post.test"};
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> completions;
        bool shown;
        CGFloat height;
    };
    const std::vector<Step> steps{
        {"abc", [&] { type(card->usernameTextField, "abc"); }, all, true, 100},
        {"abc@lanting",
         [&] { type(card->usernameTextField, "@lanting"); },
         {"abc@lantingmail.com", "abc@lantingmail.cn", "abc@lantingmail.net"},
         true,
         100},
        {"abc@lantingmail.n", [&] { type(card->usernameTextField, "mail.n"); }, {"abc@lantingmail.net"}, true, 40},
        {"abc@lantingmail.net: the one completion is the text",
         [&] { type(card->usernameTextField, "et"); },
         {"abc@lantingmail.net"},
         false,
         40},
        {"backspace", [&] { card->usernameTextField->deleteBackward(); }, {"abc@lantingmail.net"}, true, 40},
        {"case matters", [&] { type(card->usernameTextField, "N"); }, {}, false, 0},
        {"clear button", [&] { card->usernameTextField->clear(); }, {}, false, 0},
        {"two @", [&] { type(card->usernameTextField, "a@b@"); }, {}, false, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(card->suggestionList, step.completions);
        EXPECT_EQ(!list->isHidden(), step.shown);
        EXPECT_EQ(list->frame().size.height, step.height);
        EXPECT_EQ(list->frame().origin.y, CGRectGetMaxY(card->usernameWrapperView->frame()) + 2);
        if (step.shown) {
            EXPECT_EQ(rows(*list), step.completions);
        }
    }
    card->usernameTextField->clear();
    type(card->usernameTextField, "ann");
    list->layoutIfNeeded();
    ASSERT_TRUE(list->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    settle();
    EXPECT_EQ(card->usernameTextField->text(), "ann@example.com");
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(list->indexPathForSelectedRow());
    card->usernameTextField->pressReturn();
    EXPECT_TRUE(card->passwordTextField->isFirstResponder()) << "return moves on to the password";
    tapBeside(card->backgroundControl);
    EXPECT_FALSE(card->passwordTextField->isFirstResponder());
}

TEST_F(CoinrailMailCard, InputIsCheckedBeforeAnyRequest) {
    auto card = openMailCard();
    struct Case {
        std::string address, password, message;
    };
    const std::vector<Case> cases{
        {"", "pw", "请输入澜庭邮箱"},
        {"abc", "pw", "请输入完整的帐号 如: abc@lantingmail.com"},
        {"abc@example.com", "", "请输入登录密码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        card->usernameTextField->setText(c.address);
        card->passwordTextField->setText(c.password);
        tap(card->loginButton);
        EXPECT_EQ(takeAlert(), c.message);
        EXPECT_TRUE(card->loginButton->isEnabled());
    }
    EXPECT_TRUE(sdk->calls("users").empty());
    EXPECT_TRUE(sdk->calls("devices").empty());
}

TEST_F(CoinrailMailCard, LoginEndsTheGameLoginAndClosesTheDialog) {
    sdk->addMailAccount("ann@mail.example", "secret88ab", "U1", "Ann", "");
    auto card = openLoginEntry<NewUserScreen>();
    ASSERT_TRUE(card);
    type(card->usernameTextField, "ann@mail.example");
    type(card->passwordTextField, "secret88ab");
    ASSERT_TRUE(PlatformTouchSimulator::tap(card->loginButton));
    EXPECT_FALSE(card->loginButton->isEnabled()) << "disabled while the request is out";
    EXPECT_TRUE(ZUNProgressHUD::isVisible());
    waitUntil([&] { return !host->presentedViewController(); });
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"login U1", "finish"}));
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(model()->currentUsername(), "ann@mail.example");
}

TEST_F(CoinrailMailCard, FailedLoginsRefillTheFieldsAndTheSavedLoginStandsIn) {
    loginMail();  // ann@mail.example has a saved login
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        std::string passwordAfter;  // "********": the saved login stands in
    };
    const std::vector<Case> cases{
        {"server busy", [&] { sdk->failNext("users", 1500, "服务器开小差"); }, "服务器开小差", "********"},
        {"wrong password: the saved login is revoked", [] {}, "密码不正确", ""},
        {"device unknown: the saved accounts are reset", [&] { sdk->forgetDevices(); }, "invalid device", ""},
    };
    auto card = openMailCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        card->usernameTextField->setText(std::string("ann@mail.example"));
        tap(card->passwordTextField);
        card->passwordTextField->clear();
        type(card->passwordTextField, "typed-wrong");
        tap(card->loginButton);
        waitUntil([&] { return card->loginButton->isEnabled(); });
        EXPECT_EQ(takeAlert(), c.message);
        EXPECT_EQ(card->usernameTextField->text(), "ann@mail.example");
        EXPECT_EQ(card->passwordTextField->text(), c.passwordAfter) << "a typed password never stays";
        EXPECT_EQ(card->fakePassword, !c.passwordAfter.empty());
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
    }
}

TEST_F(CoinrailMailCard, PlaceholderVerifiesTheSavedLoginUntilAFieldIsEdited) {
    loginMail();
    auto card = openMailCard();
    const auto refill = [&] {
        card->updateUsernameAndPasswordTextFieldByUsername(std::string("ann@mail.example"));
        ASSERT_TRUE(card->fakePassword);
    };
    // Pressing login with the placeholder checks the saved login, sending no password.
    refill();
    sdk->failNext("check_token", 1500, "登录校验失败");
    tap(card->loginButton);
    waitUntil([&] { return card->loginButton->isEnabled(); });
    EXPECT_EQ(takeAlert(), "登录校验失败");
    EXPECT_EQ(sdk->calls("users").size(), 1u) << "only the login of the fixture";
    EXPECT_EQ(sdk->calls("check_token").size(), 1u);
    EXPECT_TRUE(card->fakePassword) << "refilled: the saved login still stands in";

    // Editing the password starts a new one: the placeholder is not part of it.
    type(card->passwordTextField, "s");
    EXPECT_FALSE(card->fakePassword);
    EXPECT_EQ(card->passwordTextField->text(), "s");
    // Editing the address drops the placeholder too.
    refill();
    type(card->usernameTextField, "x");
    EXPECT_FALSE(card->fakePassword);
    EXPECT_EQ(card->passwordTextField->text(), "");
    card->usernameTextField->deleteBackward();
    type(card->passwordTextField, "secret88ab");
    tap(card->loginButton);
    waitUntil([&] { return !host->presentedViewController(); });
    EXPECT_EQ(sdk->calls("users").size(), 2u) << "the typed password was sent";
    EXPECT_EQ(sdk->calls("check_token").size(), 1u);

    // A successful check of the saved login also logs in.
    recorder->events.clear();
    card = openMailCard();
    refill();
    tap(card->loginButton);
    waitUntil([&] { return !host->presentedViewController(); });
    settle();
    EXPECT_EQ(sdk->calls("check_token").size(), 2u);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"login U1", "finish"}));
}

TEST_F(CoinrailMailCard, RegistrationAndRecoveryOpenTheWebLoginPage) {
    registerProbes({"CorvaneCoinrailLoginWebViewController"});
    auto card = openMailCard();
    const auto opened = [&]() -> json {
        std::shared_ptr<UIViewController> presented;
        if (!runUntil([&] { return (presented = card->presentedViewController()) != nullptr; }, 15)) return nullptr;
        auto navigation = std::dynamic_pointer_cast<UINavigationController>(presented);
        auto page = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(navigation->viewControllers().front());
        card->dismissViewControllerAnimated(false, nullptr);
        settle();
        return page->params;
    };
    tap(card->registerButton);
    json page = opened();
    EXPECT_EQ(page["title"], "快速注册");
    EXPECT_EQ(page["urlType"], "register");
    EXPECT_EQ(page["isPushSegue"], false);
    EXPECT_TRUE(page["url"].is_string()) << page;

    ASSERT_FALSE(card->mobileRegisterButton->isHidden());
    tap(card->mobileRegisterLabel);
    page = opened();
    EXPECT_EQ(page["title"], "手机号码注册");
    EXPECT_EQ(page["url"], "https://www.fake.example/reg/mobile/mobileRegister.do?id=&product=coinrailios");
    EXPECT_FALSE(page.contains("urlType"));

    tap(card->forgetPasswordButton);
    page = opened();
    EXPECT_EQ(page["title"], "忘记密码");
    EXPECT_EQ(page["url"], "https://www.fake.example/reg/reg_mob2_retake_pw.jsp");

    auto deployment = CorvaneCoinrailDeployment::current();
    deployment.passmereMobileRegister.clear();
    CorvaneCoinrailDeployment::setCurrent(deployment);
    tap(card->forgetPasswordButton);
    EXPECT_EQ(takeAlert(), "找回密码页面暂不可用") << "no registration host configured";
    EXPECT_FALSE(card->presentedViewController());

    config()->enablePassmereRegister = false;
    tap(card->registerButton);
    settle();
    EXPECT_FALSE(card->presentedViewController()) << "registration switched off";

    config()->enableMobileLogin = true;
    host->dismissViewControllerAnimated(false, nullptr);
    settle();
    auto second = openMailCard();
    EXPECT_TRUE(second->mobileRegisterButton->isHidden());
    EXPECT_TRUE(second->mobileRegisterLabel->isHidden());
}

TEST_F(CoinrailMailCard, KeyboardLiftsTheCardOnSmallScreens) {
    struct Case {
        const char* name;
        CGSize screen;
        UIInterfaceOrientation orientation;
        const char* model;
        CGFloat lift;
    };
    const std::vector<Case> cases{
        {"480-point phone", {320, 480}, UIInterfaceOrientationPortrait, "iPhone", 40},
        {"568-point phone", {320, 568}, UIInterfaceOrientationPortrait, "iPhone", 0},
        {"landscape phone, low", {568, 320}, UIInterfaceOrientationLandscapeLeft, "iPhone", 62},
        {"landscape phone, tall", {736, 414}, UIInterfaceOrientationLandscapeRight, "iPhone", 40},
        {"pad", {768, 1024}, UIInterfaceOrientationPortrait, "iPad", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformDevice::setScreen(c.screen, 2);
        PlatformDevice::setModel(c.model);
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        window->setFrame(CGRectMake(0, 0, c.screen.width, c.screen.height));
        auto card = openMailCard();
        const CGFloat rest = card->contentView->center().y;
        EXPECT_EQ(rest, c.screen.height / 2);
        const bool landscape = c.orientation != UIInterfaceOrientationPortrait;
        EXPECT_EQ(card->closeButton->isHidden(), !landscape);
        const CGFloat closeRest = card->closeButton->center().y;
        if (landscape) {
            EXPECT_EQ(card->closeButton->frame().origin.x, CGRectGetMaxX(card->contentView->frame()));
        }
        tap(card->usernameTextField);
        advance(1);
        settle();
        EXPECT_EQ(card->contentView->center().y, rest - c.lift);
        EXPECT_EQ(card->closeButton->center().y, closeRest - c.lift);
        tap(card->passwordTextField);  // moving between the fields lifts no further
        advance(1);
        settle();
        EXPECT_EQ(card->contentView->center().y, rest - c.lift);
        tapBeside(card->backgroundControl);
        advance(1);
        settle();
        EXPECT_EQ(card->contentView->center().y, rest);
        EXPECT_EQ(card->closeButton->center().y, closeRest);
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailMailCard, CloseAndBackButtons) {
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    auto card = openMailCard();
    type(card->usernameTextField, "a");
    tap(card->closeButton);
    EXPECT_FALSE(card->usernameTextField->isFirstResponder());
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});

    auto root = openMailCard();
    auto pushed = std::dynamic_pointer_cast<NewUserScreen>(
        CorvaneCoinrailScreenRegistry::make(NewUserScreen::kClassName, "x", json{{"hasBackButton", true}}, 0));
    root->navigationController()->pushViewController(pushed, false);
    settle();
    ASSERT_FALSE(pushed->backButton->isHidden());
    tap(pushed->backButton);
    EXPECT_EQ(root->navigationController()->topViewController(), root);
}

// ---- the returning player's login card ----

using CoinrailReturningUser = CoinrailMailLoginTest;

TEST_F(CoinrailReturningUser, SavedAccountsInCaseInsensitiveOrder) {
    saveAccount("b", "corvane");
    saveAccount("A", "guest");
    saveAccount("c", "sinaweibo");
    saveAccount("13800000000@" + account->mobileDomain(), "mobile");
    data().currentUsername.reset();
    config()->enableGuestLogin = true;  // saved accounts win over the channels
    auto card = openLoginEntry<OldUserScreen>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->usernameTextField->text(), "c") << "no current account: the last of the list";
    EXPECT_EQ(card->usernameIconName, "CorvaneCoinrail.bundle/icon-sina");
    EXPECT_TRUE(card->backButton->isHidden()) << "opened from an app screen";
    tap(card->usernameTextField);
    EXPECT_FALSE(card->usernameTextField->isFirstResponder()) << "the account field takes no keyboard";

    ASSERT_TRUE(card->usersTableView->isHidden());
    tap(card->showTableViewButton);
    ASSERT_FALSE(card->usersTableView->isHidden());
    EXPECT_EQ(rows(*card->usersTableView), (std::vector<std::string>{"13800000000", "A", "b", "c"}));
    EXPECT_EQ(card->usersTableView->frame().size.height, 100);
    struct Pick {
        NSInteger row;
        std::string shown, icon;
    };
    for (const auto& pick : {Pick{1, "A", "CorvaneCoinrail.bundle/icon-guest.png"},
                             Pick{0, "13800000000", "CorvaneCoinrail.bundle/icon-mobile"},
                             Pick{2, "b", "CorvaneCoinrail.bundle/icon-yi-red.png"}}) {
        SCOPED_TRACE(pick.shown);
        card->usersTableView->setHidden(false);
        card->usersTableView->layoutIfNeeded();
        ASSERT_TRUE(card->usersTableView->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(pick.row, 0)));
        settle();
        EXPECT_EQ(card->usernameTextField->text(), pick.shown);
        EXPECT_EQ(card->usernameIconName, pick.icon);
        EXPECT_TRUE(card->usersTableView->isHidden());
    }
    tap(card->showTableViewButton);
    tapBeside(card->backgroundControl);
    EXPECT_TRUE(card->usersTableView->isHidden());
    tap(card->showTableViewButton);
    tap(card->showTableViewButton);
    EXPECT_TRUE(card->usersTableView->isHidden()) << "the arrow closes the open list";
}

TEST_F(CoinrailReturningUser, DeletingAccountsUntilNoneIsLeft) {
    loginMail();
    sdk->addMailAccount("bob@mail.example", "pw-bob-1", "U2", "Bob", "");
    Outcome o;
    model()->login("bob@mail.example", "pw-bob-1", userSuccess(o), messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    auto card = openLoginEntry<OldUserScreen>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->usernameTextField->text(), "bob@mail.example") << "the current account first";
    tap(card->showTableViewButton);
    const auto deleteRow = [&](NSInteger row) {
        card->usersTableView->layoutIfNeeded();
        auto cell = card->usersTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell && cell->accessoryView());
        tap(cell->accessoryView());
    };
    deleteRow(1);
    EXPECT_FALSE(data().userInfos.contains("bob@mail.example"));
    EXPECT_EQ(card->usernameTextField->text(), "ann@mail.example");
    EXPECT_EQ(rows(*card->usersTableView), std::vector<std::string>{"ann@mail.example"});
    EXPECT_EQ(card->usersTableView->frame().size.height, 40);
    EXPECT_FALSE(card->presentedViewController());
    const std::string annToken = sdk->tokenOf("U1");
    deleteRow(0);
    EXPECT_TRUE(data().userInfos.empty());
    EXPECT_TRUE(runUntil([&] { return sdk->tokenRevoked(annToken); }, 15)) << "the saved login is ended";
    auto entry = std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(card->presentedViewController());
    ASSERT_TRUE(entry) << "the login entry for a player without accounts";
    EXPECT_TRUE(std::dynamic_pointer_cast<NewUserScreen>(entry->topViewController()));
    EXPECT_TRUE(card->showTableViewButton->isHidden());
}

TEST_F(CoinrailReturningUser, SavedLoginsOfEachKind) {
    registerProbes({"CorvaneCoinrailBindGuestUserViewController"});
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> alertButton;  // the prompt's button the player taps
        std::optional<std::string> alertMessage;
        bool loggedIn;  // else the card stays with the message
    };
    const std::vector<Case> cases{
        {"mail account", [&] { loginMail(); }, std::nullopt, std::nullopt, true},
        {"refused",
         [&] {
             loginMail();
             sdk->failNext("check_token", 1500, "服务器开小差");
         },
         "确定", "服务器开小差", false},
        {"guest, binding reminder postponed",
         [&] {
             Outcome o;
             model()->guestLogin(userSuccess(o), messageFailure(o));
             wait(o);
             // The reminder is due from the guest login on.
             config()->sdkConfig = json{{"modules", {{"login.guest", {{"remind_from", 0}}}}}};
             config()->guestLoginTime = 1;
             config()->lastGuideTime = 0;
         },
         "下次再说", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        recorder->events.clear();
        const std::string expectedLogin =
            "login " + data().userInfos[*model()->currentUsername()]["uid"].get<std::string>();
        auto card = openLoginEntry<OldUserScreen>();
        ASSERT_TRUE(card);
        ASSERT_TRUE(PlatformTouchSimulator::tap(card->loginButton));
        EXPECT_TRUE(ZUNProgressHUD::isVisible());
        if (c.alertButton) {
            ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::frontmostAlert() != nullptr; }, 15));
            if (c.alertMessage) {
                EXPECT_EQ(alertMessage(), c.alertMessage);
            }
            ASSERT_TRUE(tapAlertButton(*c.alertButton));
            settle();
        }
        if (!c.loggedIn) {
            EXPECT_EQ(host->presentedViewController(), card->navigationController()) << "stays";
            host->dismissViewControllerAnimated(false, nullptr);
        }
        waitUntil([&] { return !host->presentedViewController(); });
        settle();
        EXPECT_EQ(recorder->events,
                  (c.loggedIn ? std::vector<std::string>{"finish", expectedLogin} : std::vector<std::string>{}))
            << "the game login follows the closed dialog";
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss, 0);
        data().userInfos = json::object();
        data().currentUsername.reset();
    }
}

TEST_F(CoinrailReturningUser, ExpiredLoginsGoTheirOwnWays) {
    // A mail account: the mail card with the name and the message, once.
    loginMail();
    data().userInfos["ann@mail.example"]["token"] = "";
    auto card = openLoginEntry<OldUserScreen>();
    ASSERT_TRUE(card);
    tap(card->loginButton);
    waitUntil([&] { return card->navigationController()->topViewController() != card; });
    auto mail = std::dynamic_pointer_cast<NewUserScreen>(card->navigationController()->topViewController());
    ASSERT_TRUE(mail);
    settle();
    EXPECT_EQ(mail->usernameTextField->text(), "ann@mail.example");
    EXPECT_FALSE(mail->backButton->isHidden());
    EXPECT_EQ(takeAlert(), "登录已失效");
    mail->viewDidAppear(false);
    EXPECT_FALSE(PlatformAlertRecorder::frontmostAlert()) << "shown once";
    tap(mail->backButton);
    EXPECT_EQ(card->navigationController()->topViewController(), card);
    host->dismissViewControllerAnimated(false, nullptr);
    settle();

    // A guest: back to the refreshed list with the message.
    data().userInfos = json::object();
    saveAccount("guest-1", "guest", "");
    saveAccount("abc@mail.example", "corvane", "");
    data().currentUsername = "guest-1";
    card = openLoginEntry<OldUserScreen>();
    ASSERT_EQ(card->usernameTextField->text(), "guest-1");
    tap(card->loginButton);
    ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::frontmostAlert() != nullptr; }, 15));
    EXPECT_EQ(takeAlert(), "登录已失效");
    EXPECT_EQ(card->usernameTextField->text(), "abc@mail.example") << "the first of the refreshed list";
    EXPECT_EQ(host->presentedViewController(), card->navigationController());
    host->dismissViewControllerAnimated(false, nullptr);
    settle();

    // A Weibo account: through the Weibo app (not installed here: its failure is shown).
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey("WBKEY", "https://r.example");
    data().userInfos = json::object();
    saveAccount("weibo-1", "sinaweibo", "");
    card = openLoginEntry<OldUserScreen>();
    tap(card->loginButton);
    ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::frontmostAlert() != nullptr; }, 15));
    EXPECT_EQ(takeAlert(), "微博登录失败");
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(host->presentedViewController(), card->navigationController());
}

TEST_F(CoinrailReturningUser, MobileAccountsAndTheirGuides) {
    const std::string phone = "13800000000";
    const std::string name = phone + "@" + account->mobileDomain();
    account->addAccount(phone, "SSN1", "pw1234");
    Outcome registered;
    model()->initFromServer([&] { registered.done = true; }, messageFailure(registered));
    wait(registered);
    Outcome o;
    model()->mobilePasswordLoginWithPhoneNumber(
        phone, "pw1234", [&](auto, bool) { o.done = o.succeeded = true; }, codeFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded);
    sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
    struct Step {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> events;
        std::string alert;
        bool sdkLogin;
    };
    const auto run = [&](const Step& step) {
        SCOPED_TRACE(step.name);
        recorder->events.clear();
        step.arrange();
        const size_t sdkLogins = sdk->calls("by_mobile").size();
        auto card = openLoginEntry<OldUserScreen>();
        ASSERT_TRUE(card);
        EXPECT_EQ(card->usernameTextField->text(), phone);
        EXPECT_EQ(card->usernameIconName, "CorvaneCoinrail.bundle/icon-mobile");
        tap(card->loginButton);
        if (!step.alert.empty()) {
            ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::frontmostAlert() != nullptr; }, 15));
            EXPECT_EQ(takeAlert(), step.alert);
            host->dismissViewControllerAnimated(false, nullptr);
        }
        waitUntil([&] { return !host->presentedViewController(); });
        settle();
        EXPECT_EQ(recorder->events, step.events);
        EXPECT_EQ(sdk->calls("by_mobile").size(), sdkLogins + (step.sdkLogin ? 1 : 0));
        EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber(), phone);
    };
    run({"first return: the SDK login is made", [] {}, {"finish", "login UM1"}, "", true});
    run({"again: the saved login suffices", [] {}, {"finish", "login UM1"}, "", false});

    // A due SMS verification opens its card on the stack; the game login
    // waits for the dialog to close.
    registerProbes({"CorvaneCoinrailMobileAuthSmsViewController"});
    sdk->setVerifyStatus(json{{"next_verify", 60}, {"need_sms", true}});
    data().markVerifyStatusNeedRefresh();
    recorder->events.clear();
    auto card = openLoginEntry<OldUserScreen>();
    tap(card->loginButton);
    waitUntil([&] { return card->navigationController()->topViewController() != card; });
    auto guide = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(card->navigationController()->topViewController());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->currentStatus, 1);
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss, 1);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(model()->currentUsername(), name);
    host->dismissViewControllerAnimated(false, nullptr);
    settle();
    CorvaneCoinrailScheduler::sharedInstance()->actionAfterDialogDismiss = 0;

    run({"frozen: the scheduler's prompt",
         [&] { account->failNext("checkToken", "602"); },
         {},
         "手机帐号已冻结，请前往解除冻结",
         false});
    run({"other code: the server's message", [&] { account->failNext("checkToken", "601"); }, {}, "非移动帐号", false});
}

TEST_F(CoinrailReturningUser, AnotherAccountAndTheWayBack) {
    loginMail();
    auto card = openLoginEntry<OldUserScreen>();
    tap(card->otherAccountButton);
    auto mail = std::dynamic_pointer_cast<NewUserScreen>(card->navigationController()->topViewController());
    ASSERT_TRUE(mail) << "no channel: the mail card";
    EXPECT_FALSE(mail->backButton->isHidden());
    EXPECT_EQ(mail->usernameTextField->text(), "");
    tap(mail->backButton);

    config()->enableMobileLogin = true;
    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailMainLoginViewController");
    tap(card->otherAccountButton);
    EXPECT_EQ(card->navigationController()->topViewController(), card) << "the channel screen is not registered";
    registerProbes({"CorvaneCoinrailMainLoginViewController"});
    tap(card->otherAccountButton);
    auto main = std::dynamic_pointer_cast<CoinrailUIProbeScreen>(card->navigationController()->topViewController());
    ASSERT_TRUE(main);
    EXPECT_EQ(main->params["hasBackButton"], true);
    EXPECT_EQ(main->nibName, "CorvaneCoinrailMainLoginViewController");

    // Opened from an SDK screen: the back button closes this login only.
    auto sdkStack = std::dynamic_pointer_cast<CorvaneCoinrailNavigationController>(host->presentedViewController());
    auto second = std::dynamic_pointer_cast<OldUserScreen>(
        CorvaneCoinrailScreenRegistry::make(OldUserScreen::kClassName, OldUserScreen::kClassName, json::object(), 1));
    auto secondStack = CorvaneCoinrailNavigationController::initWithRootViewController(second);
    secondStack->setNavigationBarHidden(true);
    CorvaneCoinrailViewControllerRouter::presentOverContext(secondStack, sdkStack);
    settle();
    ASSERT_FALSE(second->backButton->isHidden());
    tap(second->backButton);
    EXPECT_FALSE(sdkStack->presentedViewController());
    EXPECT_EQ(host->presentedViewController(), sdkStack);
}

}  // namespace
