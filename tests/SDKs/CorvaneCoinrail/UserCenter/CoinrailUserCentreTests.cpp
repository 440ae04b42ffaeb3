#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Payment/CoinrailPaymentFixture.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenWebViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserManageTableViewCell.h"

namespace {

using nlohmann::json;

// The user centre, opened as a game opens it, for the mail account "U1".
class CoinrailUserCentre : public CoinrailPaymentTest {
protected:
    void SetUp() override {
        CoinrailPaymentTest::SetUp();
        applyConfig();
        loginMail();
        sdk->setEcard("U1", 0, true);
    }

    static std::vector<std::string> entryTypes(const CorvaneCoinrailMavenViewController& centre) {
        std::vector<std::string> types;
        for (const auto& entry : centre.entrys) types.push_back(entry.value("type", ""));
        return types;
    }

    std::string currentUid() const {
        return CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo().value("uid", "");
    }

    // A web page of the user centre that at once navigates to `callback`:
    // served by the SDK's server (its cashier page) or by another site.
    std::shared_ptr<CorvaneCoinrailMavenWebViewController> openPageNavigatingTo(const std::string& callback,
                                                                                bool fromSDKServer,
                                                                                FakeHTTPServer& foreign) {
        const auto centre = openUserCentre();
        if (!centre) return nullptr;
        std::string page;
        if (fromSDKServer) {
            addGameOrder("ORD9");
            sdk->scriptPage("cashier", "ORD9", {{callback, false}});
            page = CorvaneCoinrailPayModel::sharedModel()->composePayURLStringFor("purslet", "ORD9").value_or("");
        } else {
            foreign.route("GET", "/offer",
                          FakeHTTPAnswer::text(200,
                                               "<html><head><title>offer</title></head><body><script>location.href"
                                               " = '" +
                                                   callback + "';</script></body></html>",
                                               "text/html"));
            page = foreign.URL("/offer");
        }
        EXPECT_FALSE(page.empty());
        // What the page's navigation makes the SDK say may come while the
        // page settles on top, so the recorder starts empty before the push.
        recorder->events.clear();
        centre->pushMavenWebViewControllerWithURLString(page, std::nullopt, std::nullopt);
        return waitForTop<CorvaneCoinrailMavenWebViewController>();
    }
};

TEST_F(CoinrailUserCentre, AMailAccountGetsRechargeAndForumAndTheBackButtonCloses) {
    const auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    EXPECT_EQ(entryTypes(*centre), (std::vector<std::string>{"deposit", "forum"}));
    ASSERT_TRUE(centre->manageTableView);
    EXPECT_EQ(centre->manageTableView->numberOfRowsInSection(0), 2);
    recorder->events.clear();
    centre->cancelAndDismiss();
    settle();
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish"}));
}

TEST_F(CoinrailUserCentre, TheDepositEntryOpensTheRechargeOfTypeGame) {
    const auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    centre->ActionForType("deposit");
    const auto recharge = waitForTop<CorvaneCoinrailAccountRechargeViewController>();
    ASSERT_TRUE(recharge);
    EXPECT_EQ(recharge->rechargeType, std::optional<std::string>("game"));
    // The entry and the recharge each record "zhcz".
    size_t recorded = 0;
    for (const auto& event : agent->summary()) recorded += event == "zhcz@user_index/1";
    EXPECT_EQ(recorded, 2U);
}

TEST_F(CoinrailUserCentre, TheGradeOpensThePointsPageFetchedUnderTheHUD) {
    wallet.route("GET", "/points",
                 FakeHTTPAnswer::text(200, "<html><head><title>points</title></head></html>", "text/html"));
    const std::string points = wallet.URL("/points");
    sdk->setOutgoing("points", points);
    const auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    centre->mavenPressed();
    const auto page = waitForTop<CorvaneCoinrailMavenWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url, std::optional<std::string>(points));
    EXPECT_EQ(page->urlType, std::optional<std::string>("points"));
    EXPECT_TRUE(page->isPushSegue);
    ASSERT_TRUE(runUntil([&] { return page->title() == std::optional<std::string>("points"); }, 15))
        << "the title becomes the document's";
}

TEST_F(CoinrailUserCentre, AnExpiredTokenOnAURLFetchAsksForANewLoginAndOpensNothing) {
    sdk->setOutgoing("points", sdk->host() + "/coinrail/pages/points");
    const auto centre = openUserCentre();
    ASSERT_TRUE(centre);
    sdk->failNext("outgoing", 1306, "token invalid");
    centre->mavenPressed();
    ASSERT_TRUE(runUntil([&] { return frontAlert().message.has_value(); }, 15));
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("你的帐号信息有更改，请重新登录帐号。\n谢谢！"));
    EXPECT_EQ(stackTop(), "user centre");
}

TEST_F(CoinrailUserCentre, AWebLoginCountsOnlyFromTheSDKsOwnPages) {
    const std::string callback =
        "coinrailjs://oauth/passmere/success?id=U7&token=T7&display_username=eve%40mail."
        "example&login_type=1";
    struct Row {
        bool fromSDKServer;
        const char* uidAfter;
        std::vector<std::string> heard;
    };
    const std::vector<Row> rows{{false, "U1", {}}, {true, "U7", {"finish", "login U7"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fromSDKServer ? "the SDK's page" : "a foreign page");
        FakeHTTPServer foreign;
        const auto page = openPageNavigatingTo(callback, row.fromSDKServer, foreign);
        ASSERT_TRUE(page);
        ASSERT_TRUE(runUntil(
            [&] {
                return !recorder->events.empty() ||
                       (!row.fromSDKServer && page->webview() && page->webview()->documentTitle() == "offer");
            },
            15));
        settle();
        advance(2);
        runUntilIdle();
        EXPECT_EQ(currentUid(), row.uidAfter);
        EXPECT_EQ(recorder->events, row.heard);
        foreign.stop();
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailUserCentre, EntriesFollowTheModulesAndTheirRowsTheirState) {
    struct Case {
        const char* name;
        json modules;  // merged over the usual configuration's modules
        bool pay;
        std::vector<std::string> types;
    };
    const std::vector<Case> cases{
        {"deposit under maintenance, forum with news",
         json{{"deposit", {{"enabled", false}, {"status", 2}, {"reason", "充值维护中"}}}},
         true,
         {"deposit", "forum"}},
        {"no payment, no forum: the header without entries", json{{"forum", nullptr}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        applyConfig(json{{"modules", c.modules}});
        CorvaneCoinrailConfig::sharedInstance()->enablePay = c.pay;
        CorvaneCoinrailConfig::sharedInstance()->notificationStatus()["forum"] = true;
        const auto centre = openUserCentre();
        ASSERT_TRUE(centre);
        EXPECT_EQ(entryTypes(*centre), c.types);
        EXPECT_EQ(centre->mavenWrapperView->isHidden(), c.types.empty());
        EXPECT_EQ(centre->noEntrymavenWrapperView->isHidden(), !c.types.empty());
        EXPECT_EQ(centre->manageTableView->numberOfRowsInSection(0), static_cast<NSInteger>(c.types.size()));
        if (!c.types.empty()) {
            const auto cellAt = [&](long row) {
                return std::dynamic_pointer_cast<CorvaneCoinrailUserManageTableViewCell>(
                    centre->manageTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            };
            const auto deposit = cellAt(0);
            ASSERT_TRUE(deposit);
            EXPECT_FALSE(deposit->isUserInteractionEnabled()) << "a row in maintenance takes no touches";
            EXPECT_TRUE(deposit->indicatorButton()->isHidden());
            EXPECT_FALSE(deposit->maintainLabel()->isHidden());
            EXPECT_EQ(deposit->maintainLabel()->text(), std::optional<std::string>("充值维护中"));
            const auto forum = cellAt(1);
            ASSERT_TRUE(forum);
            EXPECT_TRUE(forum->hasNews());
            EXPECT_TRUE(forum->maintainLabel()->isHidden());
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailUserCentre, AGuestBindsFromARowInPortraitAndFromTheAccountButtonInLandscape) {
    Outcome guest;
    model()->guestLogin(userSuccess(guest), messageFailure(guest));
    wait(guest);
    ASSERT_TRUE(guest.succeeded) << guest.message;
    struct Case {
        UIInterfaceOrientation orientation;
        std::vector<std::string> types;
    };
    for (const auto& c : {Case{UIInterfaceOrientationPortrait, {"forum", "bind", "change"}},
                          Case{UIInterfaceOrientationLandscapeRight, {"forum", "change"}}}) {
        const bool landscape = c.orientation != UIInterfaceOrientationPortrait;
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        const auto centre = openUserCentre();
        ASSERT_TRUE(centre);
        EXPECT_TRUE(centre->isGuestUser);
        EXPECT_EQ(entryTypes(*centre), c.types);
        EXPECT_EQ(centre->navigationItem()->rightBarButtonItem(), nullptr) << "no \"切换帐号\" for a guest";
        EXPECT_FALSE(centre->guestTipLabel->isHidden());
        if (landscape) {
            EXPECT_EQ(centre->gridCells().size(), 2U);
            ASSERT_TRUE(centre->accountButton);
            EXPECT_FALSE(centre->accountButton->isHidden());
            EXPECT_EQ(centre->accountButton->titleForState(UIControlStateNormal),
                      std::optional<std::string>("绑定澜庭帐号"));
            // Fewer than five entries: the tip 30 points under the grid.
            EXPECT_EQ(centre->guestTipLabel->frame().origin.y, CGRectGetMaxY(centre->gridView->frame()) + 30);
        } else {
            const auto change = std::dynamic_pointer_cast<CorvaneCoinrailUserManageTableViewCell>(
                centre->manageTableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
            ASSERT_TRUE(change);
            EXPECT_TRUE(change->indicatorButton()->isHidden()) << "leaving the guest account has no indicator";
        }
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

TEST_F(CoinrailUserCentre, AnExpiredPageLinkFetchesAFreshAddressOfItsKind) {
    wallet.route("GET", "/mall",
                 FakeHTTPAnswer::text(200, "<html><head><title>mall</title></head></html>", "text/html"));
    const std::string mall = wallet.URL("/mall");
    sdk->setOutgoing("mall", mall);
    struct Row {
        const char* link;
        bool fromSDKServer;
        bool fetches;
    };
    const std::vector<Row> rows{
        {"coinrail://login-failed/mall?from=points", true, true},
        {"coinrail://login-failed/", true, false},
        {"coinrail://login-failed/mall?from=points", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.link) + (row.fromSDKServer ? " from the SDK's page" : " from a foreign page"));
        FakeHTTPServer foreign;
        const size_t asked = sdk->calls("outgoing").size();
        const auto page = openPageNavigatingTo(row.link, row.fromSDKServer, foreign);
        ASSERT_TRUE(page);
        if (row.fetches) {
            ASSERT_TRUE(runUntil([&] { return page->url == std::optional<std::string>(mall); }, 15));
            EXPECT_EQ(sdk->calls("outgoing").size(), asked + 1);
            ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "mall"; }, 15)) << "loaded";
        } else {
            ASSERT_TRUE(runUntil(
                [&] {
                    const auto title = page->webview() ? page->webview()->documentTitle() : std::string();
                    return title == "offer" || title == "cashier";
                },
                15));
            settle();
            EXPECT_EQ(sdk->calls("outgoing").size(), asked);
            EXPECT_NE(page->url, std::optional<std::string>(mall));
        }
        foreign.stop();
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
}

}  // namespace
