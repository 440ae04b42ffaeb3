/*
 * Checks what the SDK makes of the coinrailjs links that a payment page follows: the result the
 * game hears, the usage event that is recorded and the screen left on top. A test scripts the fake
 * server's pages, opens the cashier by tapping through the real screens, and then reads the
 * recorder, the agent and the navigation stack. Results reach the game as "pay" and a code: 0 for
 * success, 1 for failure, 2 for unknown and 3 for a refused login. The tables run many links in
 * one fixture, so the dialog and the recorded events must be cleared between rows. The remaining
 * tests cover the back button, links from foreign pages, and logging.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CoinrailPaymentFixture.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

namespace {

using nlohmann::json;

// The cashier page, reached through the real screens: the game pays an
// order (or opens the user centre), the player picks the wallet or recharges
// with it, and the fake server's pages talk back.
class CoinrailCashier : public CoinrailPaymentTest {
protected:
    // The zero balance is what lets openCashier work: it waits for the recharge label and the open
    // channel grid, and a balance that covers the price would leave the first hidden and the
    // second closed.
    void SetUp() override {
        CoinrailPaymentTest::SetUp();
        applyConfig();
        loginMail();
        sdk->setEcard("U1", 0, true);  // too few points: the channels open, recharging is offered
    }

    // Where a callback is met: the page kind and how the stack was reached.
    enum class Start {
        PayPage,             // the pay-channel screen's wallet: a "pay" page
        RechargeFromPay,     // the pay-channel screen's recharge, wallet, 50 points: "recharge", type "pay"
        ResultFromPay,       // as above, through the wallet's site back to the SDK: "rechargeresult", type "pay"
        RechargeFromCentre,  // the user centre's recharge: "recharge", type "game"
    };

    // Walks to the web page the way a player would and returns it as soon as it is on top,
    // possibly before its content has loaded. The pay page branches off after the first tap; the
    // recharge starts share the tail through the channel and amount screens. A null result means
    // that a step did not lead to its screen.
    std::shared_ptr<CorvaneCoinrailPayWebViewController> openCashier(Start start) {
        if (start == Start::RechargeFromCentre) {
            const auto centre = openUserCentre();
            if (!centre) return nullptr;
            // The user centre's deposit leads to the same list of recharge channels, with no
            // pay-channel screen below it on the stack.
            centre->ActionForType("deposit");
        } else {
            addGameOrder("ORD1");
            const auto pay = openPayChannel("ORD1");
            if (!pay) {
                ADD_FAILURE() << "no pay-channel screen; heard " << ::testing::PrintToString(recorder->events);
                return nullptr;
            }
            // The balance answer opens the channels and offers recharging.
            EXPECT_TRUE(runUntil([&] { return !pay->rechargeLabel->isHidden() && pay->channelViewIsOpen(); }, 15));
            settle();
            if (start == Start::PayPage) {
                // An EXPECT with a return of its own, since GoogleTest's ASSERT macros return void
                // and cannot be used in a function that returns a value.
                EXPECT_FALSE(pay->gridCells().empty());
                if (pay->gridCells().empty()) return nullptr;
                EXPECT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[0])) << "the wallet's cell";
                return waitForTop<CorvaneCoinrailPayWebViewController>();
            }
            EXPECT_TRUE(PlatformTouchSimulator::tap(pay->rechargeLabel));
        }
        const auto channels = waitForTop<CorvaneCoinrailAccountRechargeViewController>();
        if (!channels || channels->channelCells().empty()) {
            ADD_FAILURE() << "no recharge channels; on top: " << stackTop();
            return nullptr;
        }
        EXPECT_TRUE(PlatformTouchSimulator::tap(channels->channelCells()[0])) << "the wallet's row";
        const auto amounts = waitForTop<CorvaneCoinrailRechargeAmountViewController>();
        if (!amounts) return nullptr;
        EXPECT_TRUE(PlatformTouchSimulator::tap(amounts->amountCells()[0]));
        EXPECT_TRUE(PlatformTouchSimulator::tap(amounts->rechargeButton));
        return waitForTop<CorvaneCoinrailPayWebViewController>();
    }

    // Runs one callback from the page the start leads to; answers the
    // events the host heard and where the stack stands.
    std::pair<std::vector<std::string>, std::string> callbackFrom(Start start, const std::string& callback) {
        // The rows of a table share one server, so the scripts of the row before are emptied
        // first. Otherwise an old callback on the result page could fire in this row.
        sdk->scriptPage("cashier", "*", {});
        sdk->scriptPage("result_page", "*", {});
        sdk->setEcard("U1", 0, true);  // an earlier row's deposit paid in points
        if (start == Start::ResultFromPay) {
            // Two hops: the cashier leads to the page the wallet returns to, and the result page
            // behind it issues the callback under test.
            sdk->scriptPage("cashier", "*", {{walletReturnPage(), false}});
            sdk->scriptPage("result_page", "*", {{callback, false}});
        } else {
            // The pay page is scripted under the game's own order id. A deposit uses "*", because
            // the test holds no order id for it.
            sdk->scriptPage("cashier", start == Start::PayPage ? "ORD1" : "*", {{callback, false}});
        }
        const auto page = openCashier(start);
        EXPECT_TRUE(page);
        if (!page) return {};
        EXPECT_TRUE(runUntil(
            [&] {
                // Matches the prefix "pay ", so that other events, such as "finish", do not end
                // the wait.
                return std::any_of(recorder->events.begin(), recorder->events.end(),
                                   [](const std::string& e) { return e.rfind("pay ", 0) == 0; });
            },
            15))
            << "no payment result";
        // The stack may still be moving when the result is heard, so it is read after the screens
        // have come to rest.
        settle();
        return {recorder->events, stackTop()};
    }

    // The screens settle before the lists are cleared. In the other order, events caused by the
    // dismissal itself would leak into the next row.
    void closeDialog() {
        host->dismissViewControllerAnimated(false, nullptr);
        settle();
        recorder->events.clear();
        agent->events.clear();
    }

    struct Row {
        const char* callback;
        const char* code;      // what the host heard
        const char* top;       // where the stack went
        const char* recorded;  // the usage event of the result
    };
    void runTable(Start start, const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.callback);
            const auto [events, where] = callbackFrom(start, row.callback);
            // The whole list is compared, so a result reported twice fails as well. The usage
            // event is merely searched for, since opening the screens may record others.
            EXPECT_EQ(events, (std::vector<std::string>{row.code}));
            EXPECT_EQ(where, row.top);
            const auto recorded = agent->summary();
            EXPECT_NE(std::find(recorded.begin(), recorded.end(), row.recorded), recorded.end())
                << ::testing::PrintToString(recorded);
            closeDialog();
        }
    }
};

// Success goes back to the pay channel with or without redirect=2. Failure and unknown leave the
// player on the cashier unless redirect=2 is given; redirect=1 changes nothing here, as no
// recharge screens lie below a pay page.
TEST_F(CoinrailCashier, PayPageCallbacksReportAndStepBack) {
    runTable(Start::PayPage,
             {
                 {"coinrailjs://pay/success", "pay 0", "pay channel", "zf_fhyx@zf_success/1"},
                 {"coinrailjs://pay/success?redirect=2", "pay 0", "pay channel", "zf_fhyx@zf_success/1"},
                 {"coinrailjs://pay/failure", "pay 1", "cashier", "zf_fhyx@zf_fail/1"},
                 {"coinrailjs://pay/failure?redirect=1", "pay 1", "cashier", "zf_fhyx@zf_fail/1"},
                 {"coinrailjs://pay/failure?redirect=2", "pay 1", "pay channel", "zf_fhyx@zf_fail/1"},
                 {"coinrailjs://pay/unknown", "pay 2", "cashier", "zf_fhyx@zf_weizhi/1"},
                 {"coinrailjs://pay/unknown?redirect=1", "pay 2", "cashier", "zf_fhyx@zf_weizhi/1"},
                 {"coinrailjs://pay/unknown?redirect=2", "pay 2", "pay channel", "zf_fhyx@zf_weizhi/1"},
             });
}

// On a deposit redirect=1 has a target of its own: it steps back to the recharge channel screen,
// while redirect=2 goes past it to the pay channel. Without a redirect, failure and unknown stay
// on the cashier. Success ends at the pay channel even with redirect=1.
TEST_F(CoinrailCashier, RechargePageCallbacksFromThePayChannel) {
    runTable(Start::RechargeFromPay,
             {
                 {"coinrailjs://pay/success", "pay 0", "pay channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/success?redirect=1", "pay 0", "pay channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure", "pay 1", "cashier", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure?redirect=1", "pay 1", "recharge channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure?redirect=2", "pay 1", "pay channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/unknown", "pay 2", "cashier", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/unknown?redirect=1", "pay 2", "recharge channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/unknown?redirect=2", "pay 2", "pay channel", "cz_fhyx@cz_success/1"},
             });
}

// The result page must step back just as the recharge page does, although it was reached through
// the wallet's site. The second half runs without a callback, so that the page stays open and its
// type and title can be read.
TEST_F(CoinrailCashier, ResultPageCallbacksAfterTheWalletsSite) {
    runTable(Start::ResultFromPay,
             {
                 {"coinrailjs://pay/success", "pay 0", "pay channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure", "pay 1", "cashier", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure?redirect=1", "pay 1", "recharge channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure?redirect=2", "pay 1", "pay channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/unknown?redirect=2", "pay 2", "pay channel", "cz_fhyx@cz_success/1"},
             });
    // The page that came back from the wallet is the deposit's result page.
    sdk->scriptPage("cashier", "*", {{walletReturnPage(), false}});
    sdk->scriptPage("result_page", "*", {});
    const auto page = openCashier(Start::ResultFromPay);
    ASSERT_TRUE(page);
    // openCashier returns once the web screen is on top, while the cashier and the wallet's return
    // page may still be loading, so the title of the last page is awaited.
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "result"; }, 15));
    EXPECT_EQ(page->urlType, std::optional<std::string>("rechargeresult"));
    EXPECT_EQ(page->title(), std::optional<std::string>("订单支付结果"));
    EXPECT_TRUE(page->pursletURLFlag);
}

// With no pay channel to return to, success and redirect=2 leave just the web page and end on the
// amount screen. With redirect=1 the amount screen goes too, and the channel list is on top.
TEST_F(CoinrailCashier, RechargeCallbacksFromTheUserCentre) {
    runTable(Start::RechargeFromCentre,
             {
                 // No pay-channel screen on the stack: the page itself leaves.
                 {"coinrailjs://pay/success", "pay 0", "recharge amount", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure?redirect=1", "pay 1", "recharge channel", "cz_fhyx@cz_success/1"},
                 {"coinrailjs://pay/failure?redirect=2", "pay 1", "recharge amount", "cz_fhyx@cz_success/1"},
             });
}

TEST_F(CoinrailCashier, TheBackButtonAfterASilentPayReportsItWithoutAsking) {
    addGameOrder("ORD1");
    sdk->scriptPage("cashier", "ORD1", {{"coinrailjs://silentpay/success", true}});
    const auto page = openCashier(Start::PayPage);
    ASSERT_TRUE(page);
    // Waits on the page's flag, because a silent result sends no event that could be awaited.
    ASSERT_TRUE(runUntil([&] { return page->getPayResult; }, 15));
    settle();
    EXPECT_EQ(page->payResult, 0u);
    EXPECT_TRUE(recorder->events.empty()) << "a silent result waits for the player";
    EXPECT_EQ(stackTop(), "cashier");

    // Stepping back is what delivers the stored result. As the outcome is already known, the page
    // leaves at once instead of asking whether to give up.
    page->goBack();
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 0"}));
    EXPECT_EQ(stackTop(), "pay channel");
    EXPECT_FALSE(PlatformAlertRecorder::frontmostAlert()) << "no give-up question";
}

// First a payment, then a deposit. Declining the question must leave the page open and the game
// uninformed; confirming reports code 2, since the outcome is not known at that point.
TEST_F(CoinrailCashier, TheBackButtonOfAnUnfinishedPaymentAsksFirst) {
    addGameOrder("ORD1");
    sdk->scriptPage("cashier", "ORD1", {});
    auto page = openCashier(Start::PayPage);
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "cashier"; }, 15));
    page->goBack();
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("交易尚未完成,是否放弃?"));
    EXPECT_EQ(frontAlert().buttonTitles, (std::vector<std::string>{"确定", "取消"}));
    ASSERT_TRUE(tapAlertButton("取消"));
    settle();
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(stackTop(), "cashier");
    page->goBack();
    settle();
    ASSERT_TRUE(tapAlertButton("确定"));
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 2"}));
    EXPECT_EQ(stackTop(), "pay channel");
    // The second half opens a new flow, so the first dialog has to be gone and its "pay 2"
    // cleared, or the later comparison would find two events.
    closeDialog();

    // A deposit given up goes to its result page in the same page.
    sdk->scriptPage("cashier", "*", {});
    page = openCashier(Start::RechargeFromPay);
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "cashier"; }, 15));
    page->goBack();
    settle();
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "result"; }, 15));
    // The game hears the result when the deposit is given up, while the page stays open and moves
    // on to its result.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 2"}));
    EXPECT_EQ(page->urlType, std::optional<std::string>("rechargeresult"));
    EXPECT_EQ(stackTop(), "cashier");
    // The result page was loaded over the cashier in the same web view: back
    // steps through that history first, then returns to where the recharge
    // began.
    page->goBack();
    EXPECT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "cashier"; }, 15));
    settle();
    EXPECT_EQ(stackTop(), "cashier");
    // This time no question may come up: nothing taps an alert here, so one would keep the page
    // from leaving the stack.
    page->goBack();
    settle();
    EXPECT_EQ(stackTop(), "pay channel");
}

TEST_F(CoinrailCashier, AForbiddenStepBackIgnoresTheHistory) {
    addGameOrder("ORD1");
    // The cashier forbids going back, then moves on to a second page of its own.
    const std::string next = sdk->host() + "/coinrail/pages/confirm";
    // The second page is served by the SDK's own host, so it is one of the cashier's pages and not
    // a foreign one.
    sdk->http().route("GET", "/coinrail/pages/confirm",
                      FakeHTTPAnswer::text(200, "<html><head><title>confirm</title></head></html>", "text/html"));
    // The order matters: the step back is forbidden first and then the next page is loaded, which
    // shows that the ban outlives the page that set it.
    sdk->scriptPage("cashier", "ORD1", {{"coinrailjs://nav/go_back?enable=false", true}, {next, false}});
    const auto page = openCashier(Start::PayPage);
    ASSERT_TRUE(page);
    ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "confirm"; }, 15));
    EXPECT_TRUE(page->disableGobackForPayment);
    // Confirms that there is a history to go back to. Without it the title check at the end would
    // prove nothing.
    EXPECT_TRUE(page->webview()->canGoBack());
    page->goBack();
    settle();
    EXPECT_EQ(frontAlert().message, std::optional<std::string>("交易尚未完成,是否放弃?"));
    EXPECT_EQ(page->webview()->documentTitle(), "confirm") << "the history was not used";
}

TEST_F(CoinrailCashier, TheSameLinksFromAForeignPageDoNothing) {
    // A second server has a different origin from the SDK's host, and that origin is what makes
    // its page foreign.
    FakeHTTPServer foreign;
    // The links cover a reported result, a login error, a silent result and a redirect, because
    // each kind takes effect in a different way.
    const std::vector<std::string> callbacks{"coinrailjs://pay/success?redirect=2",
                                             "coinrailjs://errors/error_id_token", "coinrailjs://silentpay/success",
                                             "coinrailjs://redirect/recharge"};
    addGameOrder("ORD1");
    for (size_t i = 0; i < callbacks.size(); ++i) {
        SCOPED_TRACE(callbacks[i]);
        const std::string path = "/ad" + std::to_string(i);
        foreign.route("GET", path,
                      FakeHTTPAnswer::text(200,
                                           "<html><head><title>ad</title></head><body><script>location.href = '" +
                                               callbacks[i] + "';</script></body></html>",
                                           "text/html"));
        // The cashier links to a foreign page (an ad), which tries the callback.
        sdk->scriptPage("cashier", "ORD1", {{foreign.URL(path), false}});
        const auto page = openCashier(Start::PayPage);
        ASSERT_TRUE(page);
        ASSERT_TRUE(runUntil([&] { return page->webview()->documentTitle() == "ad"; }, 15));
        settle();
        // Moving the clock on and running idle lets a delayed reaction surface before the checks
        // that nothing happened.
        advance(2);
        runUntilIdle();
        EXPECT_TRUE(recorder->events.empty());
        // Needed for the silent link: it would send no event even if it were accepted, so the
        // empty event list could not reveal it.
        EXPECT_FALSE(page->getPayResult);
        EXPECT_EQ(stackTop(), "cashier");
        EXPECT_EQ(page->webview()->documentTitle(), "ad") << "the callback was not loaded either";
        closeDialog();
    }
    foreign.stop();
}

TEST_F(CoinrailCashier, ARefusedLoginEndsThePaymentWithCode3) {
    addGameOrder("ORD1");
    const auto pay = openPayChannel("ORD1");
    ASSERT_TRUE(pay);
    ASSERT_TRUE(runUntil([&] { return pay->channelViewIsOpen(); }, 15));
    settle();
    // The device is forgotten after the grid has opened, so the refusal meets the request made by
    // the tap and not the opening of the screen.
    sdk->forgetDevices();  // the server no longer knows the player's device
    ASSERT_TRUE(PlatformTouchSimulator::tap(pay->gridCells()[0]));
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pay 3"}));
    // The payment ends before a cashier page is left on the stack, which is why this test taps the
    // cell itself instead of using openCashier.
    EXPECT_EQ(stackTop(), "pay channel");
}

TEST_F(CoinrailCashier, DebugLinesMaskTheTokenAndTheDeviceId) {
    // Debug mode is a static setting that would outlast this test, so it is switched off again
    // below.
    CorvaneCoinrailLog::setDebugMode(true);
    addGameOrder("ORD1");
    sdk->scriptPage("cashier", "ORD1", {{"coinrailjs://pay/success", false}});
    ::testing::internal::CaptureStderr();
    const auto page = openCashier(Start::PayPage);
    ASSERT_TRUE(runUntil([&] { return !recorder->events.empty(); }, 15));
    settle();
    const std::string log = ::testing::internal::GetCapturedStderr();
    CorvaneCoinrailLog::setDebugMode(false);
    // Proves that addresses were logged at all. With an empty log, the checks that the token and
    // the device id are absent would pass without meaning anything.
    EXPECT_NE(log.find("url is "), std::string::npos);
    EXPECT_EQ(log.find(sdk->tokenOf("U1")), std::string::npos) << "the token";
    EXPECT_EQ(log.find("id=" + data().devId.value_or("?")), std::string::npos) << "the device id";
    // The parameter is still named in the line with its value masked, so the token was hidden and
    // not simply left out.
    EXPECT_NE(log.find("token=***"), std::string::npos);
}

}  // namespace
