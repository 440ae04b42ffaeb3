#include "Sections/Presents/Exchange/ZUNExchangeFlowerViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDiamondStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/Assets/ZUNUserAssetManager.h"
#include "Sections/Presents/Assets/ZUNUserAssetModel.h"
#include "Sections/Presents/Exchange/ZUNBottomButtonExchangeState.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerHeadView.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerMiddleView.h"
#include "Sections/Presents/Exchange/ZUNExchangeSlider.h"
#include "Sections/Presents/Exchange/ZUNTwoLineView.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

void exchangeAfter(double seconds, std::function<void()> block) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(block));
}

CGFloat footerHeight() {
    return ZUNPersonAuthenticationStyleSheet::currentStyleSheet()->heightOfFooterView();
}

std::int64_t assetCount(std::int64_t type) {
    return ZUNUserAssetManager::manager()->countOfAsset(type);
}

bool isReloadStatus(const std::optional<std::string>& status) {
    return status && (*status == ZUNBottomButtonExchangeState::kStatusDiamondNotEnough || *status == "price error" ||
                      *status == "purchase limit reached");
}

}  // namespace

std::shared_ptr<ZUNExchangeFlowerInfo> ZUNExchangeFlowerInfo::fromJSON(const Json& answer) {
    if (!answer.is_object()) return nullptr;
    auto info = std::make_shared<ZUNExchangeFlowerInfo>();
    const auto number = [&answer](const char* key) -> std::int64_t {
        return JsonNumber::integer(answer.value(key, Json())).value_or(0);
    };
    info->limit = std::max<std::int64_t>(0, number("purchase_limit"));
    info->price = number("price");
    if (auto entry = answer.find("diamond_task_entry"); entry != answer.end() && entry->is_object()) {
        info->diamondTaskEntry = *entry;
    }
    return info;
}

ZUNFlowerBottomButtonState::ZUNFlowerBottomButtonState(const std::shared_ptr<ZUNBottomView>& bottomView,
                                                       const std::shared_ptr<UIViewController>& viewController)
    : ZUNBottomButtonState(bottomView, viewController) {
    if (bottomView && bottomView->button()) bottomView->button()->setTitle(std::string(kTitle), UIControlStateNormal);
}

void ZUNFlowerBottomButtonState::handle() {
    const auto owner = viewController();
    const auto navigation = owner ? owner->navigationController() : nullptr;
    if (navigation) navigation->pushViewController(std::make_shared<ZUNExchangeFlowerViewController>(), true);
}

void ZUNExchangeFlowerViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<ZUNExchangeFlowerViewController>();
    });
}

ZUNExchangeFlowerViewController::ZUNExchangeFlowerViewController() = default;

ZUNExchangeFlowerViewController::~ZUNExchangeFlowerViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNBottomButtonExchangeState> ZUNExchangeFlowerViewController::exchangeState() const {
    return bottomView_ ? std::dynamic_pointer_cast<ZUNBottomButtonExchangeState>(bottomView_->state()) : nullptr;
}

std::int64_t ZUNExchangeFlowerViewController::limit() const {
    return exchangeFlowerInfo_ ? exchangeFlowerInfo_->limit : 0;
}

std::int64_t ZUNExchangeFlowerViewController::price() const {
    return exchangeFlowerInfo_ ? exchangeFlowerInfo_->price : 0;
}

void ZUNExchangeFlowerViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    setEdgesForExtendedLayout(UIRectEdgeNone);
    css_ = ZUNDiamondStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(css_->colorOfBackground());
    setup();
}

void ZUNExchangeFlowerViewController::setup() {
    setupHeadView();
    setupBottomView();
    setupMiddleView();
    setupLoadingView();
    updateViewWithLoading(true);
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    loadingView_->showAnimated(true, bindWeak(weakSelf, &ZUNExchangeFlowerViewController::loadData));
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNExchangeFlowerViewController>(),
                                                       &ZUNExchangeFlowerViewController::userAssetModelChanged,
                                                       ZUNUserAssetModel::kChangedNotification);
}

void ZUNExchangeFlowerViewController::setupHeadView() {
    headView_ = std::make_shared<ZUNExchangeFlowerHeadView>();
    headView_->myDiamondView()->setDesc(std::to_string(assetCount(ZUNUserAssetTypeDiamond)));
    headView_->digitLabelView()->resetValue(assetCount(ZUNUserAssetTypeFlower));
    headView_->setBackgroundColor(css_->colorOfListOrCardBackground());
    view()->addSubview(headView_);
    UIView* page = view().get();
    const CGFloat height = footerHeight();
    ConstraintBuilder::make(headView_, [page, height](ConstraintMaker& make) {
        make.top().leading().trailing().equalTo(page);
        make.height().equalTo(height);
    });
}

void ZUNExchangeFlowerViewController::setupBottomView() {
    bottomView_ = ZUNBottomView::initWithBlueBackgroundButtonAndNoBorder();
    bottomView_->setBackgroundColor(view()->backgroundColor());
    const CGFloat height = footerHeight();
    bottomView_->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, height));
    auto state = std::make_shared<ZUNBottomButtonExchangeState>(bottomView_, self<UIViewController>());
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    state->startHandleAction = [weakSelf] {
        const auto screen = weakSelf.lock();
        return screen && screen->startExchange();
    };
    state->endHandleAction = bindWeak(weakSelf, &ZUNExchangeFlowerViewController::endExchange);
    bottomView_->setState(state);
    bottomView_->setIsShowSeperatorLine(true);
    view()->addSubview(bottomView_);
    UIView* page = view().get();
    ConstraintBuilder::make(bottomView_, [page, height](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(page);
        make.height().equalTo(height);
    });
}

void ZUNExchangeFlowerViewController::setupMiddleView() {
    middleView_ = std::make_shared<ZUNExchangeFlowerMiddleView>();
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    middleView_->setActionForValueChanged([weakSelf](std::int64_t count) {
        const auto screen = weakSelf.lock();
        if (!screen) return;
        screen->middleView_->setCountOfFlower(count);
        screen->middleView_->setCountOfDiamond(count * screen->price());
    });
    view()->addSubview(middleView_);
    UIView* head = headView_.get();
    UIView* bar = bottomView_.get();
    UIView* page = view().get();
    ConstraintBuilder::make(middleView_, [page, head, bar](ConstraintMaker& make) {
        make.leading().trailing().equalTo(page);
        make.top().equalTo(ViewAttribute::bottom(head));
        make.bottom().equalTo(ViewAttribute::top(bar));
    });
}

void ZUNExchangeFlowerViewController::setupLoadingView() {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat width = screen.size.width;
    const CGFloat height = screen.size.height;
    const CGFloat footer = footerHeight();
    CGRect frame;
    if (height <= 480) {
        const auto flower = middleView_->flowerImageView()->image();
        const CGFloat flowerHeight = flower ? flower->size().height : 0;
        frame =
            CGRectMake(0, flowerHeight + css_->yToMiddleViewTop() + footer + css_->lengthOfVerticalSpacing2(), width,
                       height - css_->lengthOfNavigationBarHeight() - footer - flowerHeight - css_->yToMiddleViewTop() -
                           css_->sliderToTop());
    } else {
        frame = CGRectMake(0, middleView_->priceLabelYOffset() + footer, width, css_->heightLoadingView());
    }
    loadingView_ = ZUNLoadingView::initWithFrame(frame, view(), self<ZUNExchangeFlowerViewController>());
}

void ZUNExchangeFlowerViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    hideBottomView();
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    ZUNHTTPInterfaceManager::manager()->getDiamondExchangeFlowerInfoSuccess(
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            screen->loadingView_->hideAnimated(true, nullptr);
            screen->exchangeFlowerInfo_ = ZUNExchangeFlowerInfo::fromJSON(response->responseObject());
            screen->updateView();
        },
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (const auto screen = weakSelf.lock()) screen->loadingView_->failedWithoutImage();
        });
}

void ZUNExchangeFlowerViewController::loadingViewDidTap(ZUNLoadingView& loadingView) {
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    loadingView.showAnimated(true, bindWeak(weakSelf, &ZUNExchangeFlowerViewController::loadData));
}

void ZUNExchangeFlowerViewController::updateView() {
    if (limit() != 0) {
        updateViewWithLoading(false);
    } else {
        updateViewWithNoExchange();
    }
}

void ZUNExchangeFlowerViewController::updateViewWithLoading(bool loading) {
    showBottomView();
    if (loading) {
        middleView_->setIsOnlyShowFlower(true);
        bottomView_->button()->setEnabled(false);
        return;
    }
    middleView_->setIsNoExchangeFlower(false);
    middleView_->setIsOnlyShowFlower(false);
    middleView_->setCountOfFlower(1);
    middleView_->setCountOfDiamond(price());
    middleView_->setLimitString("今日可兑" + std::to_string(limit()) + "朵鲜花");
    middleView_->setCountOfSegment(limit());
    bottomView_->button()->setEnabled(true);
}

void ZUNExchangeFlowerViewController::updateViewWithNoExchange() {
    middleView_->setIsNoExchangeFlower(true);
    hideBottomView();
}

void ZUNExchangeFlowerViewController::showBottomView() {
    bottomView_->setHidden(false);
}

void ZUNExchangeFlowerViewController::hideBottomView() {
    bottomView_->setHidden(true);
}

bool ZUNExchangeFlowerViewController::startExchange() {
    const std::int64_t diamonds = assetCount(ZUNUserAssetTypeDiamond);
    const std::int64_t count = middleView_->countOfFlower();
    const std::int64_t each = price();
    if (diamonds < count * each) {
        alertWithEarnDiamond();
        return false;
    }
    middleView_->setEnableSlider(false);
    if (const auto state = exchangeState()) {
        state->flowerCount = count;
        state->price = each;
    }
    return true;
}

void ZUNExchangeFlowerViewController::endExchange(bool success, const std::optional<std::string>& status,
                                                  const std::optional<std::string>& message) {
    middleView_->setEnableSlider(true);
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    if (success) {
        const std::int64_t bought = exchangeState() ? exchangeState()->flowerCount : 0;
        for (std::int64_t i = 0; i <= 2 && i < bought; ++i) {
            exchangeAfter(0.2 * static_cast<double>(i),
                          bindWeak(weakSelf, &ZUNExchangeFlowerViewController::showFlower));
        }
        if (exchangeFlowerInfo_) exchangeFlowerInfo_->limit = std::max<std::int64_t>(0, limit() - bought);
        updateView();
        return;
    }
    if (isReloadStatus(status)) {
        loadingView_->showAnimated(true, bindWeak(weakSelf, &ZUNExchangeFlowerViewController::loadData));
        return;
    }
    // The asset manager has already said that nobody is logged in.
    if (status && *status == ZUNBottomButtonExchangeState::kStatusNotLoggedIn) return;
    if (zun_checkAndShowNetworkFailure()) return;
    ZUNProgressHUD::showErrorWithStatus(message);
}

void ZUNExchangeFlowerViewController::alertWithEarnDiamond() {
    auto alert = std::make_shared<ZUNAlertView>(std::string(kAlertTitle), std::string(kAlertMessage));
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    alert->addButtonWithTitle("好的", [weakSelf] {
        const auto screen = weakSelf.lock();
        if (!screen) return;
        const std::int64_t each = screen->price();
        std::int64_t count = each != 0 ? assetCount(ZUNUserAssetTypeDiamond) / each : 0;
        if (count < 1) count = 1;
        screen->middleView_->sliderToCount(count, true);
        screen->middleView_->setCountOfFlower(count);
        screen->middleView_->setCountOfDiamond(count * each);
    });
    alert->addButtonWithTitle("如何赚钻石", [weakSelf] {
        const auto screen = weakSelf.lock();
        if (!screen || !screen->exchangeFlowerInfo_) return;
        const auto page =
            ZUNEntryHandler::handler()->getViewControllerWithEntry(screen->exchangeFlowerInfo_->diamondTaskEntry);
        const auto navigation = screen->navigationController();
        if (page && navigation) navigation->pushViewController(page, true);
    });
    alert->show();
}

void ZUNExchangeFlowerViewController::userAssetModelChanged(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    auto type = info.find(ZUNUserAssetModel::kChangedNotificationUserAssetTypeKey);
    if (type == info.end() || !type->is_number_integer() || type->get<std::int64_t>() != ZUNUserAssetTypeDiamond)
        return;
    headView_->myDiamondView()->setDesc(std::to_string(assetCount(ZUNUserAssetTypeDiamond)));
}

void ZUNExchangeFlowerViewController::showFlower() {
    ++flownFlowers_;
    const auto flower = UIImage::imageNamed("gift_flower");
    const auto light = UIImage::imageNamed("gift_flower_light");
    const auto window = view()->window();
    if (!flower || !light || !window || flower->size().width <= 0 || light->size().width <= 0) return;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat width = screen.size.width;
    const CGFloat a = std::round(width * 180 / 720);
    const CGFloat b = a * flower->size().height / flower->size().width;
    const CGFloat gw = a * light->size().width / flower->size().width;
    const CGFloat gh = gw * light->size().height / light->size().width;
    const CGPoint middle = CGPointMake(width / 2, screen.size.height / 2 - std::round(width * 100 / 720));
    const CGPoint glowCentre = CGPointMake(middle.x, middle.y - 0.2 * b);
    const auto centred = [](CGPoint centre, CGFloat w, CGFloat h) {
        return CGRectMake(centre.x - w / 2, centre.y - h / 2, w, h);
    };

    auto overlay = std::make_shared<UIView>(view()->convertRectFrom(screen, window));
    overlay->setUserInteractionEnabled(false);
    overlay->layer()->setZPosition(3.4028234663852886e38);
    overlay->setAlpha(0);
    view()->addSubview(overlay);
    // The overlay's own coordinates are the window's.
    auto glow = std::make_shared<UIImageView>(light);
    auto bloom = std::make_shared<UIImageView>(flower);
    overlay->addSubview(glow);
    overlay->addSubview(bloom);
    bloom->setFrame(centred(middle, 0.4 * a, 0.4 * b));
    glow->setFrame(centred(glowCentre, 0.4 * gw, 0.4 * gh));
    glow->setAlpha(0);

    UIView::animateWithDuration(0.125, [overlay] { overlay->setAlpha(1); });
    UIView::animateWithDuration(
        0.125, 0.0625, 0, [glow] { glow->setAlpha(1); }, nullptr);
    std::weak_ptr<ZUNExchangeFlowerViewController> weakSelf = self<ZUNExchangeFlowerViewController>();
    UIView::animateWithDuration(
        0.25, 0, UIViewAnimationOptionCurveEaseOut,
        [=] {
            bloom->setFrame(centred(middle, a, b));
            glow->setFrame(centred(glowCentre, gw, gh));
            glow->setTransform(CGAffineTransformMakeRotation(1.7453292519943295));
        },
        [=](bool) {
            const auto screenNow = weakSelf.lock();
            if (!screenNow) {
                overlay->removeFromSuperview();
                return;
            }
            const auto digits = screenNow->headView_->digitLabelView();
            const CGRect counter = digits->convertRect(digits->bounds(), nullptr);
            const CGPoint target = CGPointMake(CGRectGetMidX(counter), CGRectGetMaxY(counter) + 10);
            UIView::animateWithDuration(
                0.15, 0.15, 0, [overlay] { overlay->setAlpha(0); }, nullptr);
            UIView::animateWithDuration(
                0.3, 0, UIViewAnimationOptionCurveEaseIn,
                [=] {
                    bloom->setFrame(centred(target, 0.2 * a, 0.2 * b));
                    glow->setTransform(CGAffineTransformIdentity);
                    glow->setFrame(centred(CGPointMake(target.x, target.y - 0.04 * b), 0.2 * gw, 0.2 * gh));
                },
                [overlay](bool) { overlay->removeFromSuperview(); });
            exchangeAfter(0.12, [weakSelf] {
                if (const auto again = weakSelf.lock()) {
                    again->headView_->digitLabelView()->enqueueValue(assetCount(ZUNUserAssetTypeFlower));
                }
            });
        });
}
