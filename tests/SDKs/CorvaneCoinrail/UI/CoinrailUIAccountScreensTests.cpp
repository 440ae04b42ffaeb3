#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../CoinrailWeiboFixture.h"
#include "CoinrailUITestFixture.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListManager.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailAccountListViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBindGuestUserViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailEmailLoginViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginChannelViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailSuggestionTableViewCell.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "ScreenTesting.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using nlohmann::json;

// The account screens, registered as the app registers them, on the host's
// window; the fake servers behind the login model.
class CoinrailAccountScreens : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        CorvaneCoinrailRegisterUI();
    }

    // The SDK dialog the host presents, and its screens.
    std::shared_ptr<UINavigationController> dialog() const {
        return std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
    }
    template <typename Screen>
    std::shared_ptr<Screen> dialogRoot() const {
        const auto navigation = dialog();
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<Screen>(navigation->viewControllers().front());
    }
    template <typename Screen>
    std::shared_ptr<Screen> dialogTop() const {
        const auto navigation = dialog();
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
    }
    // Waits for the server's answers and lets the manual clock run (timers,
    // the closing animation) until the host shows no SDK dialog.
    bool waitUntilDialogClosed() {
        for (int i = 0; i < 300; ++i) {
            if (!host->presentedViewController()) return true;
            runUntil([&] { return !host->presentedViewController(); }, 0.05);
            advance(0.1);
        }
        return !host->presentedViewController();
    }
    void layout() {
        settle();
        window->layoutIfNeeded();
    }
    // A finger on the view (tap); the keyboard then types into a focused field.
    static void type(const std::shared_ptr<UITextField>& field, const std::string& text) {
        if (!field->isFirstResponder()) tap(field);
        ASSERT_TRUE(field->isFirstResponder());
        for (const char c : text) field->insertText(std::string(1, c));
    }
    // Bar items are not in the view tree: their buttons are pressed by event.
    static void press(const std::shared_ptr<UIButton>& button) {
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    static std::vector<std::string> texts(const std::vector<std::string>& domains, const std::string& prefix) {
        std::vector<std::string> all;
        for (const auto& domain : domains) all.push_back(prefix + "@" + domain);
        return all;
    }

    // A mobile account logged in by SMS code only: it still needs its SDK-server login.
    std::string loginMobileBySms(const std::string& phone = "13800000000") {
        account->addAccount(phone, "SSN1", "pw1234");
        Outcome o;
        model()->mobileAccountCheckAuthCodeWithPhoneNumber(
            phone, "123456", [&o](const std::shared_ptr<CorvaneCoinrailUser>&, bool) { o.done = o.succeeded = true; },
            codeFailure(o));
        wait(o);
        EXPECT_TRUE(o.succeeded) << o.message;
        sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
        return CorvaneCoinrailUtils::ydAccountFromPhoneNumber(phone);
    }
    // A saved mail account of its own uid.
    void saveMail(const std::string& name, const std::string& password, const std::string& uid,
                  const std::string& nickname = "") {
        sdk->addMailAccount(name, password, uid, nickname);
        Outcome o;
        model()->login(name, password, userSuccess(o), messageFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
    }
    void loginGuest() {
        Outcome o;
        model()->guestLogin(userSuccess(o), messageFailure(o));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
    }
};

// ---- Account list ----

class CoinrailAccountList : public CoinrailAccountScreens {
protected:
    // Two saved mail accounts (bob is the current one) and a guest, which is never listed.
    void saveAccounts() {
        loginGuest();
        saveMail("ann@mail.example", "secret88ab", "UA", "Ann");
        saveMail("bob@mail.example", "secret99cd", "UB");
    }
    // Opened as the manager opens it when accounts are saved.
    std::shared_ptr<CorvaneCoinrailAccountListViewController> open() {
        CorvaneCoinrailRouteResult result = CorvaneCoinrailRouteResult::Refused;
        CorvaneCoinrailManager::sharedManagerWithGameId("G1")->authenticateUserFromViewControllerIntern(
            host, [&result](CorvaneCoinrailRouteResult r) { result = r; });
        EXPECT_EQ(result, CorvaneCoinrailRouteResult::Opened);
        layout();
        return dialogRoot<CorvaneCoinrailAccountListViewController>();
    }
    static std::shared_ptr<UITableViewCell> cellAt(const CorvaneCoinrailAccountListViewController& screen, long row) {
        return screen.accountListTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    }
    static std::shared_ptr<CorvaneCoinrailAccountListCell> accountCell(
        const CorvaneCoinrailAccountListViewController& screen, const std::string& name) {
        const auto& entries = screen.accountList()->userArray();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]["username"] == name)
                return std::dynamic_pointer_cast<CorvaneCoinrailAccountListCell>(cellAt(screen, static_cast<long>(i)));
        return nullptr;
    }
};

TEST_F(CoinrailAccountList, RowsShowTheSavedAccountsButNoGuest) {
    const std::string mobile = loginMobileBySms();
    saveAccounts();  // bob is the logged-in account
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), std::optional<std::string>("帐号选择"));
    EXPECT_EQ(screen->accountList()->count(), 3u);
    const auto table = screen->accountListTableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 4) << "three accounts and the last row";
    EXPECT_EQ(table->frame().size.height, 3 * 90 + 50);
    EXPECT_FALSE(table->isScrollEnabled());
    EXPECT_EQ(screen->splitLine()->frame().origin.y, CGRectGetMaxY(table->frame()) - 1);

    struct Row {
        std::string name;
        std::string upper;  // the nickname label
        bool accountShown;
        std::string type;
        CGFloat typeCentreBelow;
        bool marked;
    };
    const std::vector<Row> rows{
        {"ann@mail.example", "Ann", true, "澜庭邮箱", 18, false},
        {"bob@mail.example", "bob@mail.example", false, "澜庭邮箱", 10, true},
        {mobile, "13800000000", false, "手机帐号", 10, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto cell = accountCell(*screen, r.name);
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->usernameLabel()->text(), std::optional<std::string>(r.upper));
        EXPECT_EQ(!cell->accountLabel()->isHidden(), r.accountShown);
        EXPECT_EQ(cell->typeLabel()->text(), std::optional<std::string>(r.type));
        const CGFloat centre = cell->contentView()->bounds().size.height / 2;
        EXPECT_EQ(cell->typeLabel()->center().y - centre, r.typeCentreBelow);
        EXPECT_EQ(!cell->indicator()->isHidden(), r.marked) << "only the logged-in account is marked";
        EXPECT_TRUE(cell->deleteButton()->isHidden());
    }
    EXPECT_EQ(accountCell(*screen, "ann@mail.example")->accountLabel()->text(),
              std::optional<std::string>("ann@mail.example"));
}

TEST_F(CoinrailAccountList, TableScrollsOnlyWhenItWouldReachTheBottom) {
    saveAccounts();
    auto screen = open();
    ASSERT_TRUE(screen);
    const auto table = screen->accountListTableView();
    const CGFloat top = table->frame().origin.y;
    struct Case {
        CGFloat viewHeight;
        CGFloat height;
        bool scrolls;
    };
    for (const auto& c :
         {Case{600, 2 * 90 + 50, false}, Case{top + 230, top + 230 - top - 10, true}, Case{top + 231, 230, false}}) {
        SCOPED_TRACE(c.viewHeight);
        CGRect frame = screen->view()->frame();
        frame.size.height = c.viewHeight;
        screen->view()->setFrame(frame);
        screen->updateTableViewFrame();
        EXPECT_EQ(table->frame().size.height, c.height);
        EXPECT_EQ(table->isScrollEnabled(), c.scrolls);
    }
}

TEST_F(CoinrailAccountList, TappingAnAccountLogsInWithItAndClosesTheDialog) {
    saveAccounts();
    const std::string mobile = loginMobileBySms();
    saveMail("bob@mail.example", "secret99cd", "UB");  // bob is the current account again
    struct Step {
        std::string name;
        std::string uid;
    };
    for (const auto& step : {Step{"ann@mail.example", "UA"}, Step{mobile, "UM1"}}) {
        SCOPED_TRACE(step.name);
        recorder->events.clear();
        auto screen = open();
        ASSERT_TRUE(screen);
        tap(accountCell(*screen, step.name));
        EXPECT_FALSE(screen->accountListTableView()->allowsSelection()) << "one login at a time";
        const auto busy = accountCell(*screen, step.name);
        EXPECT_TRUE(busy->activityView()->isAnimating());
        EXPECT_TRUE(busy->indicator()->isHidden());
        EXPECT_TRUE(accountCell(*screen, "bob@mail.example")->indicator()->isHidden()) << "the mark waits";
        press(screen->manageButton());
        EXPECT_FALSE(screen->managementStatus()) << "no management while logging in";
        ASSERT_TRUE(waitUntilDialogClosed());
        EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login " + step.uid}));
        EXPECT_EQ(data().currentUsername, step.name);
    }
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->currentOperatingPhoneNumber(),
              std::optional<std::string>("13800000000"));
    EXPECT_EQ(sdk->calls("by_mobile").size(), 1u) << "the account still needed its SDK-server login";
}

TEST_F(CoinrailAccountList, FailedLoginsRestoreTheRowThenPrompt) {
    struct Case {
        const char* name;
        bool mobile;
        std::function<void()> arrange;
        std::string message;
        std::vector<std::string> buttons;
    };
    const std::vector<Case> cases{
        {"mail: other code shows the server's message",
         false,
         [&] { sdk->failNext("check_token", 1400, "服务器维护中"); },
         "服务器维护中",
         {"确定"}},
        {"mail: expired login offers a fresh one",
         false,
         [&] { sdk->failNext("check_token", 1306, "登录已失效"); },
         "用户登录已失效，请重新登录",
         {"取消", "登录"}},
        {"mobile: locked goes to the scheduler's prompt",
         true,
         [&] { account->failNext("checkToken", "422"); },
         "手机帐号已锁定，请前往解锁",
         {"取消", "解锁"}},
        {"mobile: expired session",
         true,
         [&] { account->failNext("checkToken", "411"); },
         "用户登录已失效，请重新登录",
         {"取消", "登录"}},
        {"mobile: code the scheduler leaves shows its message",
         true,
         [&] { account->failNext("checkToken", "601"); },
         "非移动帐号",
         {"确定"}},
    };
    saveAccounts();
    const std::string mobile = loginMobileBySms();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
        auto screen = open();
        ASSERT_TRUE(screen);
        const std::string name = c.mobile ? mobile : std::string("ann@mail.example");
        c.arrange();
        const size_t alerts = PlatformAlertRecorder::shownAlerts().size();
        tap(accountCell(*screen, name));
        ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::shownAlerts().size() > alerts; }, 15));
        EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.message));
        EXPECT_EQ(frontAlert().buttonTitles, c.buttons);
        EXPECT_TRUE(screen->accountListTableView()->allowsSelection());
        EXPECT_FALSE(screen->accountList()->inLoginMode());
        EXPECT_FALSE(accountCell(*screen, name)->activityView()->isAnimating());
        EXPECT_EQ(dialogRoot<CorvaneCoinrailAccountListViewController>(), screen) << "the list stays";
        ASSERT_TRUE(tapAlertButton(c.buttons.front()));
        settle();
    }
}

TEST_F(CoinrailAccountList, ExpiredMailAccountOpensTheMailLoginWithItsName) {
    saveAccounts();
    data().userInfos["ann@mail.example"]["token"] = "";  // nothing to check: fails at once with 1306
    auto screen = open();
    ASSERT_TRUE(screen);
    const size_t calls = sdk->calls("check_token").size();
    tap(accountCell(*screen, "ann@mail.example"));
    EXPECT_EQ(sdk->calls("check_token").size(), calls);
    ASSERT_TRUE(tapAlertButton("登录"));
    layout();
    auto mail = dialogTop<CorvaneCoinrailEmailLoginViewController>();
    ASSERT_TRUE(mail) << "pushed onto the list's stack";
    EXPECT_EQ(mail->routeType, 0);
    EXPECT_EQ(mail->usernameTextField()->text(), "ann@mail.example");
    EXPECT_TRUE(mail->usernameTextField()->isFirstResponder());
    EXPECT_FALSE(mail->loginButton()->isEnabled());
    press(mail->navigationButton());
    layout();
    EXPECT_EQ(dialogTop<CorvaneCoinrailAccountListViewController>(), screen) << "back pops to the list";
}

TEST_F(CoinrailAccountList, ExpiredMicroblogAccountLogsInThroughTheMicroblogAppAgain) {
    saveAccounts();
    sdk->addWeiboAccount("5001", "WBTOKEN", "W1", "weibo_ann");
    data().userInfos["weibo_ann"] = json{{"type", "sinaweibo"}, {"uid", "W1"}, {"token", ""}};
    FakeWeiboApp app;
    app.install();
    CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey(
        "WBKEY", "https://redirect.fake.example/cb");
    struct Case {
        const char* name;
        long status;
        bool closes;
    };
    for (const auto& c : {Case{"refused", -1, false}, Case{"accepted", 0, true}}) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        auto screen = open();
        ASSERT_TRUE(screen);
        const auto cell = accountCell(*screen, "weibo_ann");
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->typeLabel()->text(), std::optional<std::string>("新浪微博"));
        const size_t requests = app.requests.size();
        tap(cell);
        ASSERT_EQ(app.requests.size(), requests + 1) << "the microblog app is asked again";
        EXPECT_TRUE(screen->accountListTableView()->allowsSelection()) << "the row is restored first";
        ASSERT_TRUE(CorvaneCoinrailManager::handleOpenURL(app.answer(c.status, "5001", "WBTOKEN")));
        if (c.closes) {
            ASSERT_TRUE(waitUntilDialogClosed());
            EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login W1"}));
        } else {
            settle();
            EXPECT_EQ(frontAlert().message, std::optional<std::string>("微博登录失败"));
            ASSERT_TRUE(tapAlertButton("确定"));
            host->dismissViewControllerAnimated(false, nullptr);
            settle();
        }
    }
}

TEST_F(CoinrailAccountList, ManagementModeDeletesAccountsAfterConfirmation) {
    saveAccounts();
    saveMail("cat@mail.example", "secret77ef", "UC");
    auto screen = open();
    ASSERT_TRUE(screen);
    press(screen->manageButton());
    layout();
    EXPECT_TRUE(screen->managementStatus());
    EXPECT_EQ(screen->title(), std::optional<std::string>("帐号管理"));
    EXPECT_EQ(screen->manageButton()->currentTitle(), std::optional<std::string>("取消"));
    EXPECT_TRUE(screen->closeButton()->isHidden());
    EXPECT_EQ(screen->accountListTableView()->numberOfRowsInSection(0), 3) << "no last row";
    EXPECT_EQ(screen->accountListTableView()->frame().size.height, 3 * 90);
    const auto ann = accountCell(*screen, "ann@mail.example");
    ASSERT_FALSE(ann->deleteButton()->isHidden());
    tap(ann);
    EXPECT_FALSE(screen->accountList()->inLoginMode()) << "rows do not log in while managing";

    tap(ann->deleteButton());
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("是否确认将帐号ann@mail.example删除？"));
    EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"取消", "删除"}));
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_EQ(screen->accountList()->count(), 3u);
    EXPECT_TRUE(model()->getAllUserLoginInfo().contains("ann@mail.example"));

    // Two confirmations open at once; the first confirmed moves the other's row up.
    tap(accountCell(*screen, "bob@mail.example")->deleteButton());
    tap(accountCell(*screen, "ann@mail.example")->deleteButton());
    ASSERT_EQ(frontAlert().message, std::optional<std::string>("是否确认将帐号ann@mail.example删除？"));
    ASSERT_TRUE(tapAlertButton("删除"));
    ASSERT_EQ(frontAlert().message, std::optional<std::string>("是否确认将帐号bob@mail.example删除？"));
    ASSERT_TRUE(tapAlertButton("删除"));
    layout();
    EXPECT_EQ(screen->accountList()->count(), 1u);
    EXPECT_FALSE(model()->getAllUserLoginInfo().contains("ann@mail.example"));
    EXPECT_FALSE(model()->getAllUserLoginInfo().contains("bob@mail.example"));
    EXPECT_TRUE(model()->getAllUserLoginInfo().contains("cat@mail.example"));
    EXPECT_EQ(screen->accountListTableView()->frame().size.height, 90);

    press(screen->manageButton());
    layout();
    EXPECT_FALSE(screen->managementStatus());
    EXPECT_EQ(screen->title(), std::optional<std::string>("帐号选择"));
    EXPECT_FALSE(screen->closeButton()->isHidden());
    EXPECT_EQ(screen->accountListTableView()->numberOfRowsInSection(0), 2) << "the last row is back";
}

TEST_F(CoinrailAccountList, DeletingTheLastAccountClosesTheDialogAndOpensTheLogin) {
    struct Case {
        bool mobileLogin;
        bool mailLoginOpens;  // else the channel screen
    };
    for (const auto& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.mobileLogin);
        CorvaneCoinrailConfig::sharedInstance()->enableMobileLogin = c.mobileLogin;
        saveMail("ann@mail.example", "secret88ab", "UA");
        recorder->events.clear();
        auto screen = open();
        ASSERT_TRUE(screen);
        press(screen->manageButton());
        layout();
        tap(accountCell(*screen, "ann@mail.example")->deleteButton());
        ASSERT_TRUE(tapAlertButton("删除"));
        layout();
        EXPECT_TRUE(model()->getAllUserLoginInfo().empty());
        const auto mail = dialogRoot<CorvaneCoinrailEmailLoginViewController>();
        EXPECT_EQ(static_cast<bool>(mail), c.mailLoginOpens);
        const auto channel = dialogRoot<CorvaneCoinrailLoginChannelViewController>();
        EXPECT_EQ(static_cast<bool>(channel), !c.mailLoginOpens);
        if (mail) {
            EXPECT_EQ(mail->routeType, 1);
            EXPECT_TRUE(mail->usernameTextField()->text().empty());
        }
        EXPECT_FALSE(dialogRoot<CorvaneCoinrailAccountListViewController>()) << "the list is gone";
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailAccountList, LastRowAndCloseButton) {
    saveAccounts();
    auto screen = open();
    ASSERT_TRUE(screen);
    CorvaneCoinrailConfig::sharedInstance()->enableMobileLogin = true;
    tap(cellAt(*screen, 2));
    layout();
    ASSERT_TRUE(dialogTop<CorvaneCoinrailLoginChannelViewController>()) << "with mobile login: the channel screen";
    dialog()->popViewControllerAnimated(false);
    layout();
    CorvaneCoinrailConfig::sharedInstance()->enableMobileLogin = false;
    tap(cellAt(*screen, 2));
    layout();
    auto mail = dialogTop<CorvaneCoinrailEmailLoginViewController>();
    ASSERT_TRUE(mail);
    EXPECT_TRUE(mail->usernameTextField()->text().empty());
    dialog()->popViewControllerAnimated(false);
    layout();
    recorder->events.clear();
    press(screen->closeButton());
    settle();
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
}

TEST_F(CoinrailAccountList, LoginModeHidesTheCurrentMarkUntilItEnds) {
    saveAccounts();
    CorvaneCoinrailAccountListManager list;
    ASSERT_EQ(list.count(), 2u);
    const auto currentIndex = list.userArray()[0]["username"] == "bob@mail.example" ? 0u : 1u;
    const auto otherIndex = 1u - currentIndex;
    EXPECT_TRUE(list.userArray()[currentIndex]["isCurrentUser"].get<bool>());
    list.setLoginMode(true, otherIndex);
    EXPECT_TRUE(list.inLoginMode());
    EXPECT_FALSE(list.userArray()[currentIndex]["isCurrentUser"].get<bool>());
    list.setLoginMode(false, otherIndex);
    EXPECT_FALSE(list.inLoginMode());
    EXPECT_TRUE(list.userArray()[currentIndex]["isCurrentUser"].get<bool>());
    list.setLoginMode(true, 7);
    EXPECT_FALSE(list.inLoginMode()) << "an index outside the list changes nothing";
    EXPECT_FALSE(list.inManageMode());
    list.setManageMode(true);
    EXPECT_TRUE(list.inManageMode());
    EXPECT_FALSE(CorvaneCoinrailAccountListManager().inManageMode()) << "a new list starts browsing";
}

// ---- Guest binding ----

class CoinrailGuestBinding : public CoinrailAccountScreens {
protected:
    void SetUp() override {
        CoinrailAccountScreens::SetUp();
        loginGuest();
    }
    // Opened the way the reminder opens it ("马上绑定").
    std::shared_ptr<CorvaneCoinrailBindGuestUserViewController> openFromReminder() {
        CorvaneCoinrailCommon::guideForGuestLoginFromViewController(
            host, [this] { ++bindBlockRuns; }, nullptr);
        EXPECT_TRUE(tapAlertButton("马上绑定"));
        layout();
        return dialogRoot<CorvaneCoinrailBindGuestUserViewController>();
    }
    int bindBlockRuns = 0;
};

TEST_F(CoinrailGuestBinding, BindingLogsTheBoundAccountInAndClosesTheDialog) {
    for (const bool fromManager : {false, true}) {
        SCOPED_TRACE(fromManager ? "opened by the manager" : "opened by the reminder");
        const std::string address = fromManager ? "second@lantingmail.com" : "first@lantingmail.com";
        if (fromManager) {
            loginGuest();  // the same guest again
            ASSERT_TRUE(
                CorvaneCoinrailManager::sharedManagerWithGameId("G1")->presentBindGuestUserFromViewController(host));
            layout();
        } else {
            openFromReminder();
        }
        const auto screen = dialogRoot<CorvaneCoinrailBindGuestUserViewController>();
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->backButton()->isHidden());
        EXPECT_TRUE(screen->usernameTextField()->text().empty()) << "a guest has no address to offer";
        recorder->events.clear();
        type(screen->usernameTextField(), address);
        type(screen->passwordTextField(), "pass1234");
        tap(screen->bindButton());
        EXPECT_TRUE(ZUNProgressHUD::isVisible());
        ASSERT_TRUE(waitUntilDialogClosed()) << "the whole dialog closes";
        ASSERT_EQ(recorder->events.size(), 3u);
        EXPECT_EQ(recorder->events[0].rfind("login M", 0), 0u) << recorder->events[0];
        EXPECT_EQ(recorder->events[1], "bind");
        EXPECT_EQ(recorder->events[2], "finish");
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(data().currentUsername, std::optional<std::string>(address));
    }
    EXPECT_EQ(sdk->calls("bind").size(), 2u);
    EXPECT_EQ(bindBlockRuns, 0) << "the dismiss block is for cancelling";
}

TEST_F(CoinrailGuestBinding, CancelRunsTheDismissBlockAndClosesTheDialog) {
    const auto screen = openFromReminder();
    ASSERT_TRUE(screen);
    recorder->events.clear();
    tap(screen->closeButton());
    settle();
    EXPECT_EQ(bindBlockRuns, 1);
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
    EXPECT_TRUE(sdk->calls("bind").empty());
}

TEST_F(CoinrailGuestBinding, BackAnnouncesTheDialogEndAndLeavesToThePresenter) {
    const auto screen = std::dynamic_pointer_cast<CorvaneCoinrailBindGuestUserViewController>(
        CorvaneCoinrailScreenRegistry::make("CorvaneCoinrailBindGuestUserViewController",
                                            "CorvaneCoinrailBindGuestUserViewController", json::object(), 1));
    ASSERT_TRUE(screen);
    CorvaneCoinrailViewControllerRouter::presentOverContext(UINavigationController::initWithRootViewController(screen),
                                                            host);
    layout();
    ASSERT_FALSE(screen->backButton()->isHidden()) << "shown unless the opener says otherwise";
    int announced = 0;
    auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        observer, [&](const NSNotification&) { ++announced; }, CorvaneCoinrailScheduler::kDialogDismissNotification);
    CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus = 3;
    tap(screen->backButton());
    settle();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->bindResultStatus, 0);
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CoinrailGuestBinding, ChecksComeBeforeAnyRequestAndFailuresKeepTheAddress) {
    const auto screen = openFromReminder();
    ASSERT_TRUE(screen);
    struct Case {
        std::string address;
        std::string password;
        std::string message;
    };
    const std::vector<Case> cases{
        {"", "pass1234", "请输入要绑定的澜庭邮箱"},
        {"abc", "", "请输入完整的帐号 如: abc@lantingmail.com"},
        {"abc@lantingmail.com", "", "请输入登录密码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        screen->usernameTextField()->setText(c.address);
        screen->passwordTextField()->setText(c.password);
        tap(screen->bindButton());
        EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.message));
        EXPECT_TRUE(screen->bindButton()->isEnabled()) << "usable again at once";
        ASSERT_TRUE(tapAlertButton("确定"));
    }
    EXPECT_TRUE(sdk->calls("bind").empty());

    sdk->failNext("users", 1302, "该帐号已绑定其他游客");
    screen->usernameTextField()->setText(std::string("abc@lantingmail.com"));
    screen->passwordTextField()->setText(std::string("pass1234"));
    tap(screen->bindButton());
    screen->usernameTextField()->setText(std::string("changed meanwhile"));
    ASSERT_TRUE(
        runUntil([&] { return frontAlert().message == std::optional<std::string>("该帐号已绑定其他游客"); }, 15));
    EXPECT_EQ(screen->usernameTextField()->text(), "abc@lantingmail.com");
    EXPECT_EQ(screen->passwordTextField()->text(), "pass1234");
    EXPECT_TRUE(screen->bindButton()->isEnabled());
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(dialogRoot<CorvaneCoinrailBindGuestUserViewController>(), screen);
}

TEST_F(CoinrailGuestBinding, AddressSuggestionsFollowTheTypedText) {
    const auto screen = openFromReminder();
    ASSERT_TRUE(screen);
    const auto list = screen->suggestionTableView();
    const auto domains = CorvaneCoinrailBindGuestUserViewController::defaultSuggestionSuffix();
    ASSERT_EQ(domains.size(), 8u);
    type(screen->usernameTextField(), "abc");
    EXPECT_EQ(screen->suggestionList(), texts(domains, "abc"));
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->frame().size.height, 2.5 * screen->usernameWrapperView()->frame().size.height);
    type(screen->usernameTextField(), "@lantingmail.c");
    EXPECT_EQ(screen->suggestionList(), (std::vector<std::string>{"abc@lantingmail.com", "abc@lantingmail.cn"}));
    EXPECT_EQ(list->frame().size.height, 2 * screen->usernameWrapperView()->frame().size.height);
    type(screen->usernameTextField(), "om");
    EXPECT_TRUE(list->isHidden()) << "the only suggestion is what was typed";
    screen->usernameTextField()->clear();
    EXPECT_TRUE(list->isHidden());
    type(screen->usernameTextField(), "x@e");
    ASSERT_FALSE(list->isHidden());
    layout();
    tap(list->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(screen->usernameTextField()->text(), "x@example.com");
    EXPECT_TRUE(list->isHidden());
    EXPECT_TRUE(screen->usernameTextField()->pressReturn());
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder());
}

TEST_F(CoinrailGuestBinding, KeyboardLiftsThePanelOnSmallPhones) {
    struct Lift {
        CGFloat height;
        bool landscape;
        bool phone;
        CGFloat lift;
    };
    for (const auto& c : {Lift{480, false, true, 40}, Lift{568, false, true, 0}, Lift{320, true, true, 62},
                          Lift{414, true, true, 40}, Lift{480, false, false, 0}, Lift{320, true, false, 0}}) {
        EXPECT_EQ(CorvaneCoinrailBindGuestUserViewController::keyboardLift(c.height, c.landscape, c.phone), c.lift)
            << c.height << " " << c.landscape << " " << c.phone;
    }
    PlatformDevice::setScreen(CGSizeMake(320, 480), 2);
    const auto screen = openFromReminder();
    ASSERT_TRUE(screen);
    const CGFloat rest = screen->contentView()->center().y;
    const CGFloat closeRest = screen->closeButton()->center().y;
    tap(screen->usernameTextField());
    settle();
    EXPECT_EQ(screen->contentView()->center().y, rest - 40);
    EXPECT_EQ(screen->closeButton()->center().y, closeRest - 40);
    tap(screen->passwordTextField());
    NSNotificationCenter::defaultCenter()->postNotificationName(UIKeyboardWillShowNotification);
    settle();
    EXPECT_EQ(screen->contentView()->center().y, rest - 40) << "a lifted panel is not lifted again";
    screen->backgroundTapped();
    settle();
    EXPECT_FALSE(PlatformKeyboard::isVisible());
    EXPECT_EQ(screen->contentView()->center().y, rest);
    EXPECT_EQ(screen->closeButton()->center().y, closeRest);
}

TEST_F(CoinrailGuestBinding, RegistrationAndForgottenPasswordOpenWebLoginPages) {
    registerProbes({"CorvaneCoinrailLoginWebViewController"});
    CorvaneCoinrailConfig::sharedInstance()->passmereRegister = "https://reg.fake.example/register";
    const auto screen = openFromReminder();
    ASSERT_TRUE(screen);
    const auto opened = [&]() -> std::shared_ptr<CoinrailUIProbeScreen> {
        auto stack = std::dynamic_pointer_cast<UINavigationController>(screen->presentedViewController());
        return stack ? std::dynamic_pointer_cast<CoinrailUIProbeScreen>(stack->viewControllers().front()) : nullptr;
    };
    tap(screen->forgetPasswordButton());
    settle();
    auto page = opened();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->params["url"], "https://www.fake.example/reg/reg_mob2_retake_pw.jsp");
    EXPECT_EQ(page->params["title"], "忘记密码");
    EXPECT_FALSE(page->params.contains("urlType"));
    screen->dismissViewControllerAnimated(false, nullptr);
    settle();

    tap(screen->registerButton());
    ASSERT_TRUE(runUntil([&] { return opened() != nullptr; }, 15));
    page = opened();
    EXPECT_EQ(page->params["title"], "快速注册");
    EXPECT_EQ(page->params["urlType"], "register");
    EXPECT_EQ(page->params["url"].get<std::string>().rfind("https://reg.fake.example/register", 0), 0u);
    screen->dismissViewControllerAnimated(false, nullptr);
    settle();

    CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailLoginWebViewController");
    tap(screen->forgetPasswordButton());
    settle();
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("该功能暂不可用")) << "not registered: said so";
}

// ---- Mail login ----

class CoinrailMailLogin : public CoinrailAccountScreens {
protected:
    std::shared_ptr<CorvaneCoinrailEmailLoginViewController> open(const json& params = json::object()) {
        EXPECT_EQ(CorvaneCoinrailViewControllerRouter::sharedRouter()->routeToPath(std::string("emailLogin"), host,
                                                                                   params, 1),
                  CorvaneCoinrailRouteResult::Opened);
        layout();
        return dialogRoot<CorvaneCoinrailEmailLoginViewController>();
    }
};

TEST_F(CoinrailMailLogin, OpensWithTheGivenNameAndLogsIn) {
    sdk->addMailAccount("ann@mail.example", "secret88ab", "U1", "Ann");
    auto screen = open({{"username", "ann@mail.example"}});
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), std::optional<std::string>("澜庭邮箱登录"));
    EXPECT_EQ(screen->usernameTextField()->text(), "ann@mail.example");
    EXPECT_TRUE(screen->usernameTextField()->isFirstResponder());
    EXPECT_EQ(screen->line1()->backgroundColor(), CorvaneCoinrailTheme::sharedInstance()->splitLineHighlightColor);
    EXPECT_FALSE(screen->loginButton()->isEnabled());
    type(screen->passwordTextField(), "secret88ab");
    EXPECT_EQ(screen->line2()->backgroundColor(), CorvaneCoinrailTheme::sharedInstance()->splitLineHighlightColor);
    EXPECT_TRUE(screen->loginButton()->isEnabled());
    recorder->events.clear();
    EXPECT_TRUE(screen->passwordTextField()->pressReturn()) << "return logs in";
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("登录中..."));
    ASSERT_TRUE(waitUntilDialogClosed());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish", "login U1"}));
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    EXPECT_EQ(data().currentUsername, std::optional<std::string>("ann@mail.example"));
}

TEST_F(CoinrailMailLogin, ServerRefusalsShowTheirMessageAndKeepTheTexts) {
    sdk->addMailAccount("ann@mail.example", "secret88ab", "U1");
    auto screen = open();
    ASSERT_TRUE(screen);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string password;
        std::string message;
    };
    const std::vector<Case> cases{
        {"wrong password", [] {}, "wrong", "密码不正确"},
        {"refused", [&] { sdk->failNext("users", 1303, "帐号已冻结"); }, "secret88ab", "帐号已冻结"},
        {"garbage", [&] { sdk->garbageNext("users"); }, "secret88ab", "服务器繁忙, 请稍候再试"},
        {"no network", [&] { sdk->setOffline("users", true); }, "secret88ab", "网络不给力喔"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        screen->usernameTextField()->setText(std::string("ann@mail.example"));
        screen->passwordTextField()->setText(std::string());
        type(screen->passwordTextField(), c.password);
        const size_t alerts = PlatformAlertRecorder::shownAlerts().size();
        tap(screen->loginButton());
        ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::shownAlerts().size() > alerts; }, 30));
        EXPECT_EQ(frontAlert().title, std::optional<std::string>("提示"));
        EXPECT_EQ(frontAlert().message, std::optional<std::string>(c.message));
        EXPECT_EQ(screen->usernameTextField()->text(), "ann@mail.example");
        EXPECT_EQ(screen->passwordTextField()->text(), c.password);
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_EQ(dialogRoot<CorvaneCoinrailEmailLoginViewController>(), screen);
        ASSERT_TRUE(tapAlertButton("确定"));
        sdk->setOffline("users", false);
    }
    EXPECT_FALSE(model()->isInLogin());
}

TEST_F(CoinrailMailLogin, EmptyFieldsNeverReachTheServer) {
    sdk->addMailAccount("ann@mail.example", "secret88ab", "U1");
    struct Case {
        const char* name;
        std::string address;
        std::string password;
    };
    const Case cases[] = {
        {"no address", "", "secret88ab"},
        {"no password", "ann@mail.example", ""},
        {"neither", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = open();
        ASSERT_TRUE(screen);
        const auto sdkCalls = sdk->calls().size();
        const auto accountCalls = account->calls().size();
        if (!c.address.empty()) type(screen->usernameTextField(), c.address);
        if (!c.password.empty()) type(screen->passwordTextField(), c.password);
        EXPECT_FALSE(screen->loginButton()->isEnabled());
        // Return in each field (the name's moves on to the password) and the
        // button's own action: none sends.
        tap(screen->usernameTextField());
        EXPECT_TRUE(screen->usernameTextField()->pressReturn());
        ASSERT_TRUE(screen->passwordTextField()->isFirstResponder());
        EXPECT_TRUE(screen->passwordTextField()->pressReturn());
        screen->loginButtonPress();
        settle();
        ASSERT_TRUE(::settle([] { return true; }));  // a request, had one gone, would have been answered
        EXPECT_EQ(sdk->calls().size(), sdkCalls);
        EXPECT_TRUE(sdk->calls("users").empty());
        EXPECT_EQ(account->calls().size(), accountCalls);
        EXPECT_FALSE(ZUNProgressHUD::isVisible());
        EXPECT_TRUE(host->presentedViewController()) << "the dialog stays open";
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailMailLogin, SuggestionsCompleteTheAddress) {
    auto screen = open();
    ASSERT_TRUE(screen);
    const auto list = screen->suggestionTableView();
    const auto backdrop = screen->backgroundViewForTableView();
    const auto domains = CorvaneCoinrailEmailLoginViewController::defaultSuggestionSuffix();
    ASSERT_EQ(domains.size(), 6u);
    type(screen->usernameTextField(), "abc");
    EXPECT_EQ(screen->suggestionList(), texts(domains, "abc"));
    EXPECT_FALSE(backdrop->isHidden());
    const CGFloat h = screen->usernameTextField()->frame().size.height;
    EXPECT_EQ(list->frame().size.height, 5 * h) << "five rows at once";
    EXPECT_GT(list->contentSize().height, list->frame().size.height) << "the sixth scrolls";
    EXPECT_EQ(backdrop->frame().size.height, 5 * h + 10);
    for (int i = 0; i < 3; ++i) {
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
    }
    size_t tables = 0;
    for (const auto& view : screen->view()->subviews())
        if (std::dynamic_pointer_cast<UITableView>(view)) ++tables;
    EXPECT_EQ(tables, 1u) << "layout passes only move the list";

    type(screen->usernameTextField(), "@example.com");
    EXPECT_TRUE(backdrop->isHidden()) << "a whole suggested address";
    screen->usernameTextField()->clear();
    EXPECT_TRUE(backdrop->isHidden());
    type(screen->usernameTextField(), "zed@lantingmail.n");
    ASSERT_FALSE(backdrop->isHidden());
    layout();
    tap(list->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(screen->usernameTextField()->text(), "zed@lantingmail.net");
    EXPECT_TRUE(screen->passwordTextField()->isFirstResponder());
    EXPECT_TRUE(backdrop->isHidden());

    tap(screen->usernameTextField());
    screen->usernameTextField()->clear();
    type(screen->usernameTextField(), "x");
    ASSERT_FALSE(backdrop->isHidden());
    layout();
    ASSERT_TRUE(PlatformTouchSimulator::tap(backdrop, CGPointMake(5, 5)));  // beside the list
    EXPECT_TRUE(backdrop->isHidden());
    EXPECT_FALSE(screen->usernameTextField()->isFirstResponder());
}

TEST_F(CoinrailMailLogin, ModalBarButtonClosesAndLinksOpenPushedWebPages) {
    registerProbes({"CorvaneCoinrailLoginWebViewController"});
    CorvaneCoinrailConfig::sharedInstance()->passmereRegister = "https://reg.fake.example/register";
    auto screen = open();
    ASSERT_TRUE(screen);
    tap(screen->forgetPasswordButton());
    layout();
    auto page = dialogTop<CoinrailUIProbeScreen>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->routeType, 0);
    EXPECT_EQ(page->params,
              (json{{"urlString", "https://www.fake.example/reg/reg_mob2_retake_pw.jsp"}, {"title", "忘记密码"}}));
    dialog()->popViewControllerAnimated(false);
    layout();
    tap(screen->registerButton());
    ASSERT_TRUE(runUntil([&] { return dialogTop<CoinrailUIProbeScreen>() != nullptr; }, 15));
    page = dialogTop<CoinrailUIProbeScreen>();
    EXPECT_EQ(page->params["title"], "快速注册");
    EXPECT_EQ(page->params["urlString"].get<std::string>().rfind("https://reg.fake.example/register", 0), 0u);
    dialog()->popViewControllerAnimated(false);
    layout();

    CorvaneCoinrailConfig::sharedInstance()->enablePassmereRegister = false;
    tap(screen->registerButton());
    settle();
    EXPECT_EQ(dialogTop<CorvaneCoinrailEmailLoginViewController>(), screen) << "registration is off";

    recorder->events.clear();
    press(screen->navigationButton());
    settle();
    EXPECT_FALSE(host->presentedViewController()) << "the first screen closes the dialog";
    EXPECT_EQ(recorder->events, std::vector<std::string>{"finish"});
}

}  // namespace
