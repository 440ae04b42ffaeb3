#include "General/Controls/ZUNRetryRemoveToolbarView.h"

#include <cmath>
#include <numbers>

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

namespace {

constexpr double kZUNRetryToolbarTapDelay = 0.4;
constexpr double kZUNRetryToolbarTurnDuration = 0.5;
constexpr double kZUNRetryToolbarFullTurn = 2 * std::numbers::pi;

void retryToolbarAfter(double seconds, std::function<void()> block) {
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), std::move(block));
}

}  // namespace

std::shared_ptr<ZUNRetryRemoveToolbarView> ZUNRetryRemoveToolbarView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNRetryRemoveToolbarView>(PassKey<ZUNRetryRemoveToolbarView>(), frame);
    view->createComponents();
    return view;
}

ZUNRetryRemoveToolbarView::ZUNRetryRemoveToolbarView(PassKey<ZUNRetryRemoveToolbarView>, CGRect frame)
    : UIView(frame) {}

void ZUNRetryRemoveToolbarView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNRetryRemoveToolbarView> weakSelf = self<ZUNRetryRemoveToolbarView>();
    retryButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    retryButton_->setTitle("重试", UIControlStateNormal);
    retryButton_->setImage(UIImage::imageNamed("btn_republish"), UIControlStateNormal);
    retryButton_->setImage(UIImage::imageNamed("btn_republish_pressed"), UIControlStateHighlighted);
    applyStyleToButton(retryButton_);
    retryButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNRetryRemoveToolbarView::touchRetryButton),
                            UIControlEventTouchUpInside, "touchRetryButton");
    addSubview(retryButton_);

    removeButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    removeButton_->setTitle("删除", UIControlStateNormal);
    removeButton_->setImage(UIImage::imageNamed("btn_delete"), UIControlStateNormal);
    removeButton_->setImage(UIImage::imageNamed("btn_delete_pressed"), UIControlStateHighlighted);
    applyStyleToButton(removeButton_);
    removeButton_->addTarget(nullptr, bindWeak(weakSelf, &ZUNRetryRemoveToolbarView::touchRemoveButton),
                             UIControlEventTouchUpInside, "touchRemoveButton");
    addSubview(removeButton_);
}

void ZUNRetryRemoveToolbarView::applyStyleToButton(const std::shared_ptr<UIButton>& button) {
    auto style = ZUNStyleSheet::currentStyleSheet();
    button->titleLabel()->setFont(style->fontOfBoldH6());
    button->setTitleColor(style->colorOfDarkText(), UIControlStateNormal);
    button->setTitleColor(style->colorOfDarkerText(), UIControlStateHighlighted);
    button->setTitleColor(style->colorOfLessDarkText(), UIControlStateDisabled);
    button->setTitleEdgeInsets(UIEdgeInsetsMake(0, 3, 0, -3));
    button->setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 3));
    zun_addTransitionToNormalStateBehavior(button);
}

void ZUNRetryRemoveToolbarView::stopRetryIcon() {
    retryButton_->imageView()->layer()->removeAllAnimations();
}

void ZUNRetryRemoveToolbarView::setRetrying(bool retrying) {
    ZUN_ASSERT_MAIN_THREAD();
    if (retrying) {
        beginRetrying();
        return;
    }
    stopRetryIcon();
    setToolButtonsEnabled(true);
    setHidden(false);
}

void ZUNRetryRemoveToolbarView::beginRetrying() {
    ZUN_ASSERT_MAIN_THREAD();
    auto spin = CABasicAnimation::animationWithKeyPath(kRotationAnimationKey);
    spin->byValue = kZUNRetryToolbarFullTurn;
    spin->duration = kZUNRetryToolbarTurnDuration;
    spin->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    spin->repeatCount = HUGE_VALF;
    spin->removedOnCompletion = false;
    retryButton_->imageView()->layer()->addAnimation(spin, kRotationAnimationKey);
    setToolButtonsEnabled(false);
    setHidden(false);
}

void ZUNRetryRemoveToolbarView::failRetrying() {
    ZUN_ASSERT_MAIN_THREAD();
    auto layer = retryButton_->imageView()->layer();
    auto shown = layer->presentationLayer();
    double rotation = (shown ? shown : layer)->valueForKeyPath(kRotationAnimationKey).doubleValue();
    // The angle read back from the transform lies in (-π, π]: the second
    // half of a turn reads negative and would wind more than a full turn.
    if (rotation < 0) rotation += kZUNRetryToolbarFullTurn;
    auto finish = CABasicAnimation::animationWithKeyPath(kRotationAnimationKey);
    finish->fromValue = rotation;
    finish->toValue = kZUNRetryToolbarFullTurn;
    finish->duration =
        std::abs(kZUNRetryToolbarFullTurn - rotation) / kZUNRetryToolbarFullTurn * kZUNRetryToolbarTurnDuration;
    finish->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
    layer->addAnimation(finish, kRotationAnimationKey);
    setToolButtonsEnabled(true);
    setHidden(false);
}

void ZUNRetryRemoveToolbarView::successRetrying(Block completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto rest = CABasicAnimation::animationWithKeyPath(kRotationAnimationKey);
    rest->toValue = 0.0;
    rest->duration = kZUNRetryToolbarTurnDuration;
    rest->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
    retryButton_->imageView()->layer()->addAnimation(rest, kRotationAnimationKey);
    setToolButtonsEnabled(false);
    // The bar is held until the block has run.
    auto keepAlive = self<ZUNRetryRemoveToolbarView>();
    retryToolbarAfter(kZUNRetryToolbarTurnDuration, [keepAlive, completion = std::move(completion)] {
        if (completion) completion();
    });
}

void ZUNRetryRemoveToolbarView::setToolButtonsEnabled(bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    retryButton_->setEnabled(enabled);
    removeButton_->setEnabled(enabled);
}

void ZUNRetryRemoveToolbarView::prepareForReuse() {
    ZUN_ASSERT_MAIN_THREAD();
    stopRetryIcon();
    setHidden(true);
}

void ZUNRetryRemoveToolbarView::touchRetryButton() {
    ZUN_ASSERT_MAIN_THREAD();
    setUserInteractionEnabled(false);
    auto keepAlive = self<ZUNRetryRemoveToolbarView>();
    retryToolbarAfter(kZUNRetryToolbarTapDelay, [keepAlive] {
        keepAlive->setUserInteractionEnabled(true);
        keepAlive->beginRetrying();
        if (auto block = keepAlive->touchRetryButtonBlock_) block();
    });
}

void ZUNRetryRemoveToolbarView::touchRemoveButton() {
    ZUN_ASSERT_MAIN_THREAD();
    setUserInteractionEnabled(false);
    auto keepAlive = self<ZUNRetryRemoveToolbarView>();
    retryToolbarAfter(kZUNRetryToolbarTapDelay, [keepAlive] {
        keepAlive->setUserInteractionEnabled(true);
        if (auto block = keepAlive->touchRemoveButtonBlock_) block();
    });
}

CGSize ZUNRetryRemoveToolbarView::intrinsicContentSize() const {
    return CGSizeMake(ZUNStyleSheet::scaledLength(230), 44);
}

std::shared_ptr<UIView> ZUNRetryRemoveToolbarView::viewForBaselineLayout() const {
    ZUN_ASSERT_MAIN_THREAD();
    return retryButton_;
}

void ZUNRetryRemoveToolbarView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    const CGFloat gap = ZUNStyleSheet::scaledLength(20);
    const CGFloat width = size.width / 2 - gap;
    retryButton_->setFrame(CGRectMake(0, 0, width, size.height));
    removeButton_->setFrame(CGRectMake(size.width / 2 + gap, 0, width, size.height));
}

std::shared_ptr<UIView> ZUNRetryRemoveToolbarView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    auto hit = UIView::hitTest(point, event);
    if (!hit || !CGRectContainsPoint(bounds(), point)) return hit;
    return point.x <= bounds().size.width / 2 ? std::static_pointer_cast<UIView>(retryButton_)
                                              : std::static_pointer_cast<UIView>(removeButton_);
}
