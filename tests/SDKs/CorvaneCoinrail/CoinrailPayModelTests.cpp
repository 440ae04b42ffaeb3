#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoinrailTestFixture.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/ThirdParty/Alipay/PlatformAlipayClient.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"

namespace {

using nlohmann::json;

// The payment model against the fake SDK server, a mail account logged in.
class CoinrailPayModel : public CoinrailServerTest {
protected:
    void SetUp() override {
        CoinrailServerTest::SetUp();
        PlatformAlipayClient::reset();
    }
    void TearDown() override {
        PlatformAlipayClient::reset();
        CoinrailServerTest::TearDown();
    }
    static std::shared_ptr<CorvaneCoinrailPayModel> pay() { return CorvaneCoinrailPayModel::sharedModel(); }
    void addOrder(const std::string& id, const std::string& game = "G1") {
        FakeCoinrailSDKServer::Order order;
        order.game = game;
        order.id = id;
        order.price = "10";
        order.discountPrice = "9.5";
        order.discountReason = "新手特惠";
        order.payMethods = json::array({{{"key", "purslet"}, {"enabled", true}, {"status", 0}}});
        sdk->addOrder(order);
    }
    CorvaneCoinrailPayModel::ReplySuccess replySuccess(Outcome& o) {
        return [&o](const json& reply) {
            o.done = o.succeeded = true;
            o.value = reply;
        };
    }
    CorvaneCoinrailPayModel::MessageFailure failureOf(Outcome& o) { return messageFailure(o); }
    static void setAlipayRule(const json& alipay) {
        CorvaneCoinrailConfig::sharedInstance()->payments =
            alipay.is_null() ? json::object() : json{{"alipay", alipay}};
    }
    // What verification decides: none (success), or the address handed over.
    static std::optional<std::string> verify(double amount, const std::string& order = "ORD1") {
        std::optional<std::string> address;
        bool decided = false;
        pay()->verifyAlipayWithOrderId(
            order, amount, [&] { decided = true; },
            [&](const std::string& url) {
                decided = true;
                address = url;
            });
        EXPECT_TRUE(decided) << "verification is decided at once";
        return address;
    }
    static void setCount(long count) {
        NSUserDefaults::standardUserDefaults()->setInteger(count, CorvaneCoinrailPayModel::kAlipayCountKey);
    }
};

TEST_F(CoinrailPayModel, OrderInitReplyReachesTheCallerWithItsPayMethods) {
    loginMail();
    addOrder("ORD1");
    Outcome o;
    pay()->fetchOrderInfo("ORD1", replySuccess(o), failureOf(o));
    wait(o);
    ASSERT_TRUE(o.succeeded) << o.message;
    const auto order = CorvaneCoinrailOrderFromInitReply(o.value);
    ASSERT_TRUE(order);
    EXPECT_EQ((*order)["orderId"], "ORD1");
    EXPECT_EQ((*order)["goodsPrice"], "10");
    EXPECT_EQ((*order)["discountPrice"], "9.5");
    EXPECT_EQ((*order)["payMethods"].size(), 1u);
    const auto call = sdk->calls("order_init").at(0);
    EXPECT_EQ(call.query.at("id"), data().devId.value_or(""));
    EXPECT_EQ(call.query.at("token"), sdk->tokenOf("U1"));
}

TEST_F(CoinrailPayModel, IdsAreWrittenAsSinglePathSegmentsEverywhere) {
    loginMail();
    const std::vector<std::string> ids{"ORD 1", "A/B", "a?b#c", "订单1", "..", "50%"};
    for (const auto& id : ids) {
        SCOPED_TRACE(id);
        addOrder(id);
        Outcome init;
        pay()->fetchOrderInfo(id, replySuccess(init), failureOf(init));
        wait(init);
        EXPECT_TRUE(init.succeeded) << init.message;
        EXPECT_EQ(init.value["order"]["id"], id) << "the fake found the order by the decoded segment";
        Outcome prepare;
        pay()->prepareForAlipay(id, replySuccess(prepare), failureOf(prepare));
        wait(prepare);
        EXPECT_TRUE(prepare.succeeded) << prepare.message;
        EXPECT_EQ(prepare.value["order"]["alipay_params"], sdk->alipayParamsFor(id));
        const auto cashier = pay()->composePayURLStringFor("purslet", id);
        const auto result = pay()->composePayResultURLString(id);
        ASSERT_TRUE(cashier && result);
        const std::string segment = CorvaneCoinrail_pathSegment(id);
        EXPECT_EQ(cashier->rfind(sdk->host() + "/coinrail/games/G1/orders/" + segment + "/payments?", 0), 0u);
        EXPECT_EQ(result->rfind(sdk->host() + "/coinrail/games/G1/orders/" + segment + ".html?", 0), 0u);
        EXPECT_EQ(segment.find_first_of("/?#"), std::string::npos);
    }
    // The game id of the configuration too.
    CorvaneCoinrailConfig::sharedInstance()->gameId = "G 1/x";
    EXPECT_NE(pay()->composePayResultURLString(std::string("O"))->find("/games/G%201%2Fx/orders/O.html?"),
              std::string::npos);
}

TEST_F(CoinrailPayModel, WithoutALoginNothingIsSentAndNoCallbackRuns) {
    Outcome o;
    pay()->fetchOrderInfo("ORD1", replySuccess(o), failureOf(o));
    pay()->prepareForAlipay("ORD1", replySuccess(o), failureOf(o));
    pay()->accountRechargeWithPrice("5.00", replySuccess(o), failureOf(o));
    pay()->getUserEcardBalance(
        "0", [&](long long, bool) { o.done = true; }, failureOf(o));
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(o.done);
    EXPECT_TRUE(sdk->calls().empty());
    EXPECT_FALSE(pay()->composePayURLStringFor("purslet", "ORD1"));
    EXPECT_FALSE(pay()->composePayResultURLString(std::string("ORD1")));
}

TEST_F(CoinrailPayModel, FailuresCarryTheMessageToShow) {
    loginMail();
    addOrder("ORD1");
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string message;
    };
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const std::vector<Case> cases{
        {"refusal with reason and code", [&] { sdk->failNext("order_init", 1306, "登录已过期"); }, "登录已过期"},
        {"an answer that is not JSON", [&] { sdk->garbageNext("order_init"); }, config->serverErrorString},
        {"no answer", [&] { sdk->setOffline("order_init", true); }, config->networkErrorString},
        {"an unknown order", [&] { sdk->setOffline("order_init", false); }, "order not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        Outcome o;
        pay()->fetchOrderInfo(std::string(c.name) == "an unknown order" ? "NOPE" : "ORD1", replySuccess(o),
                              failureOf(o));
        wait(o);
        EXPECT_FALSE(o.succeeded);
        EXPECT_EQ(o.message, c.message);
    }
}

TEST_F(CoinrailPayModel, BalanceAndDepositOrders) {
    loginMail();
    sdk->setEcard("U1", 95, true);
    long long balance = -1;
    bool enabled = false;
    Outcome o;
    pay()->getUserEcardBalance(
        "0.0",
        [&](long long b, bool e) {
            balance = b;
            enabled = e;
            o.done = o.succeeded = true;
        },
        failureOf(o));
    wait(o);
    EXPECT_EQ(balance, 95);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(sdk->calls("pay_methods").at(0).query.at("price"), "0.0");

    Outcome deposit;
    pay()->accountRechargeWithPrice("300.00", replySuccess(deposit), failureOf(deposit));
    wait(deposit);
    ASSERT_TRUE(deposit.succeeded) << deposit.message;
    const std::string id = deposit.value["id"];
    EXPECT_EQ(id.rfind("DEP", 0), 0u) << "the answer is the order object itself";
    EXPECT_EQ(sdk->order(id)->price, "300.00");
    EXPECT_EQ(sdk->order(id)->uid, "U1");
}

TEST_F(CoinrailPayModel, CashierAndResultAddresses) {
    loginMail();
    EXPECT_FALSE(pay()->composePayURLStringFor("alipay", "ORD1"));
    EXPECT_FALSE(pay()->composePayResultURLString(std::nullopt));
    for (const char* method : {"purslet", "ecard"}) {
        const auto url = pay()->composePayURLStringFor(method, "ORD1");
        ASSERT_TRUE(url);
        EXPECT_EQ(url->rfind(sdk->host() + "/coinrail/games/G1/orders/ORD1/payments?", 0), 0u) << *url;
        const auto query = CorvaneCoinrailUtils::parseQueryURLString(*url);
        EXPECT_EQ(query.at("pay_method"), method);
        EXPECT_EQ(query.at("no_commit"), "1");
        EXPECT_EQ(query.at("id"), data().devId.value_or(""));
        EXPECT_EQ(query.at("token"), sdk->tokenOf("U1"));
    }
    const auto result = pay()->composePayResultURLString(std::string("DEP1"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rfind(sdk->host() + "/coinrail/games/G1/orders/DEP1.html?", 0), 0u);
}

TEST_F(CoinrailPayModel, AlipayVerificationFollowsTheConfiguredLimits) {
    loginMail();
    const std::string verifyURL = sdk->host() + "/coinrail/pages/alipay/verify";
    const json rule{{"limit_time", 3}, {"limit_amount", 200}, {"verify_url", verifyURL}};
    struct Case {
        const char* name;
        json alipay;  // null: no "alipay" entry
        long count;   // -1: none stored
        double amount;
        bool verifies;
    };
    const std::vector<Case> cases{
        {"no alipay entry", nullptr, 99, 1e6, false},
        {"nothing counted, small amount", rule, -1, 10, false},
        {"counter at the limit, amount at the limit", rule, 3, 200, false},
        {"counter at the limit, amount above", rule, 3, 200.01, true},
        {"counter one above the limit, tiny amount", rule, 4, 0.01, true},
        {"limits as texts", json{{"limit_time", "3"}, {"limit_amount", "200"}, {"verify_url", verifyURL}}, 3, 199,
         false},
    };
    const auto before = sdk->calls().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setAlipayRule(c.alipay);
        if (c.count < 0)
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(CorvaneCoinrailPayModel::kAlipayCountKey);
        else
            setCount(c.count);
        const auto address = verify(c.amount);
        EXPECT_EQ(address.has_value(), c.verifies);
        if (!address) continue;
        EXPECT_EQ(address->rfind(verifyURL + "?", 0), 0u);
        const auto query = CorvaneCoinrailUtils::parseQueryURLString(*address);
        EXPECT_EQ(query.at("id"), data().devId.value_or(""));
        EXPECT_EQ(query.at("token"), sdk->tokenOf("U1"));
        EXPECT_EQ(query.at("oid"), "ORD1");
        EXPECT_EQ(query.at("gid"), "G1");
        EXPECT_EQ(query.at("cv"), "i1.14.0");
    }
    EXPECT_EQ(sdk->calls().size(), before) << "deciding sends nothing";
}

TEST_F(CoinrailPayModel, TheVerificationPageGetsTheLoginOnlyOnTheSDKsServers) {
    loginMail();
    setCount(10);
    const std::vector<std::pair<std::string, bool>> pages{
        {sdk->host() + "/coinrail/pages/alipay/verify", true},
        {"https://verify.elsewhere.example/alipay", false},
        {"http://verify.elsewhere.example/alipay", false},
        {"", false},
    };
    for (const auto& [page, withLogin] : pages) {
        SCOPED_TRACE(page);
        setAlipayRule(json{{"limit_time", 1}, {"limit_amount", 1}, {"verify_url", page}});
        const auto address = verify(5);
        ASSERT_TRUE(address);
        EXPECT_EQ(*address == page, !withLogin);
        EXPECT_EQ(address->find(sdk->tokenOf("U1")) != std::string::npos, withLogin);
    }
    // Logged out: the page as configured.
    model()->logout();
    setAlipayRule(json{{"limit_time", 1}, {"limit_amount", 1}, {"verify_url", pages[0].first}});
    EXPECT_EQ(verify(5), pages[0].first);
}

TEST_F(CoinrailPayModel, TheAlipayCounterGrowsByOneAndIsWrittenAtOnce) {
    EXPECT_EQ(pay()->alipayCount(), 0);
    pay()->increaseAlipayCount();
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(CorvaneCoinrailPayModel::kAlipayCountKey), json(1));
    pay()->increaseAlipayCount();
    EXPECT_EQ(pay()->alipayCount(), 2);
}

TEST(CoinrailAlipayResult, OnlyResultStatus9000IsASuccess) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {std::nullopt, false},
        {"", false},
        {"9000", false},
        {"not json", false},
        {R"({"ResultStatus":"9000"})", true},
        {R"({"ResultStatus":"9000","memo":"ok","result":"x"})", true},
        {R"({"ResultStatus":9000})", false},
        {R"({"ResultStatus":"6001"})", false},
        {R"({"resultStatus":"9000"})", false},
        {R"(["ResultStatus","9000"])", false},
        {R"({"ResultStatus":"9000"} trailing)", false},
    };
    for (const auto& [text, success] : cases)
        EXPECT_EQ(CorvaneCoinrailPayModel::checkAlipayResult(text), success) << text.value_or("(none)");
}

TEST_F(CoinrailPayModel, TheAlipayHandOffKeepsTheParametersOrFailsWithoutTheClient) {
    std::vector<std::string> results;
    pay()->payWithAlipay(json{{"sign", "S1"}}, "测试游戏", [&](const std::string& r) { results.push_back(r); });
    runUntilIdle();
    EXPECT_EQ(results, (std::vector<std::string>{""})) << "no client: an empty (failed) result";

    PlatformAlipayClient::install();
    pay()->payWithAlipay(json{{"sign", "S2"}}, "测试游戏", [&](const std::string& r) { results.push_back(r); });
    runUntilIdle();
    ASSERT_EQ(PlatformAlipayClient::orders().size(), 1u);
    EXPECT_EQ(PlatformAlipayClient::orders()[0].params, (json{{"sign", "S2"}}));
    EXPECT_EQ(PlatformAlipayClient::orders()[0].fromName, "测试游戏");
    EXPECT_EQ(results.size(), 1u) << "the client answers when the player is done";
    PlatformAlipayClient::answerNextOrder(R"({"ResultStatus":"9000"})");
    runUntilIdle();
    EXPECT_EQ(results.back(), R"({"ResultStatus":"9000"})");
}

TEST_F(CoinrailPayModel, SignedOrderRequestsAreCheckedByTheServer) {
    sdk->setAppKey("G1", "app-key-of-G1");
    Outcome created;
    pay()->createOrderWithUid("U1", "金币 x10&more", "6.00", "G1", "app-key-of-G1", replySuccess(created),
                              failureOf(created));
    wait(created);
    ASSERT_TRUE(created.succeeded) << created.message;
    const std::string id = created.value["order"]["id"];
    EXPECT_EQ(created.value["order"]["goods_name"], "金币 x10&more") << "the body was sent exactly as signed";
    const auto call = sdk->calls("create_order").at(0);
    EXPECT_TRUE(call.query.empty());
    EXPECT_EQ(call.form.count("cv"), 0u);

    Outcome queried;
    pay()->queryOrder(id, "G1", "app-key-of-G1", replySuccess(queried), failureOf(queried));
    wait(queried);
    ASSERT_TRUE(queried.succeeded) << queried.message;
    EXPECT_EQ(queried.value["order"]["status"], "unpaid");

    // A game the server has no key of refuses; the caller hears the error.
    Outcome refused;
    pay()->queryOrder(id, "G9", "other", replySuccess(refused), failureOf(refused));
    wait(refused);
    EXPECT_FALSE(refused.succeeded);
    EXPECT_FALSE(refused.message.empty());

    // A missing argument sends nothing.
    const auto before = sdk->calls().size();
    Outcome none;
    pay()->createOrderWithUid("U1", std::nullopt, "1", "G1", "k", replySuccess(none), failureOf(none));
    pay()->queryOrder(id, "G1", std::nullopt, replySuccess(none), failureOf(none));
    runUntilIdle();
    EXPECT_FALSE(none.done);
    EXPECT_EQ(sdk->calls().size(), before);
}

TEST(CoinrailPayModelSigning, TheSignedTextHasFourLinesWithoutATrailingLineFeed) {
    EXPECT_EQ(CorvaneCoinrailPayModel::signedText("GET", "1700000000", "", "/coinrail/games/G1/orders/O1"),
              "GET\n1700000000\n\n/coinrail/games/G1/orders/O1");
    // HMAC-SHA1 in Base64 (28 characters), as the utility computes it.
    EXPECT_EQ(CorvaneCoinrailUtils::SignatureWithKey("key", "The quick brown fox jumps over the lazy dog"),
              "3nybhbi3iqa8ino29wqQcBydtNk=");
}

}  // namespace
