#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"
#include "Support/ImageCache/UIImageView+WebCache.h"

namespace {

const char* simpleHUDPictureForType(const std::string& type) {
    if (type == "guest") return "CorvaneCoinrail.bundle/guest-welcome.png";
    if (type == "sinaweibo") return "CorvaneCoinrail.bundle/sina-welcome.png";
    if (type == "mobile") return "CorvaneCoinrail.bundle/mobile-welcome.png";
    if (type == "corvane") return "CorvaneCoinrail.bundle/qwds-welcome.png";
    return nullptr;
}

CGFloat simpleHUDDropDistance() {
    const CGFloat height = PlatformDevice::screenBounds().size.height;
    return std::floor(height * (UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPad ? 0.05 : 0.1));
}

}  // namespace

std::shared_ptr<SimpleHUD> SimpleHUD::sharedView() {
    ZUN_ASSERT_MAIN_THREAD();
    static const auto shared = std::make_shared<SimpleHUD>();
    return shared;
}

bool SimpleHUD::showMessageInSharedView(const std::string& message, double delay) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto app = UIApplication::sharedApplication();
    if (app && app->applicationState() != UIApplicationStateActive) {
        CorvaneCoinrailScheduler::sharedInstance()->needShowWelcome = true;
        return false;
    }
    sharedView()->showMessage(message, delay);
    return true;
}

void SimpleHUD::dismissSharedView() {
    ZUN_ASSERT_MAIN_THREAD();
    sharedView()->dismiss();
}

bool SimpleHUD::isSharedViewVisible() {
    ZUN_ASSERT_MAIN_THREAD();
    return sharedView()->visible();
}

void SimpleHUD::registerWithScheduler() {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailScheduler::setWelcomePresenter(
        [](const std::string& text, double seconds) { return showMessageInSharedView(text, seconds); });
}

SimpleHUD::SimpleHUD() : UIView(PlatformDevice::screenBounds()) {
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    setAlpha(0);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    imageView_ = std::make_shared<UIImageView>(CGRectMake(38 - 21, 22 - 21, 42, 42));
    setImageName("CorvaneCoinrail.bundle/qwds-welcome.png");
}

void SimpleHUD::setImageName(const std::string& name) {
    imageName_ = name;
    imageView_->setImage(UIImage::imageNamed(name));
}

std::shared_ptr<UIControl> SimpleHUD::overlayView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!overlayView_) {
        overlayView_ = std::make_shared<UIControl>(PlatformDevice::screenBounds());
        overlayView_->setBackgroundColor(UIColor::clearColor());
        overlayView_->setUserInteractionEnabled(false);
        overlayView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    return overlayView_;
}

std::shared_ptr<UIView> SimpleHUD::hudView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hudView_) {
        hudView_ = std::make_shared<UIView>(CGRectMake(0, 0, 306, 44));
        hudView_->setBackgroundColor(UIColor::colorWithWhite(1, 0.9));
        hudView_->setAutoresizingMask(UIViewAutoresizingFlexibleTopMargin);
        hudView_->addSubview(imageView_);
        addSubview(hudView_);
    }
    return hudView_;
}

std::shared_ptr<UILabel> SimpleHUD::stringLabel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!stringLabel_) {
        stringLabel_ = std::make_shared<UILabel>(CGRectMake(175 - 115, 22 - 20, 230, 40));
        stringLabel_->setBackgroundColor(UIColor::clearColor());
        stringLabel_->setTextColor(UIColor::blackColor());
        stringLabel_->setFont(UIFont::systemFontOfSize(12));
        stringLabel_->setTextAlignment(NSTextAlignmentCenter);
        stringLabel_->setNumberOfLines(1);
        stringLabel_->setAdjustsFontSizeToFitWidth(true);
    }
    if (!stringLabel_->superview()) hudView()->addSubview(stringLabel_);
    return stringLabel_;
}

void SimpleHUD::showMessage(const std::string& message, double delay) {
    ZUN_ASSERT_MAIN_THREAD();
    delayTimeToHide = delay;
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    const Json info = model->getCurrentLoginUserInfo();
    if (info.is_object() && !info.empty()) {
        if (const char* picture = simpleHUDPictureForType(CorvaneCoinrail_text(info, "userType").value_or("")))
            setImageName(picture);
        const auto avatar = CorvaneCoinrail_text(info, "avatar");
        if (CorvaneCoinrailConfig::sharedInstance()->enableAvatar && avatar && !avatar->empty()) {
            imageView_->layer()->setCornerRadius(imageView_->frame().size.width / 2);
            imageView_->setClipsToBounds(true);
            setImageWithURL(imageView_, NSURL::URLWithString(*avatar));
        }
    }
    if (visible_ || animating_) return;
    showMessage(message);
    std::weak_ptr<SimpleHUD> weak = self<SimpleHUD>();
    timer_ = NSTimer::scheduledTimerWithTimeInterval(delay, true, bindWeak(weak, &SimpleHUD::dismiss));
}

void SimpleHUD::showMessage(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto overlay = overlayView();
    if (!overlay->superview()) {
        if (const auto app = UIApplication::sharedApplication()) {
            const auto windows = app->windows();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
                if ((*it)->windowLevel() == UIWindowLevelNormal) {
                    (*it)->addSubview(overlay);
                    break;
                }
            }
        }
    }
    if (!superview()) overlay->addSubview(self<SimpleHUD>());
    const auto banner = hudView();
    stringLabel()->setText(message);
    banner->setAccessibilityLabel(message);
    overlay->setHidden(false);
    positionHUD();
    presentWithDropAnimation(true);
}

CGPoint SimpleHUD::restingPoint() {
    ZUN_ASSERT_MAIN_THREAD();
    return CGPointMake(PlatformDevice::screenBounds().size.width / 2, simpleHUDDropDistance());
}

CGPoint SimpleHUD::startPoint() {
    ZUN_ASSERT_MAIN_THREAD();
    return CGPointMake(PlatformDevice::screenBounds().size.width / 2, -simpleHUDDropDistance());
}

void SimpleHUD::positionHUD() {
    ZUN_ASSERT_MAIN_THREAD();
    moveToPoint(restingPoint(), 0);
}

void SimpleHUD::moveToPoint(CGPoint point, CGFloat angle) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto banner = hudView();
    banner->setTransform(CGAffineTransformMakeRotation(angle));
    banner->setCenter(point);
}

void SimpleHUD::presentWithDropAnimation(bool) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!observingOrientation_) {
        std::weak_ptr<SimpleHUD> weak = self<SimpleHUD>();
        NSNotificationCenter::defaultCenter()->addObserver(weak, bindWeak(weak, &SimpleHUD::positionHUD),
                                                           UIApplicationDidChangeStatusBarOrientationNotification);
        observingOrientation_ = true;
    }
    moveToPoint(startPoint(), 0);
    visible_ = true;
    animating_ = true;
    std::weak_ptr<SimpleHUD> weak = self<SimpleHUD>();
    UIView::animateWithDuration(
        presentAnimationDuration,
        [weak] {
            if (const auto strong = weak.lock()) {
                strong->moveToPoint(restingPoint(), 0);
                strong->setAlpha(1);
            }
        },
        [weak](bool) {
            if (const auto strong = weak.lock()) strong->animating_ = false;
        });
}

void SimpleHUD::dismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!visible_ && !animating_) return;
    if (visible_ && animating_) {
        std::weak_ptr<SimpleHUD> weak = self<SimpleHUD>();
        NSTimer::scheduledTimerWithTimeInterval(delayTimeToHide, false, bindWeak(weak, &SimpleHUD::dismiss));
        return;
    }
    dismissWithAnimation();
}

void SimpleHUD::dismissWithAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    if (animating_) return;
    dismissWithDropOnTopAnimation();
}

void SimpleHUD::dismissWithDropOnTopAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    visible_ = false;
    animating_ = true;
    std::weak_ptr<SimpleHUD> weak = self<SimpleHUD>();
    UIView::animateWithDuration(
        0.5,
        [weak] {
            if (const auto strong = weak.lock()) strong->moveToPoint(startPoint(), 0);
        },
        [weak](bool) {
            const auto strong = weak.lock();
            if (!strong) return;
            strong->animating_ = false;
            NSNotificationCenter::defaultCenter()->removeObserver(strong.get());
            strong->observingOrientation_ = false;
            if (strong->hudView_) strong->hudView_->removeFromSuperview();
            if (strong->overlayView_) strong->overlayView_->removeFromSuperview();
            strong->removeFromSuperview();
            strong->hudView_.reset();
            strong->overlayView_.reset();
            if (strong->stringLabel_) strong->stringLabel_->removeFromSuperview();
            if (strong->timer_) strong->timer_->invalidate();
            strong->timer_.reset();
        });
}
