#pragma once
#include <cstdint>
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Controls/ZUNBottomView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"

class NSNotification;
class ZUNBottomButtonExchangeState;
class ZUNDiamondStyleSheet;
class ZUNExchangeFlowerHeadView;
class ZUNExchangeFlowerMiddleView;

// The server's exchange offer (GET "/flowers/purchase/types/flower").
struct ZUNExchangeFlowerInfo {
    std::int64_t limit = 0;  // "purchase_limit": flowers still allowed today; never below 0
    std::int64_t price = 0;  // "price": diamonds per flower
    Json diamondTaskEntry;   // "diamond_task_entry": the entry of the page on earning diamonds

    // Null when the answer is not an object. Missing or non-number values
    // read 0; a negative allowance reads 0 (nothing left today).
    static std::shared_ptr<ZUNExchangeFlowerInfo> fromJSON(const Json& answer);
};

// The state that leads to the exchange: "钻石兑换鲜花" pushes a new exchange
// screen on the owner's navigation controller.
class ZUNFlowerBottomButtonState : public ZUNBottomButtonState {
public:
    static constexpr const char* kTitle = "钻石兑换鲜花";
    ZUNFlowerBottomButtonState(const std::shared_ptr<ZUNBottomView>& bottomView,
                               const std::shared_ptr<UIViewController>& viewController);
    void handle() override;
};

// "兑换鲜花": diamonds turned into giveable flowers. Shows the diamonds and
// flowers of the user asset manager, loads the price and today's allowance,
// lets the user pick 1 to allowance flowers, checks the diamonds on the device
// before anything is sent, buys through the bar's exchange state and, after a
// success, flies one to three flowers into the counter and lowers the
// allowance (the sold-out layout once none is left). Refusals for too few
// diamonds, a changed price or a reached limit reload the offer; other
// failures show their message and keep the chosen count.
// Main thread only; delayed work holds the screen weakly.
class ZUNExchangeFlowerViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kScreenName = "ZUNExchangeFlowerViewController";
    static constexpr const char* kTitle = "兑换鲜花";
    static constexpr const char* kAlertTitle = "兑换失败";
    static constexpr const char* kAlertMessage = "钻石不足，做任务可以赚积分哦";

    // By name, no arguments.
    static void registerScreen();

    ZUNExchangeFlowerViewController();
    ~ZUNExchangeFlowerViewController() override;

    const std::shared_ptr<ZUNExchangeFlowerHeadView>& headView() const { return headView_; }
    const std::shared_ptr<ZUNExchangeFlowerMiddleView>& middleView() const { return middleView_; }
    const std::shared_ptr<ZUNBottomView>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNExchangeFlowerInfo>& exchangeFlowerInfo() const { return exchangeFlowerInfo_; }
    std::shared_ptr<ZUNBottomButtonExchangeState> exchangeState() const;
    // Fly animations started so far.
    int flownFlowers() const { return flownFlowers_; }

    void viewDidLoad() override;
    void loadData();
    void updateView();
    void updateViewWithLoading(bool loading);
    void updateViewWithNoExchange();
    void showBottomView();
    void hideBottomView();
    void showFlower();
    void alertWithEarnDiamond();
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;

private:
    void setup();
    void setupHeadView();
    void setupBottomView();
    void setupMiddleView();
    void setupLoadingView();
    bool startExchange();
    void endExchange(bool success, const std::optional<std::string>& status, const std::optional<std::string>& message);
    void userAssetModelChanged(const NSNotification& notification);
    std::int64_t limit() const;
    std::int64_t price() const;

    ZUNDiamondStyleSheet* css_ = nullptr;
    std::shared_ptr<ZUNExchangeFlowerHeadView> headView_;
    std::shared_ptr<ZUNExchangeFlowerMiddleView> middleView_;
    std::shared_ptr<ZUNBottomView> bottomView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNExchangeFlowerInfo> exchangeFlowerInfo_;
    int flownFlowers_ = 0;
};
