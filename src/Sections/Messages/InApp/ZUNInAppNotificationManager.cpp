#include "Sections/Messages/InApp/ZUNInAppNotificationManager.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIVisualEffectView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Layout/ConstraintMaker.h"

namespace {

double inAppBannerHeight() {
    return ZUNStyleSheet::currentStyleSheet()->notificationHeight();
}

double inAppScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

std::shared_ptr<ZUNInAppNotificationManager> ZUNInAppNotificationManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNInAppNotificationManager> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZUNInAppNotificationManager>();
        shared->createComponents();
    });
    return shared;
}

ZUNInAppNotificationManager::ZUNInAppNotificationManager() = default;

ZUNInAppNotificationManager::~ZUNInAppNotificationManager() {
    if (dismissTimer_) dismissTimer_->invalidate();
}

void ZUNInAppNotificationManager::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    if (built_) return;
    built_ = true;
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    notificationView_ = std::make_shared<UIView>();
    notificationView_->setMultipleTouchEnabled(false);
    notificationView_->setClipsToBounds(true);
    notificationView_->setBackgroundColor(UIColor::clearColor());

    std::shared_ptr<UIView> background = notificationView_;
    if (PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending) {
        auto effect = std::make_shared<UIVisualEffectView>(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light));
        notificationView_->addSubview(effect);
        ConstraintBuilder::make(effect, [&](ConstraintMaker& make) { make.edges().equalTo(notificationView_); });
        background = effect->contentView();
    }
    background->setBackgroundColor(css->colorOfBlueTint()->colorWithAlphaComponent(0.9));

    auto separator = std::make_shared<UIView>();
    separator->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    background->addSubview(separator);
    ConstraintBuilder::make(separator, [&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(background);
        make.height().equalTo(css->lengthOf1px());
    });

    closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeButton_->setImage(UIImage::imageNamed("btn_push_close"), UIControlStateNormal);
    std::weak_ptr<ZUNInAppNotificationManager> weakSelf =
        std::static_pointer_cast<ZUNInAppNotificationManager>(shared_from_this());
    closeButton_->addTarget(shared_from_this(), bindWeak(weakSelf, &ZUNInAppNotificationManager::touchCloseButton),
                            UIControlEventTouchUpInside);
    background->addSubview(closeButton_);

    containerView_ = std::make_shared<UIView>();
    background->addSubview(containerView_);

    ConstraintBuilder::make(closeButton_, [&](ConstraintMaker& make) {
        make.top().equalTo(background).offset(20);
        make.bottom().right().equalTo(background);
        make.width().equalTo(css->notificationCloseButtonWidth());
    });
    ConstraintBuilder::make(containerView_, [&](ConstraintMaker& make) {
        make.top().bottom().equalTo(background);
        make.left().equalTo(background).offset(css->lengthOfGlobalLeftRightMargin());
        make.right().equalTo(ViewAttribute::left(closeButton_));
    });

    notificationView_->addGestureRecognizer(std::make_shared<UIPanGestureRecognizer>(
        shared_from_this(), [weakSelf](const std::shared_ptr<UIGestureRecognizer>& gesture) {
            auto self = weakSelf.lock();
            auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(gesture);
            if (self && pan) self->panGestureRecognizer(pan);
        }));

    if (auto window = UIApplication::sharedApplication()->keyWindow()) window->addSubview(notificationView_);
    showNotificationView(false, false, nullptr);
}

void ZUNInAppNotificationManager::showNotificationView(bool show, bool animated, std::function<void(bool)> completion) {
    // A banner made before there was a window joins the key window now.
    if (!notificationView_->superview()) {
        if (auto window = UIApplication::sharedApplication()->keyWindow()) window->addSubview(notificationView_);
    }
    auto superview = notificationView_->superview();
    if (show && superview) superview->bringSubviewToFront(notificationView_);
    const double height = inAppBannerHeight();
    const CGRect inWindow = CGRectMake(0, show ? 0 : -height, inAppScreenWidth(), height);
    auto place = [this, inWindow, superview] {
        auto window = notificationView_->window();
        CGRect frame = inWindow;
        if (superview && window && superview != window) frame = superview->convertRectFrom(inWindow, window);
        notificationView_->setFrame(frame);
        notificationView_->layoutIfNeeded();
        containerView_->layoutIfNeeded();
    };
    if (!animated) {
        place();
        if (completion) completion(true);
        return;
    }
    UIView::animateWithDuration(0.3, 0, UIViewAnimationOptionBeginFromCurrentState | UIViewAnimationOptionCurveEaseOut,
                                place, std::move(completion));
}

void ZUNInAppNotificationManager::showNotification(const std::shared_ptr<ZUNInAppNotificationItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!item) return;
    if (!item->view) {
        if (auto defaultItem = std::dynamic_pointer_cast<ZUNInAppNotificationDefaultItem>(item)) {
            item->view = viewForDefaultItem(defaultItem);
        }
    }
    ++sequenceNumber_;
    showNotificationView(true, true, nullptr);
    if (currentItem_) {
        auto transition = std::make_shared<CATransition>();
        transition->type = kCATransitionPush;
        transition->subtype = kCATransitionFromBottom;
        transition->duration = 0.3;
        containerView_->layer()->addAnimation(transition, kCATransition);
        if (currentItem_->view) currentItem_->view->removeFromSuperview();
        currentItem_ = nullptr;
    }
    currentItem_ = item;
    if (item->view) {
        containerView_->addSubview(item->view);
        ConstraintBuilder::make(item->view, [&](ConstraintMaker& make) {
            make.left().right().bottom().equalTo(containerView_);
            make.top().equalTo(containerView_).offset(20);
        });
        item->view->layoutIfNeeded();
    }
    scheduleDismissTimer();
    if (item->needAlertSound) playAlertIfNeeded();
}

void ZUNInAppNotificationManager::playAlertIfNeeded() {
    auto application = UIApplication::sharedApplication();
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return;  // no sound setting to read
    const auto& settings = application->currentUserNotificationSettings();
    if (!application->isRegisteredForRemoteNotifications() || !settings ||
        (settings->types() & UIUserNotificationTypeSound) == 0) {
        return;
    }
    ZUNSoundManager::manager()->alert();
}

void ZUNInAppNotificationManager::scheduleDismissTimer() {
    if (dismissTimer_) dismissTimer_->invalidate();
    dismissTimer_ = nullptr;
    if (!currentItem_) return;
    std::weak_ptr<ZUNInAppNotificationManager> weakSelf =
        std::static_pointer_cast<ZUNInAppNotificationManager>(shared_from_this());
    // An item without a positive duration stays until the user dismisses it.
    if (!(currentItem_->duration > 0)) return;
    dismissTimer_ = NSTimer::timerWithTimeInterval(
        currentItem_->duration, false,
        bindWeak(weakSelf, &ZUNInAppNotificationManager::dismissCurrentNotificationItem));
    NSRunLoop::mainRunLoop()->addTimer(dismissTimer_, NSRunLoopCommonModes);
}

void ZUNInAppNotificationManager::dismissNotification(const std::shared_ptr<ZUNInAppNotificationItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (item && item == currentItem_) dismissCurrentNotificationItem();
}

void ZUNInAppNotificationManager::dismissCurrentNotificationItem() {
    ZUN_ASSERT_MAIN_THREAD();
    if (dismissTimer_) dismissTimer_->invalidate();
    dismissTimer_ = nullptr;
    const std::uint64_t sequence = sequenceNumber_;
    std::shared_ptr<UIView> view = currentItem_ ? currentItem_->view : nullptr;
    currentItem_ = nullptr;
    std::weak_ptr<ZUNInAppNotificationManager> weakSelf =
        std::static_pointer_cast<ZUNInAppNotificationManager>(shared_from_this());
    showNotificationView(false, true, [weakSelf, sequence, view](bool) {
        auto self = weakSelf.lock();
        // An item shown since then keeps its view.
        if (!self || self->sequenceNumber_ != sequence || !view) return;
        view->removeFromSuperview();
    });
}

void ZUNInAppNotificationManager::cancleAutoDismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (dismissTimer_) dismissTimer_->invalidate();
}

void ZUNInAppNotificationManager::touchCloseButton() {
    dismissNotification(currentItem_);
}

void ZUNInAppNotificationManager::panGestureRecognizer(const std::shared_ptr<UIPanGestureRecognizer>& gesture) {
    ZUN_ASSERT_MAIN_THREAD();
    switch (gesture->state()) {
        case UIGestureRecognizerState::Began:
            if (dismissTimer_) dismissTimer_->invalidate();
            dismissTimer_ = nullptr;
            break;
        case UIGestureRecognizerState::Changed:
            updateNavigationViewFrameWithOffsetY(gesture->translationInView(notificationView_).y);
            break;
        case UIGestureRecognizerState::Ended:
            if (shouldHideNavigationView(gesture->velocityInView(notificationView_).y)) {
                dismissCurrentNotificationItem();
            } else {
                showNotificationView(true, true, nullptr);
                scheduleDismissTimer();
            }
            break;
        case UIGestureRecognizerState::Cancelled:
            showNotificationView(true, true, nullptr);
            scheduleDismissTimer();
            break;
        default:
            break;
    }
}

void ZUNInAppNotificationManager::updateNavigationViewFrameWithOffsetY(double offsetY) {
    const double height = inAppBannerHeight();
    if (offsetY < 0) {
        notificationView_->setFrame(CGRectMake(0, offsetY, inAppScreenWidth(), height));
        return;
    }
    const double half = std::min(height, height / 2 + 8 * std::log10(offsetY + 1));
    notificationView_->setFrame(CGRectMake(0, 0, inAppScreenWidth(), 2 * half));
}

bool ZUNInAppNotificationManager::shouldHideNavigationView(double velocityY) const {
    const CGRect frame = notificationView_->frame();
    const double midY = frame.origin.y + frame.size.height / 2;
    return velocityY <= -350 || (midY <= 0 && velocityY <= 50);
}

std::shared_ptr<UIView> ZUNInAppNotificationManager::viewForDefaultItem(
    const std::shared_ptr<ZUNInAppNotificationDefaultItem>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    auto body = std::make_shared<UIControl>(CGRectZero);
    std::weak_ptr<ZUNInAppNotificationManager> weakSelf =
        std::static_pointer_cast<ZUNInAppNotificationManager>(shared_from_this());
    std::weak_ptr<ZUNInAppNotificationDefaultItem> weakItem = item;
    body->addTarget(
        body,
        [weakSelf, weakItem](const std::shared_ptr<UIControl>&) {
            auto item = weakItem.lock();
            if (!item || !item->action) return;
            item->action();
            if (auto self = weakSelf.lock()) self->dismissNotification(item);
        },
        UIControlEventTouchUpInside);

    std::shared_ptr<UIButton> previous;
    for (const auto& action : item->actions) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        applyHollowStyleWithTintColor(*button, *css->colorOfLighterText());
        button->setTitle(action.title, UIControlStateNormal);
        button->titleLabel()->setFont(css->fontOfH4());
        zun_addTransitionToNormalStateBehavior(button);
        body->addSubview(button);
        const CGSize size = css->notificationDefaultItemActionButtonSize();
        ConstraintBuilder::make(button, [&](ConstraintMaker& make) {
            make.width().equalTo(size.width);
            make.height().equalTo(size.height);
            make.centerY().equalTo(body);
            if (previous) {
                make.right().equalTo(ViewAttribute::left(previous)).offset(-css->lengthOfGlobalLeftRightMargin());
            } else {
                make.right().equalTo(body);
            }
        });
        std::weak_ptr<UIButton> weakButton = button;
        auto run = action.action;
        button->addTarget(
            button,
            [weakSelf, weakItem, weakButton, run](const std::shared_ptr<UIControl>&) {
                if (auto button = weakButton.lock()) button->setUserInteractionEnabled(false);
                dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.4 * NSEC_PER_SEC)),
                               dispatch_get_main_queue(), [weakSelf, weakItem, weakButton, run] {
                                   if (auto button = weakButton.lock()) button->setUserInteractionEnabled(true);
                                   if (run) run();
                                   auto self = weakSelf.lock();
                                   auto item = weakItem.lock();
                                   if (self && item) self->dismissNotification(item);
                               });
            },
            UIControlEventTouchUpInside);
        previous = button;
    }

    if (item->displayView) {
        item->displayView->setUserInteractionEnabled(true);
        body->addSubview(item->displayView);
        ConstraintBuilder::make(item->displayView, [&](ConstraintMaker& make) {
            make.left().top().bottom().equalTo(body);
            if (previous) {
                make.right().equalTo(ViewAttribute::left(previous)).offset(-css->lengthOfGlobalLeftRightMargin());
            } else {
                make.right().equalTo(body);
            }
        });
    }
    return body;
}
