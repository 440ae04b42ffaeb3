#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailGridView;
class CorvaneCoinrailPayChannelView;
class CorvaneCoinrailTracer;
class UIButton;
class UIImageView;
class UIScrollView;

// The screen on which a player pays one game order (the pay-order entry
// presents it): the goods, the price and any discount, the paying account
// and its e-card points, and the channels: points (the pay button), the
// maker's wallet and Alipay (a grid that opens under the selector row in
// portrait; an inline row and a pop-up list in landscape). Points and the
// wallet pay in the cashier page; Alipay first passes the verification rule
// of the pay model. Too few points lead to the recharge screens (with
// deposits enabled).
//
// Parameters from the registry: "orderId", "goodsPrice", "discountPrice",
// "discountReason", "goodsName", "gameName" (texts) and "payMethods" (the
// order reply's array). The layout is the nib's: "CorvaneCoinrailPayChannel"
// or, in landscape, "CorvaneCoinrailPayChannel-landscape" (chosen once, when
// the screen is made); the landscape test of each layout step asks the status
// bar afresh.
//
// One pay choice at a time: a choice blocks further ones until the screen
// appears again. The back button closes the whole payment flow (the host
// hears userDialogDidFinish, no orderDidPay).
//
// Main thread only; the pay model's answers keep the screen alive until they
// have run.
class CorvaneCoinrailPayChannelViewController : public CorvaneCoinrailBaseViewController {
public:
    std::string orderId, goodsPrice, discountPrice, discountReason, goodsName, gameName;
    Json payMethods;  // null: none

    std::vector<Json> cellInfo;
    bool payMethodClicked = false;
    bool otherChannelButtonClicked = false;
    bool animating = false;
    std::string statsPageName = "zf_index_cz";
    std::shared_ptr<CorvaneCoinrailTracer> tracer;
    std::shared_ptr<CorvaneCoinrailPayChannelView> paymentPopupView;

    // The views the nib holds.
    std::shared_ptr<UIScrollView> scrollView;
    std::shared_ptr<UILabel> goodLabel, priceLabel, originalPriceLabel, discountReasonLabel;
    std::shared_ptr<UIView> lineView, strikeLine, discountWrapper;
    std::shared_ptr<UIImageView> discountImageView;
    std::shared_ptr<UILabel> userLabel, getBalanceLabel, availableBalance, exchangeRateLabel, rechargeLabel;
    std::shared_ptr<UIView> channelViewWrapper, channelViewSelectorWrapper;
    std::shared_ptr<UILabel> channelViewSelectorTipsLabel;
    std::shared_ptr<UIButton> channelViewExpandButton;
    std::shared_ptr<CorvaneCoinrailGridView> channelView;
    std::shared_ptr<UIView> tipsWrapper;
    std::shared_ptr<UILabel> channelViewPromtLabel, channelViewPromtMessageLabel;
    std::shared_ptr<UIButton> payButton;
    std::shared_ptr<UIButton> selectChannelButton;  // landscape only
    std::shared_ptr<UIView> paymentWrapper;         // landscape only
    std::shared_ptr<UILabel> paymentTips;           // landscape only
    std::shared_ptr<UIView> paymentContainer;       // landscape only

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void payButtonClick();
    void rechargeButtonClick();
    void cancelAndDismiss();
    void otherChannelButtonClick();
    void expandChannelViewWithLog();
    void expandChannelView();
    void tapCell(long index);
    void handlePayChannelAlipay();
    void handlePayChannelPurslet();
    void handlePayActionForType(const std::string& method);
    void handlePursletAction();
    void handleAlipayAction();
    void gotoPayWebViewControllerWithURLString(const std::string& url, const std::string& title,
                                               const std::string& urlType);

    // Whether the grid is open (shown under the selector row).
    bool channelViewIsOpen() const { return gridOpen_; }
    // The latest channel cells: the grid's, the inline row's and the pop-up's.
    const std::vector<std::shared_ptr<UIView>>& gridCells() const { return gridCells_; }
    const std::vector<std::shared_ptr<UIView>>& rowCells() const { return rowCells_; }
    const std::vector<std::shared_ptr<UIView>>& popupCells() const { return popupCells_; }
    bool hasLandscapeLayout() const { return landscapeNib_; }
    static bool isLandscape();

private:
    void buildViews();
    void setupNavBar();
    void recordPage(const std::string& page);
    void recordChoice(const std::string& event, long state = 1);
    void renderLabels();
    void renderGrid();
    void renderGridCell(const std::shared_ptr<UIView>& cell, size_t index);
    std::shared_ptr<UIView> makeChannelCell(CGRect frame, size_t index);
    void renderPaymentContainer();
    void applyPadFonts();
    void measureScrollContent();
    void openGridIfClosed();
    void balanceArrived(long long balance, bool enabled);
    void pointsSuffice();
    void pointsDoNotSuffice();
    void closeFlow();
    bool userPaysWithPoints() const;
    CGFloat gridHeight() const;
    std::shared_ptr<UIView> badgeFor(const Json& record, CGRect frame, CGFloat fontSize, CGFloat inset);

    bool landscapeNib_ = false;
    bool gridOpen_ = false;
    bool rechargeReacts_ = false;
    bool selectorReacts_ = false;
    std::vector<std::shared_ptr<UIView>> gridCells_, rowCells_, popupCells_;
};
