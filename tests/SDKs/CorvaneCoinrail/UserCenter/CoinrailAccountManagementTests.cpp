#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../Payment/CoinrailPaymentFixture.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileBindEmailViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileEmailBindResultViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailMobileSettingPasswordViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPassmereMobileSecurityWebViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMobileAccountManagerViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserManageTableViewCell.h"

namespace {

using nlohmann::json;

// The account management screen of a mobile account, reached as a player
// reaches it: the game opens the user centre, the player picks "帐号管理".
class CoinrailAccountManagement : public CoinrailPaymentTest {
protected:
    void SetUp() override {
        CoinrailPaymentTest::SetUp();
        applyConfig();
    }

    // Logs the mobile account in (SMS code, then the SDK server).
    void loginMobile(bool passSet) {
        account->addAccount(phone, "SSN1", passSet ? "pw1234" : "", passSet);
        Outcome sms;
        model()->mobileAccountCheckAuthCodeWithPhoneNumber(
            phone, "123456",
            [&sms](const std::shared_ptr<CorvaneCoinrailUser>&, bool) { sms.done = sms.succeeded = true; },
            codeFailure(sms));
        wait(sms);
        ASSERT_TRUE(sms.succeeded) << sms.message;
        sdk->addMobileAccount("SSN1", account->tokenOf(phone), phone, "UM1");
        Outcome login;
        model()->mobileLoginSDKServer(CorvaneCoinrailUtils::ydAccountFromPhoneNumber(phone), userSuccess(login),
                                      codeFailure(login));
        wait(login);
        ASSERT_TRUE(login.succeeded) << login.message;
    }

    // The user centre, then its "mobile_manager" entry; waits for the first
    // answer about the account's state when `answered`.
    std::shared_ptr<CorvaneCoinrailMobileAccountManagerViewController> openManager(bool answered = true) {
        const auto centre = openUserCentre();
        if (!centre) return nullptr;
        const size_t asked = account->calls("queryYdAccountStateForClient").size();
        centre->ActionForType("mobile_manager");
        const auto screen = waitForTop<CorvaneCoinrailMobileAccountManagerViewController>();
        if (!screen) return nullptr;
        if (answered) {
            EXPECT_TRUE(runUntil([&] { return account->calls("queryYdAccountStateForClient").size() > asked; }, 15));
            EXPECT_TRUE(runUntil([&] { return rowStat(*screen, "password") != 0; }, 15)) << "no state";
        }
        settle();
        screen->view()->layoutIfNeeded();
        return screen;
    }

    static long long rowStat(const CorvaneCoinrailMobileAccountManagerViewController& screen, const std::string& type) {
        for (const auto& entry : screen.entrys)
            if (entry.value("type", "") == type) return entry.value("stat", 0LL);
        return -1;
    }
    static std::shared_ptr<CorvaneCoinrailUserManageTableViewCell> row(
        const CorvaneCoinrailMobileAccountManagerViewController& screen, long index) {
        return std::dynamic_pointer_cast<CorvaneCoinrailUserManageTableViewCell>(
            screen.manageTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }
    // Title and the text at the right ("" when hidden) of each row.
    static std::vector<std::string> rows(const CorvaneCoinrailMobileAccountManagerViewController& screen) {
        std::vector<std::string> out;
        for (long i = 0; i < screen.manageTableView->numberOfRowsInSection(0); ++i) {
            const auto cell = row(screen, i);
            if (!cell) {
                out.push_back("(no cell)");
                continue;
            }
            const auto tip =
                cell->maintainLabel()->isHidden() ? std::string() : cell->maintainLabel()->text().value_or("");
            out.push_back(cell->titleLabel()->text().value_or("") + "|" + tip);
        }
        return out;
    }
    // What the SDK's stack presents over the account screen (a dialog), by its root.
    template <typename Screen>
    std::shared_ptr<Screen> presentedDialog() const {
        const auto presented =
            stack ? std::dynamic_pointer_cast<UINavigationController>(stack->presentedViewController()) : nullptr;
        if (!presented || presented->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<Screen>(presented->viewControllers().front());
    }
    void tapRow(const CorvaneCoinrailMobileAccountManagerViewController& screen, long index) {
        const auto cell = row(screen, index);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(PlatformTouchSimulator::tap(cell));
    }

    // Waits for what animations end in: the clock moves in small steps
    // while the server's answers are awaited.
    static bool waitWithClock(const std::function<bool()>& done) { return advanceUntil(done, 20); }

    const std::string phone = "13800000000";
};

TEST_F(CoinrailAccountManagement, RowsFollowTheAccountsState) {
    struct Case {
        const char* name;
        bool passSet;
        const char* email;
        bool emailActive;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"nothing set", false, "", false, {"设置密码|未设置", "密保邮箱|未绑定", "安全中心|"}},
        {"password, e-mail not active",
         true,
         "alice.w@lantingmail.com",
         false,
         {"修改密码|已设置", "密保邮箱|未绑定", "安全中心|"}},
        {"both", true, "alice.w@lantingmail.com", true, {"修改密码|已设置", "密保邮箱|已绑定", "安全中心|"}},
    };
    loginMobile(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account->setPassSet(phone, c.passSet);
        if (*c.email) account->setSecuEmail(phone, c.email, c.emailActive);
        const auto screen = openManager();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), std::optional<std::string>("澜庭用户中心"));
        EXPECT_EQ(screen->accountLabel->text(), std::optional<std::string>(phone));
        EXPECT_EQ(rows(*screen), c.rows);
        // Three 48-point rows fit: no flash of the indicators.
        EXPECT_EQ(screen->manageTableView->frame().size.height, 144);
        EXPECT_EQ(screen->manageTableView->platformScrollIndicatorFlashCount(), 0U);
        const auto item = screen->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item) << "a mobile account may switch";
        const auto button = std::dynamic_pointer_cast<UIButton>(item->customView());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->titleForState(UIControlStateNormal), std::optional<std::string>("切换帐号"));
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
    EXPECT_TRUE(account->calls("queryYdAccountStateForClient").size() >= cases.size());
}

TEST_F(CoinrailAccountManagement, ARowActsOnItsState) {
    struct Case {
        const char* name;
        bool passSet;
        bool emailActive;
        long row;
        const char* outcome;  // "set password", "bind e-mail", "security centre", "alert"
    };
    const std::vector<Case> cases{
        {"no password: the dialog", false, false, 0, "set password"},
        {"password set: the security centre's page", true, false, 0, "security centre"},
        {"no e-mail: the dialog", true, false, 1, "bind e-mail"},
        {"e-mail bound: the masked address, nothing to change", true, true, 1, "alert"},
        {"security centre", false, false, 2, "security centre"},
    };
    loginMobile(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account->setPassSet(phone, c.passSet);
        account->setSecuEmail(phone, "alice.w@lantingmail.com", c.emailActive);
        const auto screen = openManager();
        ASSERT_TRUE(screen);
        const size_t alerts = PlatformAlertRecorder::shownAlerts().size();
        tapRow(*screen, c.row);
        const std::string outcome = c.outcome;
        if (outcome == "alert") {
            ASSERT_TRUE(runUntil([&] { return PlatformAlertRecorder::shownAlerts().size() > alerts; }, 15));
            EXPECT_EQ(frontAlert().title, std::optional<std::string>("提示"));
            EXPECT_EQ(frontAlert().message,
                      std::optional<std::string>("你已绑定了邮箱al***.w@lantingmail.com，邮箱绑定后不能更改，"
                                                 "如有疑问请联系客服客服电话：400-000-0000。"));
            EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"确定"}));
            EXPECT_FALSE(screen->coverView);
            ASSERT_TRUE(tapAlertButton("确定"));
        } else if (outcome == "security centre") {
            ASSERT_TRUE(runUntil(
                [&] { return presentedDialog<CorvaneCoinrailPassmereMobileSecurityWebViewController>() != nullptr; },
                15));
            EXPECT_FALSE(screen->coverView) << "no dimming for a page";
        } else {
            // The screen dims over 0.4 s, then the dialog of status 4 opens from it.
            ASSERT_TRUE(screen->coverView);
            EXPECT_EQ(screen->coverView->superview(), stack->view());
            advance(0.5);
            runUntilIdle();
            EXPECT_EQ(screen->coverView->alpha(), 0.5);
            EXPECT_EQ(CorvaneCoinrailScheduler::sharedInstance()->baseViewController.lock(), screen);
            if (outcome == "set password") {
                const auto dialog = presentedDialog<CorvaneCoinrailMobileSettingPasswordViewController>();
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->currentStatus, 4);
            } else {
                const auto dialog = presentedDialog<CorvaneCoinrailMobileBindEmailViewController>();
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->currentStatus, 4);
            }
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailAccountManagement, ATapBeforeTheStateIsKnownAsksFirst) {
    loginMobile(true);
    account->setSecuEmail(phone, "alice.w@lantingmail.com", false);
    account->setOffline("queryYdAccountStateForClient", true);
    const auto screen = openManager(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return !account->calls("queryYdAccountStateForClient").empty(); }, 15));
    settle();
    EXPECT_EQ(rows(*screen), (std::vector<std::string>{"设置密码|", "密保邮箱|", "安全中心|"}))
        << "a failed first answer shows nothing";
    EXPECT_EQ(PlatformAlertRecorder::frontmostAlert(), nullptr);

    // Still unreachable: the tap's own question fails visibly.
    tapRow(*screen, 0);
    ASSERT_TRUE(runUntil([&] { return frontAlert().message.has_value(); }, 15));
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("获取帐户信息失败"));
    EXPECT_EQ(rowStat(*screen, "password"), 0);
    ASSERT_TRUE(tapAlertButton("确定"));
    settle();

    // Reachable again: the tap asks, then acts on the answer (a password is set).
    account->setOffline("queryYdAccountStateForClient", false);
    tapRow(*screen, 0);
    ASSERT_TRUE(runUntil(
        [&] { return presentedDialog<CorvaneCoinrailPassmereMobileSecurityWebViewController>() != nullptr; }, 15));
    EXPECT_EQ(rowStat(*screen, "password"), 2);
    EXPECT_FALSE(screen->coverView);
}

TEST_F(CoinrailAccountManagement, AnExpiredLoginAsksForANewOneInsteadOfAFailureMessage) {
    loginMobile(true);
    const auto screen = openManager();
    ASSERT_TRUE(screen);
    // The dialog's end refreshes the rows; the server no longer knows the login.
    account->failNext("queryYdAccountStateForClient", "411");
    NSNotificationCenter::defaultCenter()->postNotificationName(CorvaneCoinrailScheduler::kDialogDismissNotification);
    ASSERT_TRUE(runUntil([&] { return frontAlert().message.has_value(); }, 15));
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("你的帐号信息有更改，请重新登录帐号。\n谢谢！"));
    for (const auto& alert : PlatformAlertRecorder::shownAlerts())
        EXPECT_NE(alert.message, std::optional<std::string>("获取用户信息失败"));
}

TEST_F(CoinrailAccountManagement, TheDialogsEndRemovesTheCoverAndRefreshesTheRows) {
    loginMobile(false);
    const auto screen = openManager();
    ASSERT_TRUE(screen);
    tapRow(*screen, 0);
    advance(0.5);
    runUntilIdle();
    ASSERT_TRUE(presentedDialog<CorvaneCoinrailMobileSettingPasswordViewController>());
    ASSERT_TRUE(screen->coverView);
    const auto cover = screen->coverView;

    // The password was set meanwhile; the dialog closes and says so.
    account->setPassSet(phone, true);
    stack->dismissViewControllerAnimated(false, nullptr);
    NSNotificationCenter::defaultCenter()->postNotificationName(CorvaneCoinrailScheduler::kDialogDismissNotification);
    EXPECT_FALSE(cover->superview());
    ASSERT_TRUE(runUntil([&] { return rowStat(*screen, "password") == 2; }, 15));
    settle();
    EXPECT_EQ(rows(*screen).front(), "修改密码|已设置");

    // Once the screen is gone it no longer listens.
    const size_t asked = account->calls("queryYdAccountStateForClient").size();
    stack->popViewControllerAnimated(false);
    settle();
    NSNotificationCenter::defaultCenter()->postNotificationName(CorvaneCoinrailScheduler::kDialogDismissNotification);
    settle();
    EXPECT_EQ(account->calls("queryYdAccountStateForClient").size(), asked);
}

TEST_F(CoinrailAccountManagement, OnAPhoneInLandscapeTheRowsAreGridCellsThatActOnTheirCurrentState) {
    loginMobile(false);
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    // An answer that is no answer leaves the state unknown. (A dropped
    // connection would not do: the network layer may send the request again
    // on a fresh one, after this test took its count.)
    account->garbageNext("queryYdAccountStateForClient");
    const auto screen = openManager(false);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return !account->calls("queryYdAccountStateForClient").empty(); }, 15));
    settle();
    EXPECT_EQ(screen->nibName, "CorvaneCoinrailMobileAccountManagerViewController-lan");
    EXPECT_FALSE(screen->manageTableView);
    ASSERT_EQ(screen->gridCells().size(), 3U);
    EXPECT_EQ(screen->gridView->frame().size.height, 60) << "one row of four";

    // State unknown: the password cell does nothing and asks nothing.
    const size_t asked = account->calls("queryYdAccountStateForClient").size();
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->gridCells()[0]));
    settle();
    EXPECT_FALSE(screen->coverView);
    EXPECT_EQ(account->calls("queryYdAccountStateForClient").size(), asked);
    // The security centre always acts.
    ASSERT_TRUE(PlatformTouchSimulator::tap(screen->gridCells()[2]));
    ASSERT_TRUE(runUntil(
        [&] { return presentedDialog<CorvaneCoinrailPassmereMobileSecurityWebViewController>() != nullptr; }, 15));
}

TEST_F(CoinrailAccountManagement, SwitchingTheAccountLogsOutAndShowsTheLoginScreens) {
    loginMobile(true);
    const auto screen = openManager();
    ASSERT_TRUE(screen);
    const auto button =
        std::dynamic_pointer_cast<UIButton>(screen->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(button);
    recorder->events.clear();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // The user centre closes (animated), then the login screens open over the game.
    ASSERT_TRUE(waitWithClock([&] {
        const auto shown = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
        return shown && shown != stack;
    }));
    settle();
    const json info = model()->getCurrentLoginUserInfo();
    EXPECT_TRUE(info.is_null() || info.value("uid", "") != "UM1") << "logged out";
    ASSERT_FALSE(recorder->events.empty());
    EXPECT_EQ(recorder->events.front().rfind("logout", 0), 0U) << ::testing::PrintToString(recorder->events);
}

// The user centre's recharge entry for a mobile account: it recharges once the
// account has a password and an active security e-mail, otherwise the flow
// that sets the missing one runs first (status 3) and its end opens the recharge.
TEST_F(CoinrailAccountManagement, AMobileAccountRechargesOnceItsSecurityIsSet) {
    struct Case {
        const char* name;
        bool passSet;
        bool emailActive;
        const char* first;  // "recharge", "set password", "bind e-mail"
    };
    const std::vector<Case> cases{
        {"both set", true, true, "recharge"},
        {"no active e-mail", true, false, "bind e-mail"},
        {"no password", false, false, "set password"},
    };
    loginMobile(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        account->setPassSet(phone, c.passSet);
        account->setSecuEmail(phone, "alice.w@lantingmail.com", c.emailActive);
        const auto centre = openUserCentre();
        ASSERT_TRUE(centre);
        agent->events.clear();
        centre->ActionForType("deposit");
        const std::string first = c.first;
        if (first == "recharge") {
            ASSERT_TRUE(waitForTop<CorvaneCoinrailAccountRechargeViewController>());
            size_t recorded = 0;
            for (const auto& event : agent->summary()) recorded += event == "zhcz@user_index/1";
            EXPECT_EQ(recorded, 2U) << "the entry and the recharge each record it";
        } else {
            ASSERT_TRUE(runUntil([&] { return centre->coverView != nullptr; }, 15));
            advance(0.5);
            runUntilIdle();
            std::shared_ptr<CorvaneCoinrailMobileFormViewController> dialog;
            if (first == "set password")
                dialog = presentedDialog<CorvaneCoinrailMobileSettingPasswordViewController>();
            else
                dialog = presentedDialog<CorvaneCoinrailMobileBindEmailViewController>();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->currentStatus, 3);
            EXPECT_EQ(stackTop(), "user centre");
            // The flow's last screen ends it: the recharge opens, once.
            CorvaneCoinrailCommon::presentMobileEmailBindResultFromViewController(dialog, "alice.w@lantingmail.com", 3);
            settle();
            const auto dialogStack =
                std::dynamic_pointer_cast<UINavigationController>(stack->presentedViewController());
            ASSERT_TRUE(dialogStack);
            const auto result = std::dynamic_pointer_cast<CorvaneCoinrailMobileEmailBindResultViewController>(
                dialogStack->topViewController());
            ASSERT_TRUE(result);
            result->conformButtonPressed();
            ASSERT_TRUE(waitWithClock([&] { return top<CorvaneCoinrailAccountRechargeViewController>() != nullptr; }));
            settle();
            EXPECT_EQ(stack->presentedViewController(), nullptr);
            EXPECT_FALSE(centre->coverView);
            size_t recharges = 0;
            for (const auto& screen : stack->viewControllers())
                recharges += std::dynamic_pointer_cast<CorvaneCoinrailAccountRechargeViewController>(screen) != nullptr;
            EXPECT_EQ(recharges, 1U);
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

}  // namespace
