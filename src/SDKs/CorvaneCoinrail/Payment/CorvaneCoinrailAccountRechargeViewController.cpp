#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailAccountRechargeViewController.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScrollView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentLog.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailRichTextLabel.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

namespace {

std::shared_ptr<UIColor> rechargeGreen() {
    return UIColor::colorWithRed(0.141, 0.686, 0.376, 1);
}

std::shared_ptr<UILabel> rechargeLabel(CGRect frame, CGFloat size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::blackColor());
    return label;
}

bool rechargeUserIsGuest() {
    return CorvaneCoinrail_text(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(), "userType") ==
           std::optional<std::string>("guest");
}

}  // namespace

// ---------------------------------------------------------------- channels

bool CorvaneCoinrailAccountRechargeViewController::isLandscape() {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailStatusBarIsLandscape();
}

void CorvaneCoinrailAccountRechargeViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                      long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    rechargeType = CorvaneCoinrail_text(routeParams, "rechargeType");
}

void CorvaneCoinrailAccountRechargeViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    tracer = CorvaneCoinrailTracer::sharedInstance();
    setupCellInfo();
    std::weak_ptr<CorvaneCoinrailAccountRechargeViewController> weak =
        self<CorvaneCoinrailAccountRechargeViewController>();
    CorvaneCoinrailRenderPaymentBar(self<CorvaneCoinrailBaseViewController>(), "帐号充值",
                                    bindWeak(weak, &CorvaneCoinrailAccountRechargeViewController::cancelAndDismiss));
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = root->bounds().size.width;
    scrollView = std::make_shared<UIScrollView>(root->bounds());
    scrollView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(scrollView);
    userNameLabel = rechargeLabel(CGRectMake(15, 15, w - 30, 20), 15);
    accountBalanceLabel = rechargeLabel(CGRectMake(15, 40, w - 30, 20), 17);
    lineView1 = std::make_shared<UIView>(CGRectMake(15, 70, w - 30, 1));
    lineView1->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
    channelTipsLabel = rechargeLabel(CGRectMake(15, 80, w - 30, 20), 15);
    channelTipsLabel->setText(std::string("选择充值方式"));
    channelView = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(15, 110, w - 30, 0));
    for (const auto& v : std::vector<std::shared_ptr<UIView>>{userNameLabel, accountBalanceLabel, lineView1,
                                                              channelTipsLabel, channelView})
        scrollView->addSubview(v);
}

void CorvaneCoinrailAccountRechargeViewController::setupCellInfo() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    CorvaneCoinrailDepositStates states;
    states.pursletDeposit = config->configStatusForDepositsItem("purslet");
    states.ecardDeposit = config->configStatusForDepositsItem("ecard");
    states.alipayDeposit = config->configStatusForDepositsItem("alipay");
    states.pursletPayment = config->configStatusForPaymentItem("purslet");
    states.alipayPayment = config->configStatusForPaymentItem("alipay");
    states.pursletHot = CorvaneCoinrail_bool(CorvaneCoinrail_member(config->deposits, "purslet"), "hot");
    states.alipayHot = CorvaneCoinrail_bool(CorvaneCoinrail_member(config->deposits, "alipay"), "hot");
    cellInfo = CorvaneCoinrailRechargeChannelRecords(states);
}

void CorvaneCoinrailAccountRechargeViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    setupViews();
    if (!tracer) return;
    tracer->resetPath();
    tracer->logLoginMvnxPageWithPath("zhcz");
}

void CorvaneCoinrailAccountRechargeViewController::setupViews() {
    ZUN_ASSERT_MAIN_THREAD();
    const Json info = CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo();
    std::string account = CorvaneCoinrail_text(info, "username").value_or("");
    if (CorvaneCoinrail_text(info, "userType") == std::optional<std::string>("mobile"))
        account = CorvaneCoinrail_passmerePrefixName(account);
    userNameLabel->setText(account);
    if (CorvaneCoinrailDeviceIsPad()) {
        userNameLabel->setFont(UIFont::systemFontOfSize(30));
        channelTipsLabel->setFont(UIFont::systemFontOfSize(30));
    }
    const CGRect frame = scrollView->frame();
    scrollView->setContentSize(CGSizeMake(frame.size.width, channelView->frame().size.height + 30));
    scrollView->setScrollEnabled(!isLandscape() && channelView->frame().size.height + 30 >= frame.size.height);
    accountBalanceLabel->setText(std::string("正在获取可用点数..."));
    accountBalanceLabel->setTextColor(UIColor::grayColor());
    accountBalanceLabel->setFont(UIFont::systemFontOfSize(CorvaneCoinrailPadOr(17, 30)));
    const auto me = self<CorvaneCoinrailAccountRechargeViewController>();
    CorvaneCoinrailPayModel::sharedModel()->getUserEcardBalance(
        "0.0",
        [me](long long balance, bool) {
            me->accountBalanceLabel->setText("帐号余额：" + std::to_string(balance) + "点  (1元＝10点)");
            me->accountBalanceLabel->setTextColor(UIColor::blackColor());
        },
        [](const std::string& message) { CorvaneCoinrailLog::debug("获取点数余额失败: " + message); });
}

void CorvaneCoinrailAccountRechargeViewController::viewDidLayoutSubviews() {
    CorvaneCoinrailBaseViewController::viewDidLayoutSubviews();
    if (!channelView) return;
    if (isLandscape())
        setupLandscapeChannelViews();
    else
        setupChannelViews();
}

void CorvaneCoinrailAccountRechargeViewController::setupChannelViews() {
    ZUN_ASSERT_MAIN_THREAD();
    // A copy: each removal changes the list.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(channelView->subviews()))
        subview->removeFromSuperview();
    channelCells_.clear();
    const std::uint64_t rows = (cellInfo.size() + 1) / 2;
    CGRect frame = channelView->frame();
    frame.size.height = static_cast<CGFloat>(rows) * (frame.size.width / 2 * 0.45);
    channelView->setFrame(frame);
    channelView->borderColor = UIColor::colorWithWhite(0.8, 1);
    channelView->borderWidth = CorvaneCoinrailTheme::hairline();
    channelView->drawGridCellWithRowNum(rows, 2, 2);
    for (size_t i = 0; i < cellInfo.size(); ++i) {
        const auto cell = channelView->viewAtRow(static_cast<long>(i / 2), static_cast<long>(i % 2));
        if (!cell) continue;
        renderGridCell(cell, i);
        channelCells_.push_back(cell);
    }
}

void CorvaneCoinrailAccountRechargeViewController::renderGridCell(const std::shared_ptr<UIView>& cell, size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& row = cellInfo[index];
    const CGFloat w = cell->bounds().size.width, h = cell->bounds().size.height;
    const CGFloat side = w / 3.5;
    auto icon =
        std::make_shared<UIImageView>(CorvaneCoinrailTheme::image(CorvaneCoinrail_text(row, "image").value_or("")));
    icon->setFrame(CGRectMake(15 * w / 187 + w / 7 - side / 2, h / 2 - side / 2, side, side));
    cell->addSubview(icon);
    auto title = rechargeLabel(CGRectMake(icon->frame().origin.x + side + 15, 0, w, h), CorvaneCoinrailPadOr(15, 28));
    title->setText(CorvaneCoinrail_text(row, "title").value_or(""));
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(title, "L");
    cell->addSubview(title);
    if (CorvaneCoinrail_integer(row, "hot") == 1) {
        const auto font = UIFont::systemFontOfSize(CorvaneCoinrailPadOr(11, 18));
        const CGFloat textWidth = CorvaneCoinrailTextWidth("推荐", font);
        const CGFloat badgeWidth = textWidth + 5 * w / 187, badgeHeight = font->lineHeight() + 5 * h / 84;
        auto badge = rechargeLabel(CGRectMake(w - badgeWidth, 0, badgeWidth, badgeHeight), 11);
        badge->setFont(font);
        badge->setText(std::string("推荐"));
        badge->setTextColor(UIColor::whiteColor());
        badge->setTextAlignment(NSTextAlignmentCenter);
        badge->setBackgroundColor(UIColor::colorWithRed(0.973, 0.565, 0, 1));
        cell->addSubview(badge);
    }
    cell->setTag(static_cast<long>(index));
    if (CorvaneCoinrail_integer(row, "enabled") == 1) {
        cell->setAlpha(0.5);
        cell->setUserInteractionEnabled(false);
        return;
    }
    CorvaneCoinrailAddTap<CorvaneCoinrailAccountRechargeViewController>(
        cell, self<CorvaneCoinrailAccountRechargeViewController>(),
        [](CorvaneCoinrailAccountRechargeViewController& screen, const std::shared_ptr<UIView>& tapped) {
            if (tapped) screen.tapCell(tapped->tag());
        });
}

void CorvaneCoinrailAccountRechargeViewController::setupLandscapeChannelViews() {
    ZUN_ASSERT_MAIN_THREAD();
    // A copy: each removal changes the list.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(channelView->subviews()))
        subview->removeFromSuperview();
    channelCells_.clear();
    const CGFloat w = channelView->frame().size.width;
    if (channelView->frame().size.height <= 0) {
        CGRect frame = channelView->frame();
        frame.size.height = CorvaneCoinrailPadOr(62, 100) + 28 + 20;
        channelView->setFrame(frame);
    }
    for (size_t i = 0; i < cellInfo.size() && i < 4; ++i) {
        auto cell = std::make_shared<UIView>(
            CGRectMake(static_cast<CGFloat>(i) * w / 4, 10, w / 4, channelView->frame().size.height));
        channelView->addSubview(cell);
        renderPaymentMethodCell(cell, i);
        cell->setTag(static_cast<long>(i));
        CorvaneCoinrailAddTap<CorvaneCoinrailAccountRechargeViewController>(
            cell, self<CorvaneCoinrailAccountRechargeViewController>(),
            [](CorvaneCoinrailAccountRechargeViewController& screen, const std::shared_ptr<UIView>& tapped) {
                if (tapped) screen.tapCell(tapped->tag());
            });
        channelCells_.push_back(cell);
    }
}

void CorvaneCoinrailAccountRechargeViewController::renderPaymentMethodCell(const std::shared_ptr<UIView>& cell,
                                                                           size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& row = cellInfo[index];
    const CGFloat w = cell->bounds().size.width;
    const CGFloat side = CorvaneCoinrailPadOr(62, 100);
    auto icon =
        std::make_shared<UIImageView>(CorvaneCoinrailTheme::image(CorvaneCoinrail_text(row, "image").value_or("")));
    icon->setFrame(CGRectMake((w - side) / 2, 0, side, side));
    cell->addSubview(icon);
    if (CorvaneCoinrail_integer(row, "hot") == 1) {
        const bool pad = CorvaneCoinrailDeviceIsPad();
        auto badge =
            std::make_shared<UIImageView>(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/payment_top.png"));
        badge->setFrame(pad ? CGRectMake(w / 2 + 7, -10, 70, 35) : CGRectMake(w / 2 + 5, -5, 40, 20));
        auto text = rechargeLabel(CGRectMake(pad ? 23 : 13, 0, badge->frame().size.width, badge->frame().size.height),
                                  pad ? 14 : 8);
        text->setText(std::string("推荐"));
        text->setTextColor(UIColor::whiteColor());
        badge->addSubview(text);
        cell->addSubview(badge);
    }
    auto title = rechargeLabel(CGRectMake(0, CorvaneCoinrailPadOr(62, 120), w, 28), CorvaneCoinrailPadOr(15, 30));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setText(CorvaneCoinrail_text(row, "title").value_or(""));
    cell->addSubview(title);
}

void CorvaneCoinrailAccountRechargeViewController::tapCell(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || static_cast<size_t>(index) >= cellInfo.size()) return;
    handlePayActionForType(CorvaneCoinrail_text(cellInfo[static_cast<size_t>(index)], "type").value_or(""));
}

void CorvaneCoinrailAccountRechargeViewController::handlePayActionForType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    if (type != "purslet" && type != "alipay") return;
    const std::string event = type == "purslet" ? "cz_ltb" : "cz_zfb";
    if (tracer) {
        tracer->logMvnxMonitorWithPath(event, "zhcz", 1);
        tracer->addPath(event);
    }
    const bool landscape = UIDeviceOrientationIsLandscape(UIDevice::currentDevice()->orientation());
    CorvaneCoinrailPushScreen(self<CorvaneCoinrailBaseViewController>(), "CorvaneCoinrailRechargeAmountViewController",
                              landscape ? "CorvaneCoinrailRechargeAmount-landscape" : "CorvaneCoinrailRechargeAmount",
                              Json{{"paymethod", type}, {"rechargeType", rechargeType.value_or("")}});
}

void CorvaneCoinrailAccountRechargeViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ------------------------------------------------------------------ amounts

std::string CorvaneCoinrailRechargeAmountViewController::priceOfAmount(unsigned long long points) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", static_cast<double>(points) / 10);
    return text;
}

void CorvaneCoinrailRechargeAmountViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                     long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    landscapeLayout_ = nib.size() >= 10 && nib.compare(nib.size() - 10, 10, "-landscape") == 0;
    paymethod = CorvaneCoinrail_text(routeParams, "paymethod").value_or("");
    rechargeType = CorvaneCoinrail_text(routeParams, "rechargeType").value_or("");
}

void CorvaneCoinrailRechargeAmountViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    selectedAmount = 0;
    tracer = CorvaneCoinrailTracer::sharedInstance();
    pageName = "czds";
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = root->bounds().size.width;
    tipsRTLabel = std::make_shared<CorvaneCoinrailRichTextLabel>(CGRectMake(15, 15, w - 30, 30));
    amountWrapperView = std::make_shared<UIView>(CGRectMake(15, 50, w - 30, landscapeLayout_ ? 140 : 280));
    const CGFloat below = amountWrapperView->frame().origin.y + amountWrapperView->frame().size.height;
    amountRTLabel = std::make_shared<CorvaneCoinrailRichTextLabel>(CGRectMake(15, below + 10, w - 30, 30));
    rechargeButton = UIButton::buttonWithType(UIButtonTypeCustom);
    rechargeButton->setFrame(CGRectMake(15, below + 55, w - 30, 44));
    rechargeButton->setTitle(std::string("立即充值"), UIControlStateNormal);
    rechargeButton->setBackgroundColor(rechargeGreen());
    std::weak_ptr<CorvaneCoinrailRechargeAmountViewController> weak =
        self<CorvaneCoinrailRechargeAmountViewController>();
    rechargeButton->addTarget(self<NSObject>(),
                              bindWeak(weak, &CorvaneCoinrailRechargeAmountViewController::rechargeButtonPressed),
                              UIControlEventTouchUpInside, "rechargeButtonPressed:");
    for (const auto& v :
         std::vector<std::shared_ptr<UIView>>{tipsRTLabel, amountWrapperView, amountRTLabel, rechargeButton})
        root->addSubview(v);
}

void CorvaneCoinrailRechargeAmountViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    setupViews();
    if (tracer) tracer->logLoginMvnxPageWithPath("czds");
}

void CorvaneCoinrailRechargeAmountViewController::setupViews() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailRechargeAmountViewController> weak =
        self<CorvaneCoinrailRechargeAmountViewController>();
    CorvaneCoinrailRenderPaymentBar(self<CorvaneCoinrailBaseViewController>(), "帐号充值",
                                    bindWeak(weak, &CorvaneCoinrailRechargeAmountViewController::cancelAndDismiss));
    setupAmountViews();
    setupTipsView();
    updateSeletedAmount();
    if (CorvaneCoinrailDeviceIsPad()) rechargeButton->titleLabel()->setFont(UIFont::systemFontOfSize(25));
}

void CorvaneCoinrailRechargeAmountViewController::setupAmountViews() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!amountCells_.empty()) return;  // made once for the screen
    const CGSize wrapper = amountWrapperView->bounds().size;
    const bool landscape = UIDeviceOrientationIsLandscape(UIDevice::currentDevice()->orientation());
    const size_t columns = landscape ? 4 : 2;
    const CGFloat cellWidth = (wrapper.width - 20) / (landscape ? 4.558 : 2.186);
    const CGFloat cellHeight = (wrapper.height - 10) / (landscape ? 2.552 : 5.656);
    const auto me = self<CorvaneCoinrailRechargeAmountViewController>();
    for (size_t i = 0; i < std::size(kAmounts); ++i) {
        auto cell = std::make_shared<UILabel>(CGRectMake(10 + 1.186 * cellWidth * static_cast<CGFloat>(i % columns),
                                                         5 + 1.552 * cellHeight * static_cast<CGFloat>(i / columns),
                                                         cellWidth, cellHeight));
        cell->setText(std::to_string(kAmounts[i]) + "点");
        cell->setTextAlignment(NSTextAlignmentCenter);
        cell->setTextColor(UIColor::grayColor());
        cell->layer()->setBorderColor(UIColor::grayColor()->CGColor());
        cell->layer()->setBorderWidth(1);
        if (CorvaneCoinrailDeviceIsPad()) cell->setFont(UIFont::systemFontOfSize(25));
        cell->setTag(static_cast<long>(i));
        CorvaneCoinrailAddTap<CorvaneCoinrailRechargeAmountViewController>(
            cell, me, [](CorvaneCoinrailRechargeAmountViewController& screen, const std::shared_ptr<UIView>& tapped) {
                if (tapped) screen.amountLabelTapped(tapped->tag());
            });
        amountWrapperView->addSubview(cell);
        amountCells_.push_back(cell);
        amountViewInfo.push_back(Json{{"clicked", false}, {"value", kAmounts[i]}, {"log", true}});
    }
}

void CorvaneCoinrailRechargeAmountViewController::setupTipsView() {
    ZUN_ASSERT_MAIN_THREAD();
    tipsRTLabel->setMarkup(CorvaneCoinrailDeviceIsPad()
                               ? "<font size=30>选择充值点数</font>  <font size=25>(1元＝10点)</font>"
                               : "<font size=17>选择充值点数</font>  <font size=14>(1元＝10点)</font>");
}

void CorvaneCoinrailRechargeAmountViewController::updateSeletedAmount() {
    ZUN_ASSERT_MAIN_THREAD();
    const int size = CorvaneCoinrailDeviceIsPad() ? 30 : 17;
    char price[64];
    std::snprintf(price, sizeof price, "%0.2f", static_cast<double>(selectedAmount) / 10);
    amountRTLabel->setMarkup("<font size=" + std::to_string(size) + ">充值金额   </font><font size=" +
                             std::to_string(size) + " color='#24AF60'>" + price + "元</font>");
}

void CorvaneCoinrailRechargeAmountViewController::amountLabelTapped(long tag) {
    ZUN_ASSERT_MAIN_THREAD();
    for (size_t i = 0; i < amountViewInfo.size(); ++i) {
        Json& entry = amountViewInfo[i];
        if (static_cast<long>(i) == tag) {
            if (entry["clicked"].get<bool>()) continue;
            entry["clicked"] = true;
            selectedAmount = JsonNumber::count(entry["value"]);
            if (entry["log"].get<bool>()) {
                if (tracer) tracer->logRechargeAmountClicked(std::to_string(selectedAmount));
                entry["log"] = false;
            }
        } else {
            entry["clicked"] = false;
        }
    }
    for (size_t i = 0; i < amountCells_.size(); ++i) {
        const auto& cell = amountCells_[i];
        if (amountViewInfo[i]["clicked"].get<bool>()) {
            cell->setBackgroundColor(rechargeGreen());
            cell->layer()->setBorderColor(rechargeGreen()->CGColor());
            cell->setTextColor(UIColor::whiteColor());
        } else {
            cell->setBackgroundColor(UIColor::clearColor());
            cell->layer()->setBorderColor(UIColor::grayColor()->CGColor());
            cell->setTextColor(UIColor::grayColor());
        }
    }
    updateSeletedAmount();
}

void CorvaneCoinrailRechargeAmountViewController::rechargeButtonPressed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (selectedAmount == 0) {
        if (tracer) tracer->logMvnxMonitor("cz_cz", pageName, 0);
        showAlertViewWithMessage("请选择充值的点数!");
        return;
    }
    if (tracer) {
        tracer->logMvnxMonitorWithPath("cz_cz", pageName, 1);
        tracer->addPath("cz_cz");
    }
    const auto me = self<CorvaneCoinrailRechargeAmountViewController>();
    CorvaneCoinrailPayModel::sharedModel()->accountRechargeWithPrice(
        priceOfAmount(selectedAmount),
        [me](const Json& order) {
            if (me->paymethod == "purslet")
                me->rechargeWithPurslet(order);
            else if (me->paymethod == "alipay")
                me->rechargeWithAlipay(order);
        },
        [](const std::string& message) { CorvaneCoinrailLog::debug("recharge error: " + message); });
}

void CorvaneCoinrailRechargeAmountViewController::rechargeWithPurslet(const Json& order) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!order.is_object()) return;
    const auto url = CorvaneCoinrailPayModel::sharedModel()->composePayURLStringFor(
        "purslet", CorvaneCoinrail_text(order, "id").value_or(""));
    if (!url) return;
    gotoRechargeWebViewControllerWithURLString(*url, "澜庭宝支付", "recharge", order, rechargeType);
}

void CorvaneCoinrailRechargeAmountViewController::openResultPage(const Json& order) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto url =
        CorvaneCoinrailPayModel::sharedModel()->composePayResultURLString(CorvaneCoinrail_text(order, "id"));
    gotoRechargeWebViewControllerWithURLString(url.value_or(""), "订单支付结果", "rechargeresult", order, rechargeType);
}

void CorvaneCoinrailRechargeAmountViewController::rechargeWithAlipay(const Json& order) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!order.is_object()) return;
    const auto me = self<CorvaneCoinrailRechargeAmountViewController>();
    CorvaneCoinrailPayModel::sharedModel()->prepareForAlipay(
        CorvaneCoinrail_text(order, "id").value_or(""),
        [me, order](const Json& reply) {
            const Json alipayOrder = CorvaneCoinrail_member(reply, "order");
            CorvaneCoinrailPaymentDebug("order is ",
                                        CorvaneCoinrailUtils::queryStringFromDict(alipayOrder).value_or(""));
            auto handOff = [me, order, params = CorvaneCoinrail_member(alipayOrder, "alipay_params")] {
                CorvaneCoinrailPayModel::sharedModel()->payWithAlipay(
                    params, "平台币", [me, order](const std::string& result) {
                        CorvaneCoinrailLog::debug(std::string("alipay result string is ") +
                                                  (result.empty() ? "(none)" : "(received)"));
                        const auto host = me->delegate();
                        if (CorvaneCoinrailPayModel::checkAlipayResult(result)) {
                            if (host) host->orderDidPay(0);
                            CorvaneCoinrailConfig::sharedInstance()->markGuestUserDidPay(rechargeUserIsGuest());
                        } else if (host) {
                            host->orderDidPay(1);
                        }
                        me->openResultPage(order);
                    });
            };
            if (!CorvaneCoinrailDeviceIsPad()) {
                handOff();
                return;
            }
            CorvaneCoinrailDismissSDKDialog(me, true, [me, handOff] {
                if (const auto host = me->delegate()) host->userDialogDidFinish();
                handOff();
            });
        },
        [me, order](const std::string& message) {
            CorvaneCoinrailLog::debug("prepare for alipay error:" + message);
            // The deposit's result page tells the player where the order stands.
            me->openResultPage(order);
        });
}

void CorvaneCoinrailRechargeAmountViewController::gotoRechargeWebViewControllerWithURLString(
    const std::string& url, const std::string& title, const std::string& urlType, const Json& orderInfo,
    const std::string& rechargeTypeOfPage) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailPushScreen(self<CorvaneCoinrailBaseViewController>(), "CorvaneCoinrailPayWebViewController",
                              "CorvaneCoinrailLoginWebViewController",
                              Json{{"url", url},
                                   {"title", title},
                                   {"urlType", urlType},
                                   {"orderInfo", orderInfo},
                                   {"rechargeType", rechargeTypeOfPage}});
}

void CorvaneCoinrailRechargeAmountViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
