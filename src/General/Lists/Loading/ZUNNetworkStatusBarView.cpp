#include "General/Lists/Loading/ZUNNetworkStatusBarView.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char kNoNetworkStatusBarTitle[] = "世界上最遥远的距离，就是没有网络";

double statusBarScreenLength(double n) {
    return std::round(UIScreen::mainScreen()->bounds().size.width * n / 720);
}

}  // namespace

ZUNNetworkStatusBarView::ZUNNetworkStatusBarView() : ZUNNetworkStatusBarView(CGRectZero) {}

ZUNNetworkStatusBarView::ZUNNetworkStatusBarView(CGRect frame) : UIView(frame) {
    createComponents();
    setupUI();
}

ZUNNetworkStatusBarView::~ZUNNetworkStatusBarView() {
    stopMonitoring();
}

void ZUNNetworkStatusBarView::createComponents() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    setBackgroundColor(colorWithHex(0xE8CECD));
    iconImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_error"));
    iconImageView_->setContentMode(UIViewContentModeCenter);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextColor(css->colorOfDarkText());
    button_ = UIButton::buttonWithType(UIButtonTypeSystem);
    button_->setTitle("重试", UIControlStateNormal);
    button_->setTitleColor(css->colorOfBlueTint(), UIControlStateNormal);
    button_->titleLabel()->setFont(css->fontOfH4());
    button_->setImage(UIImage::imageNamed("btn_republish_blue"), UIControlStateNormal);
    button_->setImage(UIImage::imageNamed("btn_republish_blue_pressed"), UIControlStateHighlighted);
    button_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 3, 0, -3));
    button_->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 3));
    button_->setHidden(true);
    addSubview(iconImageView_);
    addSubview(titleLabel_);
    addSubview(button_);

    ConstraintBuilder::make(iconImageView_, [&](ConstraintMaker& make) {
        make.leading().equalTo(this).offset(statusBarScreenLength(24));
        make.centerY().equalTo(this);
    });
    ConstraintBuilder::make(titleLabel_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(iconImageView_)).offset(statusBarScreenLength(12));
        make.centerY().equalTo(this);
    });
    ConstraintBuilder::make(button_, [&](ConstraintMaker& make) {
        make.leading().equalTo(ViewAttribute::trailing(titleLabel_)).offset(statusBarScreenLength(12));
        make.centerY().equalTo(this);
    });
}

void ZUNNetworkStatusBarView::setupUI() {
    setTitle(kNoNetworkStatusBarTitle);
    animationDuration = 0.4;
}

std::optional<std::string> ZUNNetworkStatusBarView::title() const {
    return titleLabel_->text();
}

void ZUNNetworkStatusBarView::setTitle(const std::optional<std::string>& title) {
    titleLabel_->setText(title);
}

void ZUNNetworkStatusBarView::setOwnerViewController(const std::shared_ptr<UIViewController>& controller) {
    owner_ = controller;
    if (controller) controller->view()->addSubview(self<UIView>());
    std::weak_ptr<ZUNNetworkStatusBarView> weak = self<ZUNNetworkStatusBarView>();
    button_->removeTarget(nullptr, UIControlEventTouchUpInside);
    button_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto bar = weak.lock();
            if (bar && bar->actionBlock) {
                auto block = bar->actionBlock;
                block();
            }
        },
        UIControlEventTouchUpInside);
}

void ZUNNetworkStatusBarView::startMonitoring(const std::set<long>& states) {
    stopMonitoring();
    observedStatus_ = states;
    monitoring_ = true;
    auto self = this->self<ZUNNetworkStatusBarView>();
    NSNotificationCenter::defaultCenter()->addObserver(self, &ZUNNetworkStatusBarView::networkStateChanged,
                                                       NetworkReachabilityDidChangeNotification);
    std::weak_ptr<ZUNNetworkStatusBarView> weak = self;
    dispatch_async(dispatch_get_main_queue(), [weak] {
        if (auto bar = weak.lock())
            bar->updateUIForState(NetworkReachabilityManager::sharedManager()->networkReachabilityStatus());
    });
}

void ZUNNetworkStatusBarView::stopMonitoring() {
    if (!monitoring_) return;
    monitoring_ = false;
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNNetworkStatusBarView::networkStateChanged(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    const auto item = info.find(NetworkReachabilityNotificationStatusItem);
    if (item == info.end() || !item->is_number()) return;
    updateUIForState(JsonNumber::integerValue(*item));
}

void ZUNNetworkStatusBarView::updateUIForState(long state) {
    if (observedStatus_.count(state)) {
        setTitle(titleForNetworkStatus(state));
        showWithButton(false);
    } else {
        dismiss();
    }
}

std::optional<std::string> ZUNNetworkStatusBarView::titleForNetworkStatus(long state) {
    switch (state) {
        case -1:
        case 0:
            return kNoNetworkStatusBarTitle;
        case 1:
            return "Test title for WWAN environment.";
        case 2:
            return "Test title for WiFi environment.";
        default:
            return std::nullopt;
    }
}

CGRect ZUNNetworkStatusBarView::beginFrame() const {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    const double height = statusBarScreenLength(80);
    auto container = superview();
    double above = 0;
    std::shared_ptr<UINavigationBar> bar;
    if (auto owner = owner_.lock()) bar = properNavigationBar(*owner);
    if (bar && !bar->isHidden()) {
        above = CGRectGetMaxY(bar->convertRect(bar->bounds(), container));
    } else {
        const CGRect statusBar = UIApplication::sharedApplication()->statusBarFrame();
        above = container ? CGRectGetMaxY(container->convertRectFrom(statusBar, nullptr)) : CGRectGetMaxY(statusBar);
    }
    return CGRectMake(0, above - height, width, height);
}

void ZUNNetworkStatusBarView::setFrameWithConstraints(CGRect frame) {
    setFrame(frame);
}

void ZUNNetworkStatusBarView::showWithButton(bool showButton) {
    button_->setHidden(!showButton);
    if (alpha() == 1) return;
    const CGRect begin = beginFrame();
    CGRect end = begin;
    end.origin.y += begin.size.height;
    if (frame() != begin) setFrameWithConstraints(begin);
    std::weak_ptr<ZUNNetworkStatusBarView> weak = self<ZUNNetworkStatusBarView>();
    UIView::animateWithDuration(
        animationDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak, end] {
            if (auto bar = weak.lock()) {
                bar->setFrameWithConstraints(end);
                bar->setAlpha(1);
            }
        },
        nullptr);
}

void ZUNNetworkStatusBarView::dismiss() {
    if (alpha() == 0) return;
    const CGRect begin = beginFrame();
    std::weak_ptr<ZUNNetworkStatusBarView> weak = self<ZUNNetworkStatusBarView>();
    UIView::animateWithDuration(
        animationDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [weak, begin] {
            if (auto bar = weak.lock()) {
                bar->setFrameWithConstraints(begin);
                bar->setAlpha(0);
            }
        },
        nullptr);
}

std::shared_ptr<UIView> ZUNNetworkStatusBarView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    const double grow = statusBarScreenLength(8);
    const CGRect area = CGRectInset(button_->frame(), -grow, -grow);
    if (!button_->isHidden() && CGRectContainsPoint(area, point)) return button_;
    return UIView::hitTest(point, event);
}
