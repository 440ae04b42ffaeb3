#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailGridView;
class CorvaneCoinrailRichTextLabel;
class CorvaneCoinrailTracer;
class UIButton;
class UIScrollView;

// The recharge channel screen: the account, its points balance and the
// deposit channels the server configuration offers (the maker's wallet and
// Alipay: a grid of two columns in portrait, a row in landscape). A channel
// opens the recharge amount screen with that pay method.
//
// Parameters from the registry: "rechargeType" ("game" from the user
// centre, "pay" from the pay-channel screen), handed on to the amount screen.
// Layout: the nib "CorvaneCoinrailRechargeChannel" (or "…-landscape");
// every layout pass chooses the grid or the row by the status bar.
//
// Main thread only.
class CorvaneCoinrailAccountRechargeViewController : public CorvaneCoinrailBaseViewController {
public:
    std::vector<Json> cellInfo;
    std::optional<std::string> rechargeType;
    std::shared_ptr<CorvaneCoinrailTracer> tracer;

    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UILabel> userNameLabel, accountBalanceLabel, channelTipsLabel;
    std::shared_ptr<UIView> lineView1;
    std::shared_ptr<CorvaneCoinrailGridView> channelView;

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupCellInfo();
    void setupViews();
    void setupChannelViews();
    void setupLandscapeChannelViews();
    void tapCell(long index);
    void handlePayActionForType(const std::string& type);
    void cancelAndDismiss();
    static bool isLandscape();

    // The channel cells of the latest layout pass, in channel order.
    const std::vector<std::shared_ptr<UIView>>& channelCells() const { return channelCells_; }

private:
    void renderGridCell(const std::shared_ptr<UIView>& cell, size_t index);
    void renderPaymentMethodCell(const std::shared_ptr<UIView>& cell, size_t index);
    std::vector<std::shared_ptr<UIView>> channelCells_;
};

// The recharge amount screen: eight amounts of points (50 to 10000; 1 yuan
// buys 10), the price of the chosen one, and the recharge button, which
// creates a deposit order and pays it: with the wallet in the cashier page
// (kind "recharge"), with Alipay through the Alipay client and then the
// deposit's result page (kind "rechargeresult").
//
// Parameters from the registry: "paymethod" ("purslet" or "alipay") and
// "rechargeType". Layout: "CorvaneCoinrailRechargeAmount" (or "…-landscape"
// while the device is held in landscape). The cells are made once; the
// choice stays while the screen lives.
//
// Main thread only.
class CorvaneCoinrailRechargeAmountViewController : public CorvaneCoinrailBaseViewController {
public:
    static constexpr long long kAmounts[] = {50, 100, 200, 500, 1000, 2000, 3000, 10000};

    std::vector<Json> amountViewInfo;  // {"clicked", "value", "log"}; the cells are amountCells()
    unsigned long long selectedAmount = 0;
    std::shared_ptr<CorvaneCoinrailTracer> tracer;
    std::string pageName = "czds";
    std::string paymethod;
    std::string rechargeType;

    std::shared_ptr<CorvaneCoinrailRichTextLabel> amountRTLabel, tipsRTLabel;
    std::shared_ptr<UIView> amountWrapperView;
    std::shared_ptr<UIButton> rechargeButton;

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setupViews();
    void setupAmountViews();
    void setupTipsView();
    void updateSeletedAmount();
    void amountLabelTapped(long tag);
    void rechargeButtonPressed();
    void rechargeWithPurslet(const Json& order);
    void rechargeWithAlipay(const Json& order);
    void gotoRechargeWebViewControllerWithURLString(const std::string& url, const std::string& title,
                                                    const std::string& urlType, const Json& orderInfo,
                                                    const std::string& rechargeType);
    void cancelAndDismiss();

    const std::vector<std::shared_ptr<UILabel>>& amountCells() const { return amountCells_; }
    // "%0.2f" of points / 10: the price of an amount.
    static std::string priceOfAmount(unsigned long long points);

private:
    void openResultPage(const Json& order);
    std::vector<std::shared_ptr<UILabel>> amountCells_;
    bool landscapeLayout_ = false;
};
