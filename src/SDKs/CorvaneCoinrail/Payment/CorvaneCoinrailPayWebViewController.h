#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailWebViewController.h"

class CorvaneCoinrailTracer;

// The SDK's cashier page: the maker's payment pages for one order, pushed on
// the SDK's stack by the pay-channel screen (a game order: kind "pay", the
// wallet's cashier or Alipay's verification page) and by the recharge amount
// screen (a points deposit: "recharge", the wallet's cashier, or
// "rechargeresult", the deposit's result page). The pages talk back by
// navigating to "coinrailjs://…" addresses, which the page cancels and acts
// on: payment results go to the host's orderDidPay (0 paid, 1 failed, 2
// undetermined, 3 login refused), the stack steps back to the pay-channel or
// recharge screens, and an Alipay order goes to the Alipay client.
//
// Whose callbacks count: only those of a page on one of the SDK's own sites
// (CorvaneCoinrailLoginWebViewController::isSDKServerPage), judged by the page on screen
// (the committed document), not by the address that was asked for. Every
// "coinrailjs://" and "coinrail://" navigation is cancelled, counted or not.
//
// Parameters from the registry (besides the web page base's): "orderInfo"
// (the order: {"orderId", "gameName", "goodsName", "goodsPrice"} from the
// pay-channel screen, the deposit order itself from the recharge screens)
// and "rechargeType" ("pay" or "game", recharge pages only).
//
// The back button: while the page can step back in its history (and a
// "coinrailjs://nav/go_back?enable=false" did not forbid it) it does so;
// otherwise a "pay" page that heard a silent payment result reports it and
// leaves, a "pay" or "recharge" page without one asks "交易尚未完成,是否放弃?",
// and a result page returns to where the recharge began.
//
// Main thread only.
class CorvaneCoinrailPayWebViewController : public CorvaneCoinrailWebViewController {
public:
    bool disableGobackForPayment = false;
    std::uint64_t payResult = 2;
    bool getPayResult = false;
    bool pursletURLFlag = false;
    std::shared_ptr<CorvaneCoinrailTracer> tracer;
    std::string pageName = "cz_success";
    bool hasLoggedRechargeResultLoginPage = false;
    Json orderInfo;  // null: none
    std::optional<std::string> rechargeType;

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    bool dispatchURLRequest(const NSURLRequest& request) override;
    void goBack() override;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>& alert, long buttonIndex) override;

    // A callback address (percent escapes undone).
    void handlePayResult(const std::string& url);
    void handlePayFailureRedirect(const std::string& url);
    void redirectPayChannelView();
    void redirectRechargeView();
    void redirctRechargeResultView();
    void returnFromRechargeResult();
    void handleAlipay();
    void logLoginRechargeResultPage(const std::string& page);

    // Whether the page on screen is one whose callbacks count.
    bool showsSDKPage() const;

private:
    bool isKind(const char* kind) const { return urlType == std::optional<std::string>(kind); }
    void tellOrderDidPay(std::uint64_t result);
    void markGuestPaid();
    void record(const std::string& button, const std::string& page);
    // Pops to the first screen of the class from the bottom of the stack;
    // without one, leaves the page.
    template <typename Screen>
    void popToFirst();
};
