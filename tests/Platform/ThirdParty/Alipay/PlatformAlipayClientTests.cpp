#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Platform/ThirdParty/Alipay/PlatformAlipayClient.h"
#include "PlatformTest.h"

namespace {

using nlohmann::json;

using AlipayClientStandIn = PlatformTest;

TEST_F(AlipayClientStandIn, WithoutTheAppNothingIsKeptAndNothingAnswers) {
    bool called = false;
    EXPECT_FALSE(
        PlatformAlipayClient::payOrder(json{{"sign", "S"}}, "game", [&](const std::string&) { called = true; }));
    EXPECT_TRUE(PlatformAlipayClient::orders().empty());
    EXPECT_FALSE(PlatformAlipayClient::answerNextOrder("{}"));
    runUntilIdle();
    EXPECT_FALSE(called);
}

TEST_F(AlipayClientStandIn, OrdersAreKeptAndAnsweredOldestFirstOnALaterTurn) {
    PlatformAlipayClient::install();
    std::vector<std::string> results;
    ASSERT_TRUE(PlatformAlipayClient::payOrder(json{{"partner", "P1"}}, "first",
                                               [&](const std::string& text) { results.push_back("1:" + text); }));
    ASSERT_TRUE(PlatformAlipayClient::payOrder(json{{"partner", "P2"}}, "second",
                                               [&](const std::string& text) { results.push_back("2:" + text); }));
    const auto orders = PlatformAlipayClient::orders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].params, (json{{"partner", "P1"}}));
    EXPECT_EQ(orders[1].fromName, "second");

    ASSERT_TRUE(PlatformAlipayClient::answerNextOrder("{\"ResultStatus\":\"9000\"}"));
    EXPECT_TRUE(results.empty()) << "the answer comes on a later turn";
    runUntilIdle();
    EXPECT_EQ(results, (std::vector<std::string>{"1:{\"ResultStatus\":\"9000\"}"}));
    EXPECT_TRUE(PlatformAlipayClient::orders()[0].answered);

    ASSERT_TRUE(PlatformAlipayClient::answerNextOrder("cancelled"));
    EXPECT_FALSE(PlatformAlipayClient::answerNextOrder("again")) << "each order is answered once";
    runUntilIdle();
    EXPECT_EQ(results.back(), "2:cancelled");

    PlatformAlipayClient::reset();
    EXPECT_FALSE(PlatformAlipayClient::isInstalled());
    EXPECT_TRUE(PlatformAlipayClient::orders().empty());
}

}  // namespace
