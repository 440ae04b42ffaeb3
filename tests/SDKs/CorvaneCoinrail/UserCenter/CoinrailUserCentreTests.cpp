#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Payment/CoinrailPaymentFixture.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenWebViewController.h"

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
        recorder->events.clear();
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

}  // namespace
