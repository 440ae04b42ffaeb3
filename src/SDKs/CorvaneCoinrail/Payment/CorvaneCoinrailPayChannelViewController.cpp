#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayChannelViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayModel.h"
#include "SDKs/CorvaneCoinrail/PayModel/CorvaneCoinrailPayRecords.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPayChannelView.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentLog.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentViews.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

namespace {

constexpr CGFloat kPayChannelSelectorHeight = 44;

std::shared_ptr<UILabel> payChannelLabel(CGRect frame, CGFloat size) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(UIColor::blackColor());
    return label;
}

std::shared_ptr<UIColor> payChannelGreen() {
    return UIColor::colorWithRed(0.141, 0.686, 0.376, 1);
}

void payChannelSetFontSize(const std::shared_ptr<UILabel>& label, CGFloat size) {
    if (label) label->setFont(UIFont::systemFontOfSize(size));
}

// Moves a view by dy and keeps the rest of its frame.
void payChannelMoveY(const std::shared_ptr<UIView>& view, CGFloat dy) {
    CGRect frame = view->frame();
    frame.origin.y += dy;
    view->setFrame(frame);
}

void payChannelSetHeight(const std::shared_ptr<UIView>& view, CGFloat height) {
    CGRect frame = view->frame();
    frame.size.height = height;
    view->setFrame(frame);
}

void payChannelSetY(const std::shared_ptr<UIView>& view, CGFloat y) {
    CGRect frame = view->frame();
    frame.origin.y = y;
    view->setFrame(frame);
}

}  // namespace

bool CorvaneCoinrailPayChannelViewController::isLandscape() {
    ZUN_ASSERT_MAIN_THREAD();
    return CorvaneCoinrailStatusBarIsLandscape();
}

void CorvaneCoinrailPayChannelViewController::configureFromRoute(const std::string& nib, const Json& routeParams,
                                                                 long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    landscapeNib_ = nib.size() >= 10 && nib.compare(nib.size() - 10, 10, "-landscape") == 0;
    const auto text = [&](const char* key) { return CorvaneCoinrail_text(routeParams, key).value_or(""); };
    orderId = text("orderId");
    goodsPrice = text("goodsPrice");
    discountPrice = text("discountPrice");
    discountReason = text("discountReason");
    goodsName = text("goodsName");
    gameName = text("gameName");
    payMethods = CorvaneCoinrail_member(routeParams, "payMethods");
}

void CorvaneCoinrailPayChannelViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    setupNavBar();
    buildViews();
    cellInfo = CorvaneCoinrailPayChannelRecords(payMethods);
    tracer = CorvaneCoinrailTracer::sharedInstance();
    statsPageName = "zf_index_cz";
}

void CorvaneCoinrailPayChannelViewController::setupNavBar() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailPayChannelViewController> weak = self<CorvaneCoinrailPayChannelViewController>();
    CorvaneCoinrailRenderPaymentBar(self<CorvaneCoinrailBaseViewController>(), "支付",
                                    bindWeak(weak, &CorvaneCoinrailPayChannelViewController::cancelAndDismiss));
}

void CorvaneCoinrailPayChannelViewController::buildViews() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto me = self<CorvaneCoinrailPayChannelViewController>();
    const auto root = view();
    root->setBackgroundColor(UIColor::whiteColor());
    const CGFloat w = root->bounds().size.width;
    scrollView = std::make_shared<UIScrollView>(root->bounds());
    scrollView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(scrollView);

    // The order.
    goodLabel = payChannelLabel(CGRectMake(15, 15, w - 30, 20), 15);
    priceLabel = payChannelLabel(CGRectMake(15, 40, 100, 24), 18);
    priceLabel->setTextColor(UIColor::colorWithRed(1, 0.082, 0.145, 1));
    originalPriceLabel = payChannelLabel(CGRectMake(115, 44, 100, 18), 12);
    originalPriceLabel->setTextColor(UIColor::grayColor());
    strikeLine = std::make_shared<UIView>();
    originalPriceLabel->addSubview(strikeLine);
    discountWrapper = std::make_shared<UIView>(CGRectMake(w - 15 - 160, 40, 160, 24));
    discountImageView =
        std::make_shared<UIImageView>(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/payment_discount.png"));
    discountImageView->setFrame(CGRectMake(0, 4, 16, 16));
    discountReasonLabel = payChannelLabel(CGRectMake(20, 0, 140, 24), 12);
    discountReasonLabel->setTextColor(UIColor::grayColor());
    discountWrapper->addSubview(discountImageView);
    discountWrapper->addSubview(discountReasonLabel);
    lineView = std::make_shared<UIView>(CGRectMake(15, 72, w - 30, 1));
    for (const auto& v :
         std::vector<std::shared_ptr<UIView>>{goodLabel, priceLabel, originalPriceLabel, discountWrapper, lineView})
        scrollView->addSubview(v);

    // The paying account.
    userLabel = payChannelLabel(CGRectMake(15, 85, w - 30, 20), 15);
    getBalanceLabel = payChannelLabel(CGRectMake(15, 110, 80, 20), 15);
    availableBalance = payChannelLabel(CGRectMake(95, 110, 80, 20), 15);
    exchangeRateLabel = payChannelLabel(CGRectMake(175, 110, 100, 20), 13);
    exchangeRateLabel->setTextColor(UIColor::grayColor());
    exchangeRateLabel->setText(std::string("(1元＝10点)"));
    rechargeLabel = payChannelLabel(CGRectMake(w - 15 - 60, 108, 60, 24), 13);
    rechargeLabel->setTextAlignment(NSTextAlignmentCenter);
    CorvaneCoinrailAddTap<CorvaneCoinrailPayChannelViewController>(
        rechargeLabel, me, [](CorvaneCoinrailPayChannelViewController& screen, const std::shared_ptr<UIView>&) {
            if (screen.rechargeReacts_) screen.rechargeButtonClick();
        });
    for (const auto& v : std::vector<std::shared_ptr<UIView>>{userLabel, getBalanceLabel, availableBalance,
                                                              exchangeRateLabel, rechargeLabel})
        scrollView->addSubview(v);

    // The channels: the selector row, the grid under it, the tips.
    const CGFloat inner = w - 30;
    channelViewWrapper = std::make_shared<UIView>(CGRectMake(15, 140, inner, 200));
    channelViewWrapper->setClipsToBounds(true);
    channelViewSelectorWrapper = std::make_shared<UIView>(CGRectMake(0, 0, inner, kPayChannelSelectorHeight));
    channelViewSelectorTipsLabel = payChannelLabel(CGRectMake(10, 12, inner - 60, 20), 15);
    channelViewSelectorTipsLabel->setText(std::string("其他支付方式"));
    channelViewExpandButton = UIButton::buttonWithType(UIButtonTypeCustom);
    channelViewExpandButton->setFrame(CGRectMake(inner - 44, 0, 44, 44));
    channelViewExpandButton->setImage(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/arrow-down.png"),
                                      UIControlStateNormal);
    channelViewSelectorWrapper->addSubview(channelViewSelectorTipsLabel);
    channelViewSelectorWrapper->addSubview(channelViewExpandButton);
    const auto expand = [](CorvaneCoinrailPayChannelViewController& screen, const std::shared_ptr<UIView>&) {
        if (screen.selectorReacts_) screen.expandChannelViewWithLog();
    };
    CorvaneCoinrailAddTap<CorvaneCoinrailPayChannelViewController>(channelViewSelectorWrapper, me, expand);
    std::weak_ptr<CorvaneCoinrailPayChannelViewController> weak = me;
    channelViewExpandButton->addTarget(
        me,
        [weak](const std::shared_ptr<UIControl>&) {
            const auto strong = weak.lock();
            if (strong && strong->selectorReacts_) strong->expandChannelViewWithLog();
        },
        UIControlEventTouchUpInside, "expandChannelViewWithLog");
    channelView = std::make_shared<CorvaneCoinrailGridView>(CGRectMake(0, kPayChannelSelectorHeight, inner, 0));
    tipsWrapper = std::make_shared<UIView>(CGRectMake(0, kPayChannelSelectorHeight + 10, inner, 44));
    channelViewPromtLabel = payChannelLabel(CGRectMake(10, 0, inner - 20, 20), 13);
    channelViewPromtLabel->setText(std::string("可用点数不足"));
    channelViewPromtMessageLabel = payChannelLabel(CGRectMake(10, 22, inner - 20, 20), 13);
    channelViewPromtMessageLabel->setTextColor(UIColor::grayColor());
    channelViewPromtMessageLabel->setText(std::string("请充值或选择其他支付方式"));
    tipsWrapper->addSubview(channelViewPromtLabel);
    tipsWrapper->addSubview(channelViewPromtMessageLabel);
    channelViewWrapper->addSubview(channelViewSelectorWrapper);
    channelViewWrapper->addSubview(channelView);
    channelViewWrapper->addSubview(tipsWrapper);
    scrollView->addSubview(channelViewWrapper);

    payButton = UIButton::buttonWithType(UIButtonTypeCustom);
    payButton->setFrame(CGRectMake(15, 360, inner, 44));
    payButton->setTitle(std::string("确认支付"), UIControlStateNormal);
    payButton->setBackgroundColor(payChannelGreen());
    payButton->addTarget(me, bindWeak(weak, &CorvaneCoinrailPayChannelViewController::payButtonClick),
                         UIControlEventTouchUpInside, "payButtonClick:");
    scrollView->addSubview(payButton);

    if (!landscapeNib_) return;
    selectChannelButton = UIButton::buttonWithType(UIButtonTypeCustom);
    selectChannelButton->setFrame(CGRectMake(w - 15 - 120, 140, 120, 44));
    selectChannelButton->setTitle(std::string("其他支付方式"), UIControlStateNormal);
    selectChannelButton->setTitleColor(payChannelGreen(), UIControlStateNormal);
    selectChannelButton->addTarget(me,
                                   bindWeak(weak, &CorvaneCoinrailPayChannelViewController::otherChannelButtonClick),
                                   UIControlEventTouchUpInside, "otherChannelButtonClick:");
    scrollView->addSubview(selectChannelButton);
    paymentWrapper = std::make_shared<UIView>(CGRectMake(15, 140, inner, 120));
    paymentTips = payChannelLabel(CGRectMake(0, 0, inner, 20), 15);
    paymentTips->setText(std::string("请选择支付方式"));
    paymentContainer = std::make_shared<UIView>(CGRectMake(0, 20, inner, 100));
    paymentWrapper->addSubview(paymentTips);
    paymentWrapper->addSubview(paymentContainer);
    scrollView->addSubview(paymentWrapper);
}

bool CorvaneCoinrailPayChannelViewController::userPaysWithPoints() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto type =
        CorvaneCoinrail_text(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(), "userType");
    return type == std::optional<std::string>("corvane") || type == std::optional<std::string>("mobile");
}

CGFloat CorvaneCoinrailPayChannelViewController::gridHeight() const {
    ZUN_ASSERT_MAIN_THREAD();
    return channelView ? channelView->frame().size.height : 0;
}

void CorvaneCoinrailPayChannelViewController::recordPage(const std::string& page) {
    ZUN_ASSERT_MAIN_THREAD();
    statsPageName = page;
    if (!tracer) return;
    tracer->resetPath();
    tracer->logLoginMvnxPageWithPath(statsPageName);
}

void CorvaneCoinrailPayChannelViewController::recordChoice(const std::string& event, long state) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!tracer) return;
    tracer->logMvnxMonitorWithPath(event, statsPageName, state);
    if (event != "zf_cz") tracer->addPath(event);
}

void CorvaneCoinrailPayChannelViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    const bool landscape = isLandscape();
    renderLabels();

    // The account; everything the balance decides starts hidden.
    const Json info = CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo();
    std::string account = CorvaneCoinrail_text(info, "username").value_or("");
    if (CorvaneCoinrail_text(info, "userType") == std::optional<std::string>("mobile"))
        account = CorvaneCoinrail_passmerePrefixName(account);
    userLabel->setText(account);
    userLabel->setTextColor(UIColor::blackColor());
    userLabel->setHidden(false);
    getBalanceLabel->setText(std::string());
    availableBalance->setText(std::string());
    exchangeRateLabel->setHidden(true);
    tipsWrapper->setHidden(true);
    rechargeLabel->setHidden(true);
    if (selectChannelButton) selectChannelButton->setHidden(true);
    if (paymentWrapper) paymentWrapper->setHidden(true);
    channelViewExpandButton->setTransform(CGAffineTransformIdentity);
    rechargeLabel->setTextColor(UIColor::colorWithRed(1, 0.082, 0.145, 1));

    renderGrid();

    // The channel block.
    payMethodClicked = false;
    selectorReacts_ = true;
    channelViewPromtLabel->setTextColor(UIColor::colorWithRed(0, 0.702, 0.396, 1));
    const CGFloat line = CorvaneCoinrailTheme::hairline();
    payChannelSetY(tipsWrapper, kPayChannelSelectorHeight + gridHeight() + 10);
    CGRect wrapper = channelViewWrapper->frame();
    wrapper.size.width = channelView->frame().size.width + line;
    wrapper.size.height = tipsWrapper->frame().origin.y + tipsWrapper->frame().size.height + 2 * line;
    channelViewWrapper->setFrame(wrapper);
    CorvaneCoinrailTheme::renderTextFieldWrapperView(channelViewWrapper);
    channelViewWrapper->setHidden(false);
    payButton->setHidden(false);

    const bool points = userPaysWithPoints();
    if (!points) {
        // Guests and third-party accounts pay through the channels only.
        getBalanceLabel->setHidden(true);
        availableBalance->setHidden(true);
        rechargeLabel->setHidden(true);
        channelViewSelectorWrapper->setHidden(true);
        channelViewExpandButton->setHidden(true);
        payButton->setHidden(true);
        payChannelSetY(channelViewWrapper, getBalanceLabel->frame().origin.y);
        payChannelSetY(channelView, 0);
        channelView->setHidden(false);
        gridOpen_ = true;
        payChannelSetHeight(channelViewWrapper, gridHeight() + 2 * line);
        userLabel->setText(std::string("请选择支付渠道"));
        userLabel->setTextColor(UIColor::grayColor());
        if (landscape) {
            userLabel->setHidden(true);
            channelViewWrapper->setHidden(true);
            if (paymentWrapper) {
                payChannelSetY(paymentWrapper, userLabel->frame().origin.y);
                paymentWrapper->setHidden(false);
                renderPaymentContainer();
            }
        }
        recordPage("zf_index_yk");
    }

    // Recharging, when deposits are on.
    rechargeReacts_ = CorvaneCoinrailConfig::sharedInstance()->configStatusForItem("deposit") == 0;
    if (rechargeReacts_) {
        rechargeLabel->setText(std::string("充  值"));
        rechargeLabel->setTextColor(payChannelGreen());
        rechargeLabel->layer()->setBorderWidth(1);
        rechargeLabel->layer()->setBorderColor(payChannelGreen()->CGColor());
    }

    if (!gridOpen_) payChannelSetHeight(channelViewWrapper, channelViewWrapper->frame().size.height - gridHeight());
    measureScrollContent();
    applyPadFonts();

    if (!points) return;
    if (landscape) channelViewWrapper->setHidden(true);
    exchangeRateLabel->setHidden(true);
    getBalanceLabel->setHidden(false);
    availableBalance->setHidden(false);
    getBalanceLabel->setText(std::string("正在获取可用点数..."));
    getBalanceLabel->setTextColor(UIColor::grayColor());
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(getBalanceLabel, "L");
    const auto me = self<CorvaneCoinrailPayChannelViewController>();
    CorvaneCoinrailPayModel::sharedModel()->getUserEcardBalance(
        "0", [me](long long balance, bool enabled) { me->balanceArrived(balance, enabled); },
        [me](const std::string&) {
            CorvaneCoinrailLog::debug("获取可用点数失败");
            me->recordPage("zf_index_wz");
        });
}

void CorvaneCoinrailPayChannelViewController::viewDidAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewDidAppear(animated);
    otherChannelButtonClicked = false;
}

void CorvaneCoinrailPayChannelViewController::renderLabels() {
    ZUN_ASSERT_MAIN_THREAD();
    goodLabel->setText(goodsName + " | " + gameName);
    priceLabel->setText(discountPrice + "元");
    if (isLandscape()) {
        CorvaneCoinrailTheme::resizeLabelWithTextWidth(goodLabel, "L");
        CGRect price = priceLabel->frame();
        price.origin.x = goodLabel->frame().origin.x + goodLabel->frame().size.width + 10;
        price.origin.y = goodLabel->frame().origin.y;
        priceLabel->setFrame(price);
    }
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(priceLabel, "L");
    if (discountPrice == goodsPrice) {
        originalPriceLabel->setHidden(true);
        discountWrapper->setHidden(true);
    } else {
        discountWrapper->setHidden(false);
        discountReasonLabel->setText(discountReason);
        CorvaneCoinrailTheme::resizeLabelWithTextWidth(discountReasonLabel, "R");
        const CGRect reason = discountReasonLabel->frame();
        CGRect image = discountImageView->frame();
        image.origin.x = reason.origin.x - image.size.width;
        discountImageView->setFrame(image);
        originalPriceLabel->setHidden(false);
        originalPriceLabel->setText("原价" + goodsPrice + "元");
        CorvaneCoinrailTheme::resizeLabelWithTextWidth(originalPriceLabel, "L");
        const CGRect label = originalPriceLabel->frame();
        strikeLine->setFrame(CGRectMake(0, label.size.height / 2, label.size.width - 5, 1));
        strikeLine->setBackgroundColor(UIColor::colorWithRed(0.5, 0.5, 0.5, 1));
    }
    CGRect original = originalPriceLabel->frame();
    original.origin.x = priceLabel->frame().origin.x + priceLabel->frame().size.width;
    originalPriceLabel->setFrame(original);
    lineView->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
}

void CorvaneCoinrailPayChannelViewController::renderGrid() {
    ZUN_ASSERT_MAIN_THREAD();
    // A copy: each removal changes the list.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(channelView->subviews()))
        subview->removeFromSuperview();
    gridCells_.clear();
    const bool landscape = isLandscape();
    const std::uint64_t columns = landscape ? 3 : 2;
    const std::uint64_t count = cellInfo.size();
    const std::uint64_t rows = (count + columns - 1) / columns;
    CGRect frame = channelView->frame();
    frame.origin.y = kPayChannelSelectorHeight;
    frame.size.height = static_cast<CGFloat>(rows) * (frame.size.width / static_cast<CGFloat>(columns) * 0.45);
    channelView->setFrame(frame);
    channelView->borderColor = UIColor::colorWithWhite(0.8, 1);
    channelView->borderWidth = CorvaneCoinrailTheme::hairline();
    channelView->drawGridCellWithRowNum(rows, columns, count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto cell = channelView->viewAtRow(static_cast<long>(i / columns), static_cast<long>(i % columns));
        if (!cell) continue;
        renderGridCell(cell, i);
        gridCells_.push_back(cell);
    }
    // Closed: above its place, hidden, the arrow shown.
    payChannelMoveY(channelView, -frame.size.height);
    channelView->setHidden(true);
    gridOpen_ = false;
    channelViewSelectorWrapper->setHidden(false);
    channelViewExpandButton->setHidden(false);
    const CGRect balance = availableBalance->frame();
    payChannelSetY(channelViewWrapper, balance.origin.y + balance.size.height + 10);
}

std::shared_ptr<UIView> CorvaneCoinrailPayChannelViewController::badgeFor(const Json& record, CGRect frame,
                                                                          CGFloat fontSize, CGFloat inset) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto text = CorvaneCoinrailPayChannelBadge(record, goodsPrice);
    if (!text) return nullptr;
    auto badge = std::make_shared<UIImageView>(CorvaneCoinrailTheme::image("CorvaneCoinrail.bundle/payment_top.png"));
    badge->setFrame(frame);
    auto label = std::make_shared<UILabel>(CGRectMake(inset, 0, frame.size.width - inset, frame.size.height));
    label->setText(*text);
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(UIFont::systemFontOfSize(fontSize));
    badge->addSubview(label);
    return badge;
}

void CorvaneCoinrailPayChannelViewController::renderGridCell(const std::shared_ptr<UIView>& cell, size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& record = cellInfo[index];
    const CGFloat w = cell->bounds().size.width, h = cell->bounds().size.height;
    const CGFloat inset = w * 15 / 187;
    auto icon =
        std::make_shared<UIImageView>(CorvaneCoinrailTheme::image(CorvaneCoinrail_text(record, "image").value_or("")));
    icon->setFrame(CGRectMake(inset, (h - h / 3.5) / 2, w / 3.5, h / 3.5));
    cell->addSubview(icon);
    auto title = std::make_shared<UILabel>(CGRectMake(inset + w / 3.5 + inset, 0, w, h));
    title->setFont(UIFont::systemFontOfSize(CorvaneCoinrailPadOr(15, 28)));
    title->setText(CorvaneCoinrail_text(record, "title").value_or(""));
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(title, "L");
    cell->addSubview(title);
    const CGSize badgeSize = CorvaneCoinrailDeviceIsPad() ? CGSizeMake(70, 35) : CGSizeMake(40, 20);
    if (auto badge = badgeFor(record, CGRectMake(w - badgeSize.width, 0, badgeSize.width, badgeSize.height),
                              CorvaneCoinrailPadOr(8, 14), CorvaneCoinrailPadOr(13, 23)))
        cell->addSubview(badge);
    cell->setTag(static_cast<long>(index));
    if (CorvaneCoinrail_integer(record, "enabled") == 1) {
        cell->setAlpha(0.5);
        cell->setUserInteractionEnabled(false);
        return;
    }
    CorvaneCoinrailAddTap<CorvaneCoinrailPayChannelViewController>(
        cell, self<CorvaneCoinrailPayChannelViewController>(),
        [](CorvaneCoinrailPayChannelViewController& screen, const std::shared_ptr<UIView>& tapped) {
            if (tapped) screen.tapCell(tapped->tag());
        });
}

std::shared_ptr<UIView> CorvaneCoinrailPayChannelViewController::makeChannelCell(CGRect frame, size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& record = cellInfo[index];
    auto cell = std::make_shared<UIView>(frame);
    const CGFloat w = frame.size.width;
    const CGFloat iconSide = CorvaneCoinrailPadOr(62, 100);
    auto icon =
        std::make_shared<UIImageView>(CorvaneCoinrailTheme::image(CorvaneCoinrail_text(record, "image").value_or("")));
    icon->setFrame(CGRectMake((w - iconSide) / 2, 0, iconSide, iconSide));
    cell->addSubview(icon);
    auto title = std::make_shared<UILabel>(CGRectMake(0, CorvaneCoinrailPadOr(62, 120), w, 28));
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setFont(UIFont::systemFontOfSize(CorvaneCoinrailPadOr(15, 30)));
    title->setText(CorvaneCoinrail_text(record, "title").value_or(""));
    cell->addSubview(title);
    const CGSize badgeSize = CorvaneCoinrailDeviceIsPad() ? CGSizeMake(70, 35) : CGSizeMake(40, 20);
    if (auto badge = badgeFor(record,
                              CGRectMake(w / 2 + CorvaneCoinrailPadOr(5, 7), -CorvaneCoinrailPadOr(5, 10),
                                         badgeSize.width, badgeSize.height),
                              CorvaneCoinrailPadOr(8, 14), CorvaneCoinrailPadOr(13, 23)))
        cell->addSubview(badge);
    cell->setTag(static_cast<long>(index));
    const std::string type = CorvaneCoinrail_text(record, "type").value_or("");
    CorvaneCoinrailAddTap<CorvaneCoinrailPayChannelViewController>(
        cell, self<CorvaneCoinrailPayChannelViewController>(),
        [type](CorvaneCoinrailPayChannelViewController& screen, const std::shared_ptr<UIView>&) {
            if (type == "purslet")
                screen.handlePayChannelPurslet();
            else if (type == "alipay")
                screen.handlePayChannelAlipay();
        });
    return cell;
}

void CorvaneCoinrailPayChannelViewController::renderPaymentContainer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!paymentContainer) return;
    // A copy: each removal changes the list.
    for (const auto& subview : std::vector<std::shared_ptr<UIView>>(paymentContainer->subviews()))
        subview->removeFromSuperview();
    rowCells_.clear();
    const CGSize size = paymentContainer->bounds().size;
    for (size_t i = 0; i < cellInfo.size() && i < 4; ++i) {
        auto cell =
            makeChannelCell(CGRectMake(static_cast<CGFloat>(i) * size.width / 4, 10, size.width / 4, size.height), i);
        paymentContainer->addSubview(cell);
        rowCells_.push_back(cell);
    }
}

void CorvaneCoinrailPayChannelViewController::applyPadFonts() {
    ZUN_ASSERT_MAIN_THREAD();
    rechargeLabel->setFont(UIFont::systemFontOfSize(13));
    if (!CorvaneCoinrailDeviceIsPad()) return;
    payChannelSetFontSize(goodLabel, 30);
    payChannelSetFontSize(priceLabel, 30);
    payChannelSetFontSize(originalPriceLabel, 22);
    payChannelSetFontSize(discountReasonLabel, 22);
    for (const auto& label : {userLabel, getBalanceLabel, availableBalance, exchangeRateLabel, rechargeLabel})
        payChannelSetFontSize(label, 25);
    payButton->titleLabel()->setFont(UIFont::systemFontOfSize(25));
    payChannelSetFontSize(channelViewSelectorTipsLabel, 22);
    payChannelSetFontSize(channelViewPromtLabel, 18);
    payChannelSetFontSize(channelViewPromtMessageLabel, 18);
    if (isLandscape()) {
        payChannelSetFontSize(paymentTips, 25);
        if (selectChannelButton) selectChannelButton->titleLabel()->setFont(UIFont::systemFontOfSize(20));
    }
}

void CorvaneCoinrailPayChannelViewController::measureScrollContent() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect wrapper = channelViewWrapper->frame();
    const bool portrait = !isLandscape();
    CGFloat content = wrapper.origin.y + wrapper.size.height + 20;
    if (portrait && !payButton->isHidden()) content += payButton->frame().size.height;
    const CGFloat own = scrollView->bounds().size.height;
    scrollView->setScrollEnabled(content > own);
    scrollView->setContentSize(CGSizeMake(scrollView->bounds().size.width, std::max(content, own)));
    if (portrait) payChannelSetY(payButton, content - 20 - payButton->frame().size.height);
}

void CorvaneCoinrailPayChannelViewController::openGridIfClosed() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gridOpen_) expandChannelView();
}

void CorvaneCoinrailPayChannelViewController::balanceArrived(long long balance, bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!enabled) {
        getBalanceLabel->setHidden(true);
        availableBalance->setHidden(true);
        exchangeRateLabel->setHidden(true);
        payButton->setHidden(true);
        channelViewExpandButton->setHidden(true);
        payChannelMoveY(channelViewWrapper, -rechargeLabel->frame().size.height);
        payChannelSetHeight(channelViewWrapper,
                            channelViewWrapper->frame().size.height - tipsWrapper->frame().size.height);
        openGridIfClosed();
        recordPage("zf_index_wz");
        return;
    }
    getBalanceLabel->setText(std::string("可用点数: "));
    getBalanceLabel->setTextColor(UIColor::blackColor());
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(getBalanceLabel, "L");
    CGRect value = availableBalance->frame();
    value.origin.x = getBalanceLabel->frame().origin.x + getBalanceLabel->frame().size.width;
    availableBalance->setFrame(value);
    availableBalance->setText(std::to_string(balance) + "点");
    availableBalance->setTextColor(UIColor::blackColor());
    CorvaneCoinrailTheme::resizeLabelWithTextWidth(availableBalance, "L");
    CGRect rate = exchangeRateLabel->frame();
    rate.origin.x = availableBalance->frame().origin.x + availableBalance->frame().size.width;
    exchangeRateLabel->setFrame(rate);
    exchangeRateLabel->setHidden(false);
    if (CorvaneCoinrailEcardBalanceSuffices(balance, discountPrice))
        pointsSuffice();
    else
        pointsDoNotSuffice();
}

void CorvaneCoinrailPayChannelViewController::pointsSuffice() {
    ZUN_ASSERT_MAIN_THREAD();
    channelViewWrapper->setHidden(false);
    payButton->setHidden(false);
    rechargeLabel->setHidden(true);
    tipsWrapper->setHidden(true);
    if (isLandscape()) {
        selectorReacts_ = false;
        channelViewExpandButton->setHidden(true);
        if (selectChannelButton) selectChannelButton->setHidden(false);
    } else {
        selectorReacts_ = true;
    }
    measureScrollContent();
    recordPage("zf_index_cz");
}

void CorvaneCoinrailPayChannelViewController::pointsDoNotSuffice() {
    ZUN_ASSERT_MAIN_THREAD();
    payButton->setHidden(true);
    channelViewExpandButton->setHidden(true);
    selectorReacts_ = false;
    availableBalance->setTextColor(UIColor::colorWithRed(1, 0.082, 0.145, 1));
    const bool deposits = rechargeReacts_;
    const bool landscape = isLandscape();
    tipsWrapper->setHidden(landscape || !deposits);
    if (landscape) {
        channelViewWrapper->setHidden(true);
        if (paymentWrapper) {
            paymentWrapper->setHidden(false);
            renderPaymentContainer();
        }
    } else {
        openGridIfClosed();
    }
    rechargeLabel->setHidden(!deposits);
    measureScrollContent();
    recordPage("zf_index_bz");
}

void CorvaneCoinrailPayChannelViewController::expandChannelViewWithLog() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!otherChannelButtonClicked) {
        otherChannelButtonClicked = true;
        recordChoice("zf_qtzf", 0);
    }
    expandChannelView();
}

void CorvaneCoinrailPayChannelViewController::expandChannelView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (animating) return;
    animating = true;
    const CGFloat height = gridHeight();
    std::weak_ptr<CorvaneCoinrailPayChannelViewController> weak = self<CorvaneCoinrailPayChannelViewController>();
    if (!gridOpen_) {
        gridOpen_ = true;
        payChannelSetHeight(channelViewWrapper, channelViewWrapper->frame().size.height + height);
        channelView->setHidden(false);
        UIView::animateWithDuration(
            0.4, 0, UIViewAnimationOptionBeginFromCurrentState,
            [this, height] {
                payChannelMoveY(channelView, height);
                channelViewExpandButton->setTransform(CGAffineTransformMakeRotation(M_PI));
                measureScrollContent();
            },
            [weak](bool) {
                if (const auto strong = weak.lock()) strong->animating = false;
            });
        return;
    }
    gridOpen_ = false;
    UIView::animateWithDuration(
        0.4, 0, UIViewAnimationOptionBeginFromCurrentState,
        [this, height] {
            payChannelMoveY(channelView, -height);
            channelViewExpandButton->setTransform(CGAffineTransformIdentity);
            payChannelSetHeight(channelViewWrapper, channelViewWrapper->frame().size.height - height);
            measureScrollContent();
        },
        [weak](bool) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->channelView->setHidden(true);
            strong->animating = false;
        });
}

void CorvaneCoinrailPayChannelViewController::otherChannelButtonClick() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!otherChannelButtonClicked) {
        otherChannelButtonClicked = true;
        recordChoice("zf_qtzf", 0);
    }
    const auto navigation = navigationController();
    if (!navigation) return;
    CGSize size = UIScreen::mainScreen()->bounds().size;
    if (size.height > size.width) std::swap(size.width, size.height);
    paymentPopupView = CorvaneCoinrailPayChannelView::initWithFrame(CGRectMake(0, 0, size.width, size.height));
    paymentPopupView->setBackgroundColor(UIColor::clearColor());
    const auto panel = paymentPopupView->payChannelViewWrapper();
    panel->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
    navigation->view()->addSubview(paymentPopupView);
    popupCells_.clear();
    const auto container = paymentPopupView->payChannelContainer();
    const CGSize area = container->bounds().size;
    const CGFloat top = cellInfo.size() < 4 ? area.height / 4 : 0;
    for (size_t i = 0; i < cellInfo.size(); ++i) {
        auto cell = makeChannelCell(
            CGRectMake(static_cast<CGFloat>(i % 3) * area.width / 3,
                       top + static_cast<CGFloat>(i / 3) * area.height / 2, area.width / 3, area.height / 2),
            i);
        container->addSubview(cell);
        popupCells_.push_back(cell);
    }
    const auto popup = paymentPopupView;
    UIView::animateWithDuration(
        0.2,
        [popup, panel] {
            popup->backgroundView()->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
            panel->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
        },
        [panel](bool) {
            UIView::animateWithDuration(
                0.1, [panel] { panel->setTransform(CGAffineTransformMakeScale(0.9, 0.9)); },
                [panel](bool) {
                    UIView::animateWithDuration(0.1, [panel] { panel->setTransform(CGAffineTransformIdentity); });
                });
        });
}

void CorvaneCoinrailPayChannelViewController::tapCell(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || static_cast<size_t>(index) >= cellInfo.size()) return;
    const std::string type = CorvaneCoinrail_text(cellInfo[static_cast<size_t>(index)], "type").value_or("");
    if (type == "purslet") {
        recordChoice("zf_ltb");
        handlePayActionForType("purslet");
    } else if (type == "alipay") {
        handleAlipayAction();
    }
}

void CorvaneCoinrailPayChannelViewController::handlePayChannelAlipay() {
    ZUN_ASSERT_MAIN_THREAD();
    if (paymentPopupView) paymentPopupView->dissmiss();
    handleAlipayAction();
}

void CorvaneCoinrailPayChannelViewController::handlePayChannelPurslet() {
    ZUN_ASSERT_MAIN_THREAD();
    if (paymentPopupView) paymentPopupView->dissmiss();
    handlePursletAction();
}

void CorvaneCoinrailPayChannelViewController::payButtonClick() {
    ZUN_ASSERT_MAIN_THREAD();
    recordChoice("zf");
    handlePayActionForType("ecard");
}

void CorvaneCoinrailPayChannelViewController::rechargeButtonClick() {
    ZUN_ASSERT_MAIN_THREAD();
    recordChoice("zf_cz");
    CorvaneCoinrailPushScreen(
        self<CorvaneCoinrailBaseViewController>(), "CorvaneCoinrailAccountRechargeViewController",
        isLandscape() ? "CorvaneCoinrailRechargeChannel-landscape" : "CorvaneCoinrailRechargeChannel",
        Json{{"rechargeType", "pay"}});
}

void CorvaneCoinrailPayChannelViewController::handlePayActionForType(const std::string& method) {
    ZUN_ASSERT_MAIN_THREAD();
    if (payMethodClicked) return;
    payMethodClicked = true;
    const auto url = CorvaneCoinrailPayModel::sharedModel()->composePayURLStringFor(method, orderId);
    if (!url) return;
    gotoPayWebViewControllerWithURLString(*url, method == "ecard" ? "澜庭点卡支付" : "澜庭宝支付", "pay");
}

void CorvaneCoinrailPayChannelViewController::handlePursletAction() {
    ZUN_ASSERT_MAIN_THREAD();
    handlePayActionForType("purslet");
}

void CorvaneCoinrailPayChannelViewController::gotoPayWebViewControllerWithURLString(const std::string& url,
                                                                                    const std::string& title,
                                                                                    const std::string& urlType) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailPushScreen(
        self<CorvaneCoinrailBaseViewController>(), "CorvaneCoinrailPayWebViewController",
        "CorvaneCoinrailLoginWebViewController",
        Json{{"url", url},
             {"title", title},
             {"urlType", urlType},
             {"orderInfo",
              {{"orderId", orderId}, {"gameName", gameName}, {"goodsName", goodsName}, {"goodsPrice", goodsPrice}}}});
}

void CorvaneCoinrailPayChannelViewController::handleAlipayAction() {
    ZUN_ASSERT_MAIN_THREAD();
    if (payMethodClicked) return;
    payMethodClicked = true;
    recordChoice("zf_zfb");
    const double amount = PlatformNumberText::doubleValue(goodsPrice);
    if (amount == 0) return;
    const auto me = self<CorvaneCoinrailPayChannelViewController>();
    const auto model = CorvaneCoinrailPayModel::sharedModel();
    model->verifyAlipayWithOrderId(
        orderId, amount,
        [me, model] {
            model->prepareForAlipay(
                me->orderId,
                [me](const Json& reply) {
                    const Json params = CorvaneCoinrail_member(CorvaneCoinrail_member(reply, "order"), "alipay_params");
                    auto handOff = [me, params](bool flowClosed) {
                        CorvaneCoinrailPayModel::sharedModel()->payWithAlipay(
                            params, me->gameName, [me, flowClosed](const std::string& result) {
                                CorvaneCoinrailLog::debug(std::string("alipay result string is ") +
                                                          (result.empty() ? "(none)" : "(received)"));
                                const auto host = me->delegate();
                                if (CorvaneCoinrailPayModel::checkAlipayResult(result)) {
                                    if (host) host->orderDidPay(0);
                                    const bool guest =
                                        CorvaneCoinrail_text(
                                            CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(),
                                            "userType") == std::optional<std::string>("guest");
                                    CorvaneCoinrailConfig::sharedInstance()->markGuestUserDidPay(guest);
                                    CorvaneCoinrailPayModel::sharedModel()->increaseAlipayCount();
                                } else if (host) {
                                    host->orderDidPay(1);
                                }
                                if (!flowClosed) me->closeFlow();
                            });
                    };
                    if (!CorvaneCoinrailDeviceIsPad()) {
                        handOff(false);
                        return;
                    }
                    CorvaneCoinrailDismissSDKDialog(me, true, [me, handOff] {
                        if (const auto host = me->delegate()) host->userDialogDidFinish();
                        handOff(true);
                    });
                },
                [](const std::string& message) { CorvaneCoinrailLog::debug("prepare for alipay error:" + message); });
        },
        [me](const std::string& verifyURL) {
            CorvaneCoinrailPaymentDebug("verify string is ", verifyURL);
            me->gotoPayWebViewControllerWithURLString(verifyURL, "支付宝支付", "pay");
        });
}

void CorvaneCoinrailPayChannelViewController::cancelAndDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    closeFlow();
}

void CorvaneCoinrailPayChannelViewController::closeFlow() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<CorvaneCoinrailDelegate> weakDelegate = delegate();
    CorvaneCoinrailDismissSDKDialog(self<UIViewController>(), true,
                                    bindWeak(weakDelegate, &CorvaneCoinrailDelegate::userDialogDidFinish));
}
