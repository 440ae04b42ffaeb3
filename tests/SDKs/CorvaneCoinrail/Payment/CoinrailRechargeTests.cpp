#include <gtest/gtest.h>

#include <algorithm>

#include "CoinrailPaymentFixture.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailRichTextLabel.h"

namespace {

using nlohmann::json;

TEST(CoinrailRechargeRows, TheDepositStatesChooseTheRows) {
    struct Case {
        const char* name;
        CorvaneCoinrailDepositStates states;
        std::vector<std::string> rows;  // type:hot:enabled
    };
    const auto with = [](int wallet, int ecard, int alipay) {
        CorvaneCoinrailDepositStates s;
        s.pursletDeposit = wallet;
        s.ecardDeposit = ecard;
        s.alipayDeposit = alipay;
        return s;
    };
    auto hotAndDimmed = with(0, 3, 0);
    hotAndDimmed.alipayHot = true;
    hotAndDimmed.pursletPayment = 1;
    const std::vector<Case> cases{
        {"no deposit configuration (every state 0)", with(0, 0, 0), {"purslet:0:0", "alipay:0:0"}},
        {"wallet missing, e-card in maintenance: the wallet still shows", with(3, 1, 3), {"purslet:0:0"}},
        {"wallet and e-card disabled otherwise", with(2, 2, 2), {}},
        {"Alipay under maintenance still listed", with(3, 3, 1), {"alipay:0:0"}},
        {"hot entries and payment states", hotAndDimmed, {"purslet:0:1", "alipay:1:0"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        for (const auto& row : CorvaneCoinrailRechargeChannelRecords(c.states))
            rows.push_back(row["type"].get<std::string>() + ":" + row["hot"].dump() + ":" + row["enabled"].dump());
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// The recharge screens reached from the user centre (recharge type "game").
class CoinrailRecharge : public CoinrailPaymentTest {
protected:
    void SetUp() override {
        CoinrailPaymentTest::SetUp();
        applyConfig();
        loginMail();
    }
    std::shared_ptr<CorvaneCoinrailAccountRechargeViewController> openChannels() {
        const auto centre = openUserCentre();
        if (!centre) return nullptr;
        centre->ActionForType("deposit");
        return waitForTop<CorvaneCoinrailAccountRechargeViewController>();
    }
    std::shared_ptr<CorvaneCoinrailRechargeAmountViewController> openAmounts(size_t channel = 0) {
        const auto channels = openChannels();
        if (!channels || channels->channelCells().size() <= channel) return nullptr;
        EXPECT_TRUE(PlatformTouchSimulator::tap(channels->channelCells()[channel]));
        return waitForTop<CorvaneCoinrailRechargeAmountViewController>();
    }
    size_t countOf(const std::string& event) const {
        const auto recorded = agent->summary();
        return static_cast<size_t>(std::count(recorded.begin(), recorded.end(), event));
    }
};

TEST_F(CoinrailRecharge, TheChannelScreenShowsTheAccountAndItsBalance) {
    sdk->setEcard("U1", 120, true);
    const auto channels = openChannels();
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->userNameLabel->text(), std::optional<std::string>("ann@mail.example"));
    ASSERT_TRUE(runUntil(
        [&] { return channels->accountBalanceLabel->text() != std::optional<std::string>("正在获取可用点数..."); },
        15));
    EXPECT_EQ(channels->accountBalanceLabel->text(), std::optional<std::string>("帐号余额：120点  (1元＝10点)"));
    EXPECT_EQ(sdk->calls("pay_methods").back().query.at("price"), "0.0");
    EXPECT_EQ(channels->channelCells().size(), 2u);
    EXPECT_EQ(channels->rechargeType, std::optional<std::string>("game"));
    EXPECT_GE(countOf("zhcz"), 1u);
}

TEST_F(CoinrailRecharge, AWalletInMaintenanceIsDimmedInTheGridButNotInTheRow) {
    applyConfig(json{{"payments", {{"purslet", {{"enabled", false}, {"status", 2}}}}}});
    auto channels = openChannels();
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->channelCells().size(), 2u);
    EXPECT_EQ(channels->channelCells()[0]->alpha(), 0.5);
    EXPECT_FALSE(channels->channelCells()[0]->isUserInteractionEnabled());
    host->dismissViewControllerAnimated(false, nullptr);
    settle();
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    channels = openChannels();
    ASSERT_TRUE(channels);
    ASSERT_EQ(channels->channelCells().size(), 2u);
    EXPECT_EQ(channels->channelCells()[0]->alpha(), 1);
    ASSERT_TRUE(PlatformTouchSimulator::tap(channels->channelCells()[0]));
    const auto amounts = waitForTop<CorvaneCoinrailRechargeAmountViewController>();
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->paymethod, "purslet");
    EXPECT_EQ(countOf("cz_ltb@zhcz/1"), 1u);
}

TEST_F(CoinrailRecharge, ChoosingAnAmountRecordsItsFirstChoiceOnce) {
    const auto amounts = openAmounts();
    ASSERT_TRUE(amounts);
    ASSERT_EQ(amounts->amountCells().size(), 8u);
    EXPECT_EQ(amounts->amountCells()[1]->text(), std::optional<std::string>("100点"));
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->amountCells()[1]));
    settle();
    PlatformTouchSimulator::tap(amounts->amountCells()[1]);
    settle();
    EXPECT_EQ(countOf("cz_100@czds/0"), 1u);
    EXPECT_EQ(amounts->selectedAmount, 100u) << "a second tap keeps the choice";
    const std::string markup = amounts->amountRTLabel->markup();
    EXPECT_NE(markup.find("<font size=17 color='#24AF60'>10.00元</font>"), std::string::npos) << markup;
    ASSERT_EQ(amounts->amountRTLabel->fontRuns().size(), 2u);
    EXPECT_EQ(amounts->amountRTLabel->fontRuns()[1].color, std::optional<std::string>("#24AF60"));
    EXPECT_EQ(amounts->amountRTLabel->attributedText()->string(), "充值金额   10.00元");

    for (size_t cell : {0u, 2u, 0u}) {
        PlatformTouchSimulator::tap(amounts->amountCells()[cell]);
        settle();
    }
    EXPECT_EQ(countOf("cz_50@czds/0"), 1u);
    EXPECT_EQ(countOf("cz_200@czds/0"), 1u);
    EXPECT_EQ(amounts->selectedAmount, 50u);
    size_t chosen = 0;
    for (const auto& entry : amounts->amountViewInfo) chosen += entry["clicked"].get<bool>() ? 1 : 0;
    EXPECT_EQ(chosen, 1u);
}

TEST_F(CoinrailRecharge, TheRechargeButtonAsksForAnAmountThenOrdersItsPrice) {
    const auto amounts = openAmounts();
    ASSERT_TRUE(amounts);
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->rechargeButton));
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("请选择充值的点数!"));
    EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"返回"}));
    EXPECT_EQ(countOf("cz_cz@czds/0"), 1u);
    ASSERT_TRUE(tapAlertButton("返回"));
    EXPECT_TRUE(sdk->calls("deposit").empty());

    sdk->scriptPage("cashier", "*", {});
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->amountCells()[6]));  // 3000 points
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->rechargeButton));
    const auto page = waitForTop<CorvaneCoinrailPayWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(sdk->calls("deposit").at(0).form.at("price"), "300.00");
    EXPECT_EQ(countOf("cz_cz@czds/1"), 1u);
    EXPECT_EQ(page->urlType, std::optional<std::string>("recharge"));
    EXPECT_EQ(page->title(), std::optional<std::string>("澜庭宝支付"));
    EXPECT_EQ(page->rechargeType, std::optional<std::string>("game"));
    EXPECT_EQ(CorvaneCoinrail_text(page->orderInfo, "price"), std::optional<std::string>("300.00"));

    // Back from the cashier: the same eight cells and the same choice.
    stack->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(amounts->amountCells().size(), 8u);
    EXPECT_EQ(amounts->amountWrapperView->subviews().size(), 8u);
    EXPECT_EQ(amounts->selectedAmount, 3000u);
}

TEST_F(CoinrailRecharge, AnAlipayDepositEndsOnItsResultPage) {
    PlatformAlipayClient::install();
    sdk->scriptPage("result_page", "*", {});
    const auto amounts = openAmounts(1);
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->paymethod, "alipay");
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->amountCells()[0]));
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->rechargeButton));
    ASSERT_TRUE(runUntil([] { return !PlatformAlipayClient::orders().empty(); }, 15));
    EXPECT_EQ(PlatformAlipayClient::orders()[0].fromName, "平台币");
    PlatformAlipayClient::answerNextOrder(R"({"ResultStatus":"9000"})");
    const auto page = waitForTop<CorvaneCoinrailPayWebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 0"}));
    EXPECT_EQ(page->urlType, std::optional<std::string>("rechargeresult"));
    EXPECT_EQ(page->title(), std::optional<std::string>("订单支付结果"));
    EXPECT_EQ(CorvaneCoinrailPayModel::sharedModel()->alipayCount(), 0) << "deposits do not count";
    stack->popViewControllerAnimated(false);
    settle();

    // A failed preparation still shows where the deposit stands.
    sdk->failNext("alipay_prepare", 500, "busy");
    recorder->events.clear();
    ASSERT_TRUE(PlatformTouchSimulator::tap(amounts->rechargeButton));
    const auto result = waitForTop<CorvaneCoinrailPayWebViewController>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->urlType, std::optional<std::string>("rechargeresult"));
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(PlatformAlipayClient::orders().size(), 1u);
}

}  // namespace
