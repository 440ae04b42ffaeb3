#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../UI/CoinrailUITestFixture.h"
#include "FakeHTTPServer.h"
#include "Platform/ThirdParty/Alipay/PlatformAlipayClient.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailAccountRechargeViewController.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayChannelViewController.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailUIRegistration.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenViewController.h"
#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailUserCenterRegistration.h"

// What the tracer recorded.
class CoinrailPaymentAgent : public CorvaneTallylineAgentInterface {
public:
    void setUploadOnlyWifi(bool) override {}
    void recordEvent(const std::string& name, const nlohmann::json& segmentation) override {
        events.emplace_back(name, segmentation);
    }
    // "page" for page visits, "button@page/state" for button events.
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        for (const auto& [name, fields] : events) {
            if (name == "LoginMvnxPage")
                out.push_back(fields.value("page_name", ""));
            else if (name == "MvnxMonitor")
                out.push_back(fields.value("button_name", "") + "@" + fields.value("page_name", "") + "/" +
                              std::to_string(fields.value("state", -1)));
        }
        return out;
    }
    std::vector<std::pair<std::string, nlohmann::json>> events;
};

// The game's screen on a window, the SDK's screens registered (the user
// centre and payment too), a mail account "U1" logged in through the fake
// SDK server, a wallet site of its own on loopback, usage events recorded.
class CoinrailPaymentTest : public CoinrailUITest {
protected:
    void SetUp() override {
        CoinrailUITest::SetUp();
        auto d = CorvaneCoinrailDeployment::current();
        d.pursletRoot = wallet.baseURL();
        d.appStoreHost = "store.fake.example";
        d.customerServicePhone = "400-000-0000";
        CorvaneCoinrailDeployment::setCurrent(d);
        CorvaneCoinrailRegisterUI();
        CorvaneCoinrailRegisterUserCenter();
        manager = CorvaneCoinrailManager::sharedManagerWithGameId("G1");
        manager->enablePay();
        CorvaneCoinrailTracer::setAgentProvider([this](const std::string&) { return agent; });
        PlatformAlipayClient::reset();
    }
    void TearDown() override {
        wallet.stop();
        PlatformAlipayClient::reset();
        CoinrailUITest::TearDown();
    }

    // The configuration the server sends: deposits on, the wallet and Alipay
    // usable; `extra` is merged over it.
    static nlohmann::json serverConfig(const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json config{{"modules",
                               {{"login.guest", {{"enabled", true}}},
                                {"deposit", {{"enabled", true}}},
                                {"stats", {{"enabled", true}}},
                                {"forum", {{"enabled", true}}}}},
                              {"payments", {{"purslet", {{"enabled", true}}}, {"alipay", {{"enabled", true}}}}},
                              {"deposits", {{"purslet", {{"enabled", true}}}, {"alipay", {{"enabled", true}}}}},
                              {"expire_time", 600}};
        config.merge_patch(extra);
        return config;
    }
    void applyConfig(const nlohmann::json& extra = nlohmann::json::object()) {
        const auto config = serverConfig(extra);
        sdk->setConfig(config);
        CorvaneCoinrailConfig::sharedInstance()->applyConfigFromServer(config);
        manager->setDidUpdateConfig(true);
    }

    // A game order of "G1" payable by the wallet and Alipay (and points).
    void addGameOrder(const std::string& id, const std::string& price = "10", const std::string& discount = "10",
                      nlohmann::json methods = nullptr) {
        FakeCoinrailSDKServer::Order order;
        order.game = "G1";
        order.id = id;
        order.price = price;
        order.discountPrice = discount;
        order.discountReason = "新手特惠";
        order.payMethods = methods.is_null() ? nlohmann::json::array({
                                                   {{"key", "purslet"}, {"enabled", true}, {"status", 0}},
                                                   {{"key", "alipay"}, {"enabled", true}, {"status", 0}},
                                                   {{"key", "ecard"}, {"enabled", true}, {"status", 0}},
                                               })
                                             : std::move(methods);
        sdk->addOrder(order);
    }

    // The game pays an order: the pay-channel screen on its stack.
    std::shared_ptr<CorvaneCoinrailPayChannelViewController> openPayChannel(const std::string& orderId) {
        manager->payOrder(orderId, "U1", "测试游戏", "金币", "10", host);
        EXPECT_TRUE(
            runUntil([&] { return host->presentedViewController() != nullptr || !recorder->events.empty(); }, 15));
        settle();
        stack = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
        if (!stack) return nullptr;
        return std::dynamic_pointer_cast<CorvaneCoinrailPayChannelViewController>(stack->viewControllers().front());
    }
    // The game opens the user centre.
    std::shared_ptr<CorvaneCoinrailMavenViewController> openUserCentre() {
        manager->presentUserManagementDialogFromViewController(host);
        EXPECT_TRUE(runUntil([&] { return host->presentedViewController() != nullptr; }, 15));
        settle();
        stack = std::dynamic_pointer_cast<UINavigationController>(host->presentedViewController());
        if (!stack) return nullptr;
        return std::dynamic_pointer_cast<CorvaneCoinrailMavenViewController>(stack->viewControllers().front());
    }
    template <typename Screen>
    std::shared_ptr<Screen> top() const {
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
    // Waits until the screen is on top of the stack, lets what it started
    // settle, and answers the screen that came on top. A page that follows its
    // callback as soon as the server's page arrives may leave the stack while
    // things settle (when, depends on the threads serving it): it is answered
    // all the same, for the caller to see where the stack went.
    template <typename Screen>
    std::shared_ptr<Screen> waitForTop(double seconds = 15) {
        std::shared_ptr<Screen> shown;
        EXPECT_TRUE(runUntil([&] { return (shown = top<Screen>()) != nullptr; }, seconds)) << "screen not shown";
        settle();
        return shown;
    }
    // Where the SDK's stack stands: the top screen's kind, or "closed".
    std::string stackTop() const {
        if (!host->presentedViewController() || !stack) return "closed";
        const auto screen = stack->topViewController();
        if (std::dynamic_pointer_cast<CorvaneCoinrailPayWebViewController>(screen)) return "cashier";
        if (std::dynamic_pointer_cast<CorvaneCoinrailPayChannelViewController>(screen)) return "pay channel";
        if (std::dynamic_pointer_cast<CorvaneCoinrailAccountRechargeViewController>(screen)) return "recharge channel";
        if (std::dynamic_pointer_cast<CorvaneCoinrailRechargeAmountViewController>(screen)) return "recharge amount";
        if (std::dynamic_pointer_cast<CorvaneCoinrailMavenViewController>(screen)) return "user centre";
        return "other";
    }
    // The wallet's page that sends the player back to the SDK server.
    std::string walletReturnPage() {
        const std::string back = sdk->host() + "/coinrail/purslet/return";
        wallet.route("GET", "/pay",
                     FakeHTTPAnswer::text(200,
                                          "<html><head><title>wallet</title></head><body><script>location.href = '" +
                                              back + "';</script></body></html>",
                                          "text/html"));
        return wallet.URL("/pay");
    }

    FakeHTTPServer wallet;
    std::shared_ptr<CorvaneCoinrailManager> manager;
    std::shared_ptr<CoinrailPaymentAgent> agent = std::make_shared<CoinrailPaymentAgent>();
    std::shared_ptr<UINavigationController> stack;
};
