/*
 * Checks the screen on which a player chooses how to pay, and the small functions behind it. The
 * first tests call those functions directly with tables: the channel records, the discount badge
 * and the points rule. The fixture tests then open the real screen, whose balance answer decides
 * between a pay button for points and an open grid of channels. A tapped channel leads to the
 * cashier page or to Alipay, sometimes by way of a verification page, and the result comes back as
 * an event to the game. As the screen reacts to that answer later, tests wait until the balance is
 * settled before they look or tap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CoinrailPaymentFixture.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"

namespace {

using nlohmann::json;

// Flattens the records to strings such as "alipay:1", so that one comparison covers both the
// content and the order. The second part is the JSON text of the value: a number prints as 1, a
// boolean would print as true.
std::vector<std::string> payChannelTypes(const std::vector<json>& records) {
    std::vector<std::string> out;
    for (const auto& record : records)
        out.push_back(record["type"].get<std::string>() + ":" + record["enabled"].dump());
    return out;
}

// The "enabled" of a record is not the "enabled" of the pay method. It is 1 where the status is 2,
// which dims the cell, and 0 for status 0, status 3 or no status. Methods that are switched off,
// the e-card and unknown keys yield no record. Entries that are not objects are skipped, and input
// that is not an array gives an empty list.
TEST(CoinrailPayRecords, ChannelsFromThePayMethods) {
    struct Case {
        const char* name;
        json methods;
        std::vector<std::string> records;  // type:enabled
    };
    const std::vector<Case> cases{
        {"wallet, Alipay, e-card",
         json::array({{{"key", "purslet"}, {"enabled", true}, {"status", 0}},
                      {{"key", "alipay"}, {"enabled", true}, {"status", 0}},
                      {{"key", "ecard"}, {"enabled", true}, {"status", 0}}}),
         {"purslet:0", "alipay:0"}},
        {"disabled methods are dropped",
         json::array({{{"key", "purslet"}, {"enabled", false}}, {{"key", "alipay"}, {"enabled", true}}}),
         {"alipay:0"}},
        {"status 2 is dimmed",
         json::array({{{"key", "alipay"}, {"enabled", true}, {"status", 2}},
                      {{"key", "purslet"}, {"enabled", true}, {"status", 3}}}),
         {"alipay:1", "purslet:0"}},
        {"unknown keys and junk", json::array({{{"key", "bank"}, {"enabled", true}}, 5, nullptr, "purslet"}), {}},
        {"not an array", json{{"purslet", {{"enabled", true}}}}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(payChannelTypes(CorvaneCoinrailPayChannelRecords(c.methods)), c.records) << c.name;
}

// The badge is the discounted price in tenths of the full price, with one decimal: 66.6 of 100 is
// 6.66 and shows as 6.7, and 8 of 10 shows as 8.0. A real discount wins over the recommendation,
// which appears when both prices are equal. A full price of 0 gives no badge, so nothing is
// divided by it. A record without a discount price counts as 0.
TEST(CoinrailPayRecords, BadgesShowTheDiscountOrTheRecommendation) {
    struct Case {
        json record;
        const char* price;
        std::optional<std::string> badge;
    };
    const std::vector<Case> cases{
        {{{"discount_price", "9.5"}, {"hot", false}}, "10", "9.5折"},
        {{{"discount_price", "10"}, {"hot", true}}, "10", "推荐"},
        {{{"discount_price", "8"}, {"hot", true}}, "10", "8.0折"},
        {{{"discount_price", "10"}, {"hot", false}}, "10", std::nullopt},
        {{{"discount_price", "66.6"}, {"hot", false}}, "100", "6.7折"},
        {{{"discount_price", "1"}, {"hot", false}}, "0", std::nullopt},
        {{{"hot", false}}, "10", "0.0折"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CorvaneCoinrailPayChannelBadge(c.record, c.price), c.badge) << c.record.dump() << " of " << c.price;
    // A discount far below zero prints every digit and the whole "折".
    const auto far = CorvaneCoinrailPayChannelBadge(json{{"discount_price", "-1e300"}, {"hot", false}}, "10");
    ASSERT_TRUE(far);
    EXPECT_EQ(far->substr(0, 2), "-1");
    // The far value is -1e300, whose integer part has 301 digits. The sizes are in bytes, and the
    // closing character takes three of them in UTF-8, so the total is 1 + 301 + 5 = 307. A buffer
    // of fixed length would cut the text, and the check of its end would notice.
    EXPECT_EQ(far->size(), std::string("-").size() + 301 + std::string(".0折").size());  // 301 digits before the point
    EXPECT_EQ(far->substr(far->size() - std::string(".0折").size()), ".0折");
}

// One yuan costs ten points and the bound is inclusive: 9.5 needs 95, so 95 is enough and 94 is
// not. For 100.01 the need is 1000.1, which 999 does not reach. A price of 0 is covered by an
// empty balance.
TEST(CoinrailPayRecords, ABalanceOfExactlyTenPointsPerYuanIsEnough) {
    EXPECT_TRUE(CorvaneCoinrailEcardBalanceSuffices(95, "9.5"));
    EXPECT_FALSE(CorvaneCoinrailEcardBalanceSuffices(94, "9.5"));
    EXPECT_TRUE(CorvaneCoinrailEcardBalanceSuffices(100, "10.00"));
    EXPECT_TRUE(CorvaneCoinrailEcardBalanceSuffices(0, "0"));
    EXPECT_FALSE(CorvaneCoinrailEcardBalanceSuffices(999, "100.01"));
}

class CoinrailPayChannel : public CoinrailPaymentTest {
protected:
    // Nobody is logged in here. Tests log in themselves, because the first one needs the state
    // before a login and another logs in as a guest.
    void SetUp() override {
        CoinrailPaymentTest::SetUp();
        applyConfig();
    }
    // The pay-channel screen once its balance answer has been acted on: the
    // balance shown, or (points switched off) the balance line hidden.
    std::shared_ptr<CorvaneCoinrailPayChannelViewController> openAndSettle(const std::string& order) {
        const auto pay = openPayChannel(order);
        if (!pay) return nullptr;
        settleBalance(pay);
        return pay;
    }
    // Each appearance (also coming back from a pushed page) closes the grid
    // and asks for the balance again; waits until that answer is acted on.
    void settleBalance(const std::shared_ptr<CorvaneCoinrailPayChannelViewController>& pay) {
        // The wait ends when the label no longer shows the placeholder. The text here must match
        // the screen's placeholder exactly; with other wording the condition would hold at once
        // and the tests would run ahead of the balance answer.
        EXPECT_TRUE(runUntil(
            [&] {
                return pay->getBalanceLabel->isHidden() ||
                       pay->getBalanceLabel->text() != std::optional<std::string>("正在获取可用点数...");
            },
            15));
        settle();
    }
    // Compares whole entries, so "zf_index_cz" does not match a longer entry that merely contains
    // it.
    bool pagesRecorded(const std::string& page) const {
        const auto recorded = agent->summary();
        return std::find(recorded.begin(), recorded.end(), page) != recorded.end();
    }
};

TEST_F(CoinrailPayChannel, TheGameHearsWhyAnOrderCannotBePaid) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* uid;
        const char* order;
        std::vector<std::string> events;
    };
    // The order of the rows matters, since they share one manager. The first runs before any
    // login, the second logs in, and the last two depend on that login. The final row takes the
    // screen away and so has to come after the others.
    const std::vector<Case> cases{
        {"nobody logged in", [] {}, "U1", "ORD1", {"pay 3"}},
        {"another user than the payer", [&] { loginMail(); }, "U2", "ORD1", {"pay 3"}},
        {"an order the server does not know", [] {}, "U1", "NOPE", {"pay 1"}},
        {"no pay-channel screen",
         [] { CorvaneCoinrailScreenRegistry::unregisterScreen("CorvaneCoinrailPayChannelViewController"); },
         "U1",
         "ORD1",
         {"pay 1"}},
    };
    addGameOrder("ORD1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Cleared after the arranging step, so that events of a login or of the row before are not
        // taken for the answer to this order.
        recorder->events.clear();
        manager->payOrder(c.order, c.uid, "测试游戏", "金币", "10", host);
        EXPECT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
        settle();
        EXPECT_EQ(recorder->events, c.events);
        EXPECT_FALSE(host->presentedViewController());
    }
    // Payment not enabled: nothing at all.
    CorvaneCoinrailConfig::sharedInstance()->enablePay = false;
    recorder->events.clear();
    manager->payOrder("ORD1", "U1", "测试游戏", "金币", "10", host);
    // There is no event to wait for, so the screens and queues are given time before the silence
    // is checked. The login from the table is still in place and does not explain it.
    settle();
    EXPECT_TRUE(recorder->events.empty());
}

// The first order costs 9.5 instead of 10 and shows the old price with a reason; the second costs
// 10 either way, and both extras must stay hidden. The dialog is closed in between, since the
// second order opens a flow of its own.
TEST_F(CoinrailPayChannel, TheOrderAndItsDiscountAreShown) {
    loginMail();
    addGameOrder("ORD1", "10", "9.5");
    addGameOrder("ORD2", "10", "10");
    auto pay = openAndSettle("ORD1");
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->goodLabel->text(), std::optional<std::string>("金币 | 测试游戏"));
    EXPECT_EQ(pay->priceLabel->text(), std::optional<std::string>("9.5元"));
    EXPECT_FALSE(pay->originalPriceLabel->isHidden());
    EXPECT_EQ(pay->originalPriceLabel->text(), std::optional<std::string>("原价10元"));
    EXPECT_EQ(pay->discountReasonLabel->text(), std::optional<std::string>("新手特惠"));
    EXPECT_EQ(pay->userLabel->text(), std::optional<std::string>("ann@mail.example"));
    host->dismissViewControllerAnimated(false, nullptr);
    settle();
    pay = openAndSettle("ORD2");
    ASSERT_TRUE(pay);
    EXPECT_TRUE(pay->originalPriceLabel->isHidden());
    EXPECT_TRUE(pay->discountWrapper->isHidden());
}

TEST_F(CoinrailPayChannel, PointsPayWhenTheBalanceCoversTheDiscountPrice) {
    loginMail();
    addGameOrder("ORD1", "10", "9.5");
    struct Case {
        long long balance;
        bool enough;
    };
    // The discounted price of 9.5 needs 95 points, so 95 and 1000 offer the pay button, while 94
    // and 0 offer recharging and open the grid. At the full price, 95 would fall short: this shows
    // that the discount is what counts.
    for (const auto& c : {Case{95, true}, Case{94, false}, Case{1000, true}, Case{0, false}}) {
        SCOPED_TRACE(c.balance);
        sdk->setEcard("U1", c.balance, true);
        // Cleared in each round, because pagesRecorded searches everything recorded so far and
        // would find the page of an earlier round.
        agent->events.clear();
        const auto pay = openAndSettle("ORD1");
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->availableBalance->text(), std::optional<std::string>(std::to_string(c.balance) + "点"));
        EXPECT_EQ(pay->payButton->isHidden(), !c.enough);
        EXPECT_EQ(pay->rechargeLabel->isHidden(), c.enough) << "recharging offered when the points fall short";
        EXPECT_EQ(pay->channelViewIsOpen(), !c.enough);
        EXPECT_TRUE(pagesRecorded(c.enough ? "zf_index_cz" : "zf_index_bz"));
        EXPECT_EQ(sdk->calls("pay_methods").back().query.at("price"), "0");
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
    }
    // Points switched off by the server: no pay button, the channels open.
    sdk->setEcard("U1", 500, false);
    // The player has 500 points, far more than the 95 needed, so the missing pay button can only
    // come from the switch.
    agent->events.clear();
    const auto pay = openAndSettle("ORD1");
    ASSERT_TRUE(runUntil([&] { return pagesRecorded("zf_index_wz"); }, 15));
    settle();
    EXPECT_TRUE(pay->payButton->isHidden());
    EXPECT_TRUE(pay->channelViewIsOpen());
}

TEST_F(CoinrailPayChannel, StatusTwoIsDimmedInThePortraitGridOnly) {
    loginMail();
    sdk->setEcard("U1", 0, true);
    addGameOrder("ORD1", "10", "10",
                 json::array({{{"key", "purslet"}, {"enabled", true}, {"status", 2}},
                              {{"key", "alipay"}, {"enabled", true}, {"status", 0}, {"hot", true}}}));
    auto pay = openAndSettle("ORD1");
    ASSERT_TRUE(pay);
    ASSERT_EQ(pay->gridCells().size(), 2u);
    EXPECT_EQ(pay->gridCells()[0]->alpha(), 0.5);
    EXPECT_FALSE(pay->gridCells()[0]->isUserInteractionEnabled());
    EXPECT_EQ(pay->gridCells()[1]->alpha(), 1);
    EXPECT_EQ(pay->channelView->rowNum(), 1u);
    EXPECT_EQ(pay->channelView->columnNum(), 2u);
    // The tap is not asserted, because the cell refuses interaction. What matters is that no page
    // was pushed.
    PlatformTouchSimulator::tap(pay->gridCells()[0]);
    settle();
    EXPECT_EQ(stackTop(), "pay channel") << "the dimmed wallet cannot be chosen";
    host->dismissViewControllerAnimated(false, nullptr);
    settle();

    // Landscape: three columns, and the inline row offers the wallet.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    // The orientation was changed while no screen was up, so this is a new screen laid out for
    // landscape.
    pay = openAndSettle("ORD1");
    ASSERT_TRUE(pay);
    EXPECT_TRUE(pay->hasLandscapeLayout());
    EXPECT_EQ(pay->channelView->columnNum(), 3u);
    // The inline row holds the same two channels but does not dim the wallet, and the tap below
    // does open the cashier.
    ASSERT_EQ(pay->rowCells().size(), 2u);
    EXPECT_EQ(pay->rowCells()[0]->alpha(), 1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->rowCells()[0]));
    const auto page = waitForTop<CorvaneCoinrailPayWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), std::optional<std::string>("澜庭宝支付"));
    EXPECT_EQ(page->urlType, std::optional<std::string>("pay"));
}

TEST_F(CoinrailPayChannel, AGuestChoosesAChannelWithoutPoints) {
    Outcome o;
    model()->guestLogin(userSuccess(o), messageFailure(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    addGameOrder("ORD1");
    // The order is placed by hand, since a guest's uid is known only from the login's outcome and
    // payOrder refuses a uid other than the logged-in user's.
    manager->payOrder("ORD1", o.user->uid.value_or(""), "测试游戏", "金币", "10", host);
    ASSERT_TRUE(runUntil([&] { return host->presentedViewController() != nullptr; }, 15));
    settle();
    // The fixture's stack is filled in here, as this test does not open the screen through
    // openPayChannel.
    stack = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
    const auto pay = top<CorvaneCoinrailPayChannelViewController>();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->userLabel->text(), std::optional<std::string>("请选择支付渠道"));
    EXPECT_TRUE(pay->channelViewIsOpen());
    EXPECT_TRUE(pay->payButton->isHidden());
    // No balance is requested for a guest, so waiting for a balance answer would be out of place;
    // the channels are open from the start.
    EXPECT_TRUE(sdk->calls("pay_methods").empty()) << "no balance asked";
    EXPECT_TRUE(pagesRecorded("zf_index_yk"));
}

TEST_F(CoinrailPayChannel, OneChoiceAtATimeAndTheBackButtonClosesTheFlow) {
    loginMail();
    sdk->setEcard("U1", 0, true);
    addGameOrder("ORD1");
    const auto pay = openAndSettle("ORD1");
    ASSERT_TRUE(pay);
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[0]));
    // The second tap comes before the pushed page has settled and must be ignored. The stack then
    // holds two screens, the pay channel and one cashier.
    PlatformTouchSimulator::tap(pay->gridCells()[0]);
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 2u) << "one cashier page for two quick taps";
    stack->popViewControllerAnimated(false);
    // Coming back closes the grid and asks for the balance anew, so its cells can be tapped only
    // after that answer.
    settleBalance(pay);
    ASSERT_TRUE(pay->channelViewIsOpen()) << "the points still fall short: the grid opens again";
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[0])) << "shown again: a new choice is possible";
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    stack->popViewControllerAnimated(false);
    settle();

    pay->cancelAndDismiss();
    settle();
    // Leaving without a choice tells the game that the flow is over but reports no payment result.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish"})) << "no orderDidPay";
    EXPECT_FALSE(host->presentedViewController());
}

// --- Alipay ---------------------------------------------------------------

class CoinrailPayChannelAlipay : public CoinrailPayChannel {
protected:
    // The balance is 0, so the grid opens and its cells can be tapped, with the wallet at index 0
    // and Alipay at index 1. The Alipay client is installed before the screen opens; a test that
    // wants to do without it removes it afterwards.
    std::shared_ptr<CorvaneCoinrailPayChannelViewController> openWithAlipay(const json& alipayRule) {
        applyConfig(json{{"payments", {{"alipay", alipayRule}}}});
        loginMail();
        sdk->setEcard("U1", 0, true);
        addGameOrder("ORD1", "10", "10");
        PlatformAlipayClient::install();
        return openAndSettle("ORD1");
    }
    // Writes the counter under the key the pay model reads, so a test can start above or below a
    // limit without making payments.
    static void setCount(long count) {
        NSUserDefaults::standardUserDefaults()->setInteger(count, CorvaneCoinrailPayModel::kAlipayCountKey);
    }
};

TEST_F(CoinrailPayChannelAlipay, WithoutARuleTheOrderGoesToAlipayAtOnce) {
    // The server's payments carry no "alipay" entry: no verification, whatever the counter says.
    setCount(1000);
    const auto pay = openWithAlipay(nullptr);
    ASSERT_TRUE(pay);
    ASSERT_EQ(pay->gridCells().size(), 2u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[1]));
    ASSERT_TRUE(runUntil([] { return !PlatformAlipayClient::orders().empty(); }, 15));
    EXPECT_EQ(PlatformAlipayClient::orders()[0].params, sdk->alipayParamsFor("ORD1"));
    EXPECT_EQ(PlatformAlipayClient::orders()[0].fromName, "测试游戏");
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "no verification page";
    // This status is a success: the game hears code 0, the flow closes and the stored counter goes
    // from 1000 to 1001.
    PlatformAlipayClient::answerNextOrder(R"({"ResultStatus":"9000"})");
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();  // the flow's animated close
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 0", "finish"}));
    EXPECT_EQ(CorvaneCoinrailPayModel::sharedModel()->alipayCount(), 1001);
    EXPECT_FALSE(host->presentedViewController());
}

TEST_F(CoinrailPayChannelAlipay, AboveTheCounterLimitEveryAmountIsVerified) {
    // The counter of 4 is above the limit of 3. The order of 10 is far below the amount limit of
    // 1000, so the counter alone is enough to demand verification.
    setCount(4);
    const auto pay =
        openWithAlipay(json{{"limit_time", 3}, {"limit_amount", 1000}, {"verify_url", "http://127.0.0.1:1/unused"}});
    ASSERT_TRUE(pay);
    // The verification page on the SDK server itself.
    const std::string verify = sdk->host() + "/coinrail/pages/alipay/verify";
    // The address is replaced after the screen has opened and before the tap. This works because
    // the rule is read when the channel is chosen.
    CorvaneCoinrailConfig::sharedInstance()->payments["alipay"]["verify_url"] = verify;
    sdk->scriptPage("alipay_verify", "ORD1", {{"coinrailjs://pay/verify?success=true", false}});
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[1]));
    const auto page = waitForTop<CorvaneCoinrailPayWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), std::optional<std::string>("支付宝支付"));
    // The page address must begin with the configured one, followed by a query. This also shows
    // that the replaced address was used and not the first one.
    EXPECT_EQ(page->url->rfind(verify + "?", 0), 0u);
    // The page passed: the order goes to Alipay; a failed result reaches the game.
    ASSERT_TRUE(runUntil([] { return !PlatformAlipayClient::orders().empty(); }, 15));
    PlatformAlipayClient::answerNextOrder(R"({"ResultStatus":"6001"})");
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();
    // After a verification a failed payment leaves the player on the pay channel to choose again,
    // so no "finish" follows.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 1"}));
    EXPECT_EQ(stackTop(), "pay channel");
    EXPECT_EQ(CorvaneCoinrailPayModel::sharedModel()->alipayCount(), 4) << "only successes count";
}

// The counter of 9 exceeds the limit of 0, so the verification page comes up. Its failure names
// the wallet as the way out, and the same web page then loads the cashier with a new title and
// type. The order must not reach Alipay on the way.
TEST_F(CoinrailPayChannelAlipay, AFailedVerificationMayTurnToTheWallet) {
    setCount(9);
    const auto pay = openWithAlipay(json{{"limit_time", 0}, {"limit_amount", 0}, {"verify_url", ""}});
    ASSERT_TRUE(pay);
    CorvaneCoinrailConfig::sharedInstance()->payments["alipay"]["verify_url"] =
        sdk->host() + "/coinrail/pages/alipay/verify";
    sdk->scriptPage("alipay_verify", "ORD1", {{"coinrailjs://pay/verify?success=false&redirect=purslet", false}});
    sdk->scriptPage("cashier", "ORD1", {});
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[1]));
    const auto page = waitForTop<CorvaneCoinrailPayWebViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "cashier"; }, 15));
    EXPECT_EQ(page->title(), std::optional<std::string>("澜庭宝支付"));
    EXPECT_EQ(page->urlType, std::optional<std::string>("pay"));
    EXPECT_EQ(CorvaneCoinrailUtils::parseQueryURLString(page->url.value_or("")).at("pay_method"), "purslet");
    EXPECT_TRUE(PlatformAlipayClient::orders().empty());
}

TEST_F(CoinrailPayChannelAlipay, WithoutTheClientThePaymentFails) {
    const auto pay = openWithAlipay(nullptr);
    ASSERT_TRUE(pay);
    // The client is removed after the screen has opened, so the grid still offers Alipay and the
    // failure arises when the order is handed over.
    PlatformAlipayClient::uninstall();
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[1]));
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();  // the flow's animated close
    // With no verification page in between, the failure also closes the flow, so "finish" follows
    // the result.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 1", "finish"}));
    EXPECT_FALSE(host->presentedViewController());
}

}  // namespace
