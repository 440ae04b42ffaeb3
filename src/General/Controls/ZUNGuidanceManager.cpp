#include "General/Controls/ZUNGuidanceManager.h"

#include <algorithm>
#include <cmath>

#include "General/Controls/UIView+Snapshot.h"
#include "General/Controls/ZUNIgnoreAreaWithU9Button.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
constexpr const char* kZUNGuidanceScaleAnimationKey = "scale";
}  // namespace

std::shared_ptr<ZUNGuidanceManager> ZUNGuidanceManager::manager() {
    ZUN_ASSERT_MAIN_THREAD();
    static dispatch_once_t once;
    static std::shared_ptr<ZUNGuidanceManager> shared;
    dispatch_once(&once, [] { shared = std::make_shared<ZUNGuidanceManager>(); });
    return shared;
}

std::shared_ptr<ZUNIgnoreAreaWithU9Button> ZUNGuidanceManager::button() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!button_) {
        button_ = std::make_shared<ZUNIgnoreAreaWithU9Button>();
        button_->setFrame(UIScreen::mainScreen()->bounds());
        std::weak_ptr<ZUNGuidanceManager> weakSelf = self<ZUNGuidanceManager>();
        button_->addTarget(nullptr, bindWeak(weakSelf, &ZUNGuidanceManager::buttonTouched), UIControlEventTouchUpInside,
                           "buttonTouched");
    }
    return button_;
}

std::shared_ptr<UIView> ZUNGuidanceManager::view() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view_) {
        view_ = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
        view_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.7));
        view_->setUserInteractionEnabled(false);
    }
    return view_;
}

std::shared_ptr<UIImageView> ZUNGuidanceManager::handImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!handImageView_) {
        handImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("pop_point"));
        handImageView_->sizeToFit();
        view()->addSubview(handImageView_);
    }
    return handImageView_;
}

std::shared_ptr<UIImageView> ZUNGuidanceManager::hintImageView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hintImageView_) {
        hintImageView_ = std::make_shared<UIImageView>();
        view()->addSubview(hintImageView_);
    }
    return hintImageView_;
}

std::shared_ptr<UILabel> ZUNGuidanceManager::hintLabel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hintLabel_) {
        auto style = ZUNStyleSheet::currentStyleSheet();
        hintLabel_ = std::make_shared<UILabel>();
        hintLabel_->setFont(style->fontOfH3());
        hintLabel_->setTextColor(style->colorOfLighterText());
        hintLabel_->setNumberOfLines(0);
        hintLabel_->setTextAlignment(NSTextAlignmentCenter);
        view()->addSubview(hintLabel_);
    }
    return hintLabel_;
}

std::shared_ptr<CAShapeLayer> ZUNGuidanceManager::maskLayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!maskLayer_) {
        CATransaction::begin();
        CATransaction::setDisableActions(true);
        maskLayer_ = std::make_shared<CAShapeLayer>();
        maskLayer_->setFrame(view()->layer()->frame());
        maskLayer_->setFillRule(kCAFillRuleEvenOdd);
        CATransaction::commit();
    }
    return maskLayer_;
}

void ZUNGuidanceManager::placeHand(CGRect rect, double direction) {
    clear();
    const CGSize hand = handImageView()->image() ? handImageView()->image()->size() : CGSizeZero;
    const double distance =
        (1.1 * std::max(hand.width, hand.height) + std::max(rect.size.width, rect.size.height)) * 0.7071067811865476;
    const CGPoint middle = CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect));
    const CGPoint at =
        CGPointMake(middle.x + distance * std::cos(direction), middle.y + distance * std::sin(direction));
    pointTo(middle, at);
}

void ZUNGuidanceManager::pointToRect(CGRect rect, double direction, const std::string& text,
                                     const std::shared_ptr<UIImage>& image) {
    ZUN_ASSERT_MAIN_THREAD();
    placeHand(rect, direction);
    const CGRect hand = handImageView()->frame();
    placeText(text, CGPointMake(CGRectGetMaxX(hand), CGRectGetMaxY(hand) + ZUNStyleSheet::scaledLength(50)));
    placeImage(image, CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect)));
    makeHollow(rect);
    show();
}

void ZUNGuidanceManager::pointToRectWithMask(CGRect rect, double direction, const std::string& text,
                                             const std::shared_ptr<UIBezierPath>& path) {
    ZUN_ASSERT_MAIN_THREAD();
    placeHand(rect, direction);
    const CGRect hand = handImageView()->frame();
    placeText(text, CGPointMake(CGRectGetMidX(hand) - 10, CGRectGetMaxY(hand) + ZUNStyleSheet::scaledLength(60)));
    makeHollow(rect);
    makeMask(path);
    show();
}

void ZUNGuidanceManager::pointTo(CGPoint target, CGPoint from) {
    ZUN_ASSERT_MAIN_THREAD();
    auto hand = handImageView();
    hand->setTransform(CGAffineTransformIdentity);
    hand->sizeToFit();
    hand->setCenter(view()->convertPointFrom(from, window()));
    hand->setTransform(
        CGAffineTransformMakeRotation(std::atan2(from.y - target.y, from.x - target.x) - kPointImageAngle));
}

void ZUNGuidanceManager::placeText(const std::string& text, CGPoint point) {
    ZUN_ASSERT_MAIN_THREAD();
    auto label = hintLabel();
    label->setText(text);
    label->sizeToFit();
    label->setCenter(view()->convertPointFrom(point, window()));
    CGRect frame = label->frame();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    if (CGRectGetMaxX(frame) > screenWidth) frame.origin.x = screenWidth - frame.size.width;
    if (frame.origin.x < 0) frame.origin.x = 0;
    label->setFrame(frame);
}

void ZUNGuidanceManager::placeImage(const std::shared_ptr<UIImage>& image, CGPoint point) {
    ZUN_ASSERT_MAIN_THREAD();
    auto imageView = hintImageView();
    imageView->setImage(image);
    imageView->sizeToFit();
    imageView->setCenter(view()->convertPointFrom(point, window()));
}

void ZUNGuidanceManager::makeHollow(CGRect rect) {
    ZUN_ASSERT_MAIN_THREAD();
    button()->setIgnoreArea(button()->convertRectFrom(rect, window()));
}

void ZUNGuidanceManager::makeMask(const std::shared_ptr<UIBezierPath>& path) {
    ZUN_ASSERT_MAIN_THREAD();
    view()->layer()->setMask(nullptr);
    if (!path) return;
    auto cut = UIBezierPath::bezierPathWithRect(view()->bounds());
    cut->appendPath(*path->bezierPathByReversingPath());
    maskLayer()->setPath(cut->CGPath());
    view()->layer()->setMask(maskLayer());
}

void ZUNGuidanceManager::highlightView(const std::shared_ptr<UIView>& target) {
    ZUN_ASSERT_MAIN_THREAD();
    if (highlightedView_) highlightedView_->removeFromSuperview();
    highlightedView_ = nullptr;
    if (!target) return;
    highlightedView_ = std::make_shared<UIImageView>(snapshotImage(target));
    highlightedView_->setUserInteractionEnabled(false);
    view()->addSubview(highlightedView_);
    highlightedView_->setFrame(target->convertRect(target->bounds(), view()));
}

void ZUNGuidanceManager::animate() {
    ZUN_ASSERT_MAIN_THREAD();
    auto layer = handImageView()->layer();
    layer->removeAllAnimations();
    auto pulse = CABasicAnimation::animationWithKeyPath("transform");
    pulse->toValue = CATransform3DScale(layer->transform(), 1.1, 1.1, 1.1);
    pulse->duration = 0.5;
    pulse->autoreverses = true;
    pulse->repeatCount = HUGE_VALF;
    pulse->removedOnCompletion = false;
    layer->addAnimation(pulse, kZUNGuidanceScaleAnimationKey);
}

bool ZUNGuidanceManager::isShowing() const {
    ZUN_ASSERT_MAIN_THREAD();
    return view_ && view_->window() != nullptr;
}

void ZUNGuidanceManager::dismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    clear();
    if (view_) view_->removeFromSuperview();
    if (button_) button_->removeFromSuperview();
}

void ZUNGuidanceManager::show() {
    ZUN_ASSERT_MAIN_THREAD();
    handImageView()->setHidden(false);
    hintImageView()->setHidden(false);
    hintLabel()->setHidden(false);
    auto target = window();
    if (!target) return;
    target->addSubview(view());
    target->addSubview(button());
}

void ZUNGuidanceManager::clear() {
    ZUN_ASSERT_MAIN_THREAD();
    if (handImageView_) {
        handImageView_->setHidden(true);
        handImageView_->layer()->removeAllAnimations();
    }
    if (hintImageView_) hintImageView_->setHidden(true);
    if (hintLabel_) hintLabel_->setHidden(true);
    if (highlightedView_) highlightedView_->removeFromSuperview();
    buttonEnabled_ = true;
}

void ZUNGuidanceManager::buttonTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    if (buttonEnabled_) dismiss();
}

std::shared_ptr<UIWindow> ZUNGuidanceManager::window() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto app = UIApplication::sharedApplication();
    auto delegate = app ? app->delegate() : nullptr;
    return delegate ? delegate->window() : nullptr;
}
