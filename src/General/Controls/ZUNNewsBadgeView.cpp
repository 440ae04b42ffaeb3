#include "General/Controls/ZUNNewsBadgeView.h"

#include <algorithm>
#include <string>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr double kNewsBadgeHiddenScale = 0.01;
constexpr double kNewsBadgeChangeDuration = 0.4;
constexpr double kNewsBadgeFadeDuration = 0.12;
constexpr double kNewsBadgeResizeDuration = 0.28;
const char* const kNewsBadgeMoreText = "\xEF\xB9\xA2";                  // "﹢"
const char* const kNewsBadgeEllipsisText = "\xC2\xB7\xC2\xB7\xC2\xB7";  // "···"

std::shared_ptr<BasicPropertyAnimation> newsBadgeBasic(const char* property, PropertyAnimationValue to,
                                                       double duration) {
    auto animation = BasicPropertyAnimation::animation();
    animation->property = AnimatableProperty::propertyWithName(property);
    animation->toValue = std::move(to);
    animation->duration = duration;
    return animation;
}

}  // namespace

ZUNNewsBadgeView::ZUNNewsBadgeView() {
    createComponents();
}

ZUNNewsBadgeView::ZUNNewsBadgeView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNNewsBadgeView::createComponents() {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    maximumBadgeNumberToShow_ = 99;
    expandToRight_ = false;
    style_ = 0;
    badgeNumber_ = 0;
    setClipsToBounds(true);
    for (auto axis : {UILayoutConstraintAxisHorizontal, UILayoutConstraintAxisVertical}) {
        setContentCompressionResistancePriority(UILayoutPriorityRequired, axis);
        setContentHuggingPriority(UILayoutPriorityRequired, axis);
    }

    label_ = std::make_shared<UILabel>();
    label_->setFont(sheet->fontOfBoldH6());
    label_->setTextColor(sheet->colorOfLighterText());
    label_->setTextAlignment(NSTextAlignmentCenter);
    addSubview(label_);

    tipsImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_error"));
    tipsImageView_->setAlpha(0);
    addSubview(tipsImageView_);
    ConstraintBuilder::make(tipsImageView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    updateUI();
}

void ZUNNewsBadgeView::setBadgeNumber(std::uint64_t number, long style, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (style == style_) {
        if (number == badgeNumber_) return;
        if (animating()) animated = false;
    }
    badgeNumber_ = number;
    style_ = style;
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    if (animated) {
        updateUIAnimated();
    } else {
        prepareForReuse();
        updateUI();
    }
}

void ZUNNewsBadgeView::setBadgeNumber(std::uint64_t number) {
    setBadgeNumber(number, style_, false);
}

void ZUNNewsBadgeView::setStyle(long style) {
    setBadgeNumber(badgeNumber_, style, false);
}

void ZUNNewsBadgeView::setBackgroundColor(std::shared_ptr<UIColor>) {
    applyStyleBackground();
}

void ZUNNewsBadgeView::applyStyleBackground() {
    UIView::setBackgroundColor(style_ == 3 ? UIColor::clearColor()
                                           : ZUNStyleSheet::currentStyleSheet()->colorOfRedTint());
}

double ZUNNewsBadgeView::cornerRadiusForStyle() const {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    switch (style_) {
        case 3:
            return 0;
        case 0:
            return sheet->newsBadgeViewDotSize() / 2;
        default:
            return sheet->newsBadgeViewHeight() / 2;
    }
}

std::shared_ptr<UIView> ZUNNewsBadgeView::elementForStyle() const {
    if (style_ == 1 || style_ == 2) return label_;
    if (style_ == 3) return tipsImageView_;
    return nullptr;
}

void ZUNNewsBadgeView::updateUI() {
    const bool labelShown = style_ == 1 || style_ == 2;
    label_->setAlpha(labelShown ? 1 : 0);
    tipsImageView_->setAlpha(style_ == 3 ? 1 : 0);
    layer()->setCornerRadius(cornerRadiusForStyle());
    applyStyleBackground();
    const double scale = badgeNumber_ > 0 ? 1 : kNewsBadgeHiddenScale;
    setTransform(CGAffineTransformMakeScale(scale, scale));
    updateLabelText();
    updateLayout();
}

void ZUNNewsBadgeView::updateLabelText() {
    switch (style_) {
        case 1:
            label_->setText(badgeNumber_ > maximumBadgeNumberToShow_
                                ? std::to_string(maximumBadgeNumberToShow_) + kNewsBadgeMoreText
                                : std::to_string(badgeNumber_));
            break;
        case 2:
            label_->setText(std::string(kNewsBadgeEllipsisText));
            break;
        default:
            label_->setText(std::string());
            break;
    }
}

CGSize ZUNNewsBadgeView::intrinsicLabelContentSize() const {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat height = sheet->newsBadgeViewHeight();
    const CGFloat width = label_->intrinsicContentSize().width + 2 * sheet->newsBadgeViewMargin();
    return CGSizeMake(std::max(width, height), height);
}

CGSize ZUNNewsBadgeView::intrinsicContentSize() const {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    switch (style_) {
        case 0:
            return CGSizeMake(sheet->newsBadgeViewDotSize(), sheet->newsBadgeViewDotSize());
        case 1:
            if (badgeNumber_ <= 9) return CGSizeMake(sheet->newsBadgeViewHeight(), sheet->newsBadgeViewHeight());
            return intrinsicLabelContentSize();
        case 2:
            return intrinsicLabelContentSize();
        case 3: {
            const auto& image = tipsImageView_->image();
            return image ? image->size() : CGSizeZero;
        }
        default:
            return CGSizeZero;
    }
}

void ZUNNewsBadgeView::updateLayout() {
    auto parent = superview();
    setNeedsLayout();
    if (parent) parent->setNeedsLayout();
    if (parent) parent->layoutIfNeeded();
    layoutIfNeeded();

    const CGSize size = intrinsicContentSize();
    CGPoint center = this->center();
    const CGAffineTransform kept = transform();
    setTransform(CGAffineTransformIdentity);
    if (expandToRight_) center.x = frame().origin.x + size.width / 2;
    setBounds(CGRect{CGPointZero, size});
    setCenter(center);
    setTransform(kept);

    const CGRect bounds = this->bounds();
    for (const std::shared_ptr<UIView>& part :
         {std::static_pointer_cast<UIView>(label_), std::static_pointer_cast<UIView>(tipsImageView_)}) {
        part->sizeToFit();
        part->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    }
}

void ZUNNewsBadgeView::prepareForReuse() {
    setAlpha(1);
    removeAllAnimations();
    updateUI();
}

void ZUNNewsBadgeView::removeAllAnimations() {
    layer()->removeAllAnimations();
    removeAllPropertyAnimations(*layer());
    removeAllPropertyAnimations(*this);
    label_->layer()->removeAllAnimations();
    removeAllPropertyAnimations(*label_->layer());
    removeAllPropertyAnimations(*label_);
    label_->layer()->setTransform(CATransform3DIdentity);
}

bool ZUNNewsBadgeView::viewAnimating(const UIView& view) {
    return !view.layer()->animationKeys().empty() || !propertyAnimationKeys(*view.layer()).empty() ||
           !propertyAnimationKeys(view).empty();
}

bool ZUNNewsBadgeView::animating() const {
    if (viewAnimating(*this)) return true;
    return std::any_of(subviews().begin(), subviews().end(),
                       [](const std::shared_ptr<UIView>& subview) { return viewAnimating(*subview); });
}

void ZUNNewsBadgeView::updateUIAnimated() {
    removeAllAnimations();
    const double startScale = transform().a;
    const double target = badgeNumber_ > 0 ? 1 : kNewsBadgeHiddenScale;
    setAlpha(1);
    const auto self = NSObject::self<ZUNNewsBadgeView>();

    if (startScale != target) {
        updateUI();
        setTransform(CGAffineTransformMakeScale(startScale, startScale));
        const double damping = target == 1 ? 0.45 : 1.0;
        UIView::animateWithDuration(
            kNewsBadgeChangeDuration, 0, damping, 0, 0,
            [self, target] { self->setTransform(CGAffineTransformMakeScale(target, target)); },
            [self, target](bool) { self->setAlpha(target < 0.5 ? 0 : 1); });
        return;
    }
    if (badgeNumber_ == 0) {
        setAlpha(0);
        return;
    }

    UIView::animateWithDuration(
        kNewsBadgeChangeDuration, 0, UIViewAnimationOptionAllowAnimatedContent,
        [self, target] {
            self->updateLayout();
            self->setTransform(CGAffineTransformMakeScale(target, target));
            self->applyStyleBackground();
        },
        nullptr);
    addPropertyAnimation(layer(),
                         newsBadgeBasic(kPropertyLayerCornerRadius, cornerRadiusForStyle(), kNewsBadgeChangeDuration),
                         "cornerRadius");
    addPropertyAnimation(tipsImageView_->layer(), newsBadgeBasic(kPropertyLayerOpacity, 0.0, kNewsBadgeFadeDuration),
                         "alpha");
    addPropertyAnimation(tipsImageView_->layer(),
                         newsBadgeBasic(kPropertyLayerScaleXY, CGPointMake(0.3, 0.3), kNewsBadgeFadeDuration), "scale");
    addPropertyAnimation(label_->layer(), newsBadgeBasic(kPropertyLayerOpacity, 0.0, kNewsBadgeFadeDuration), "alpha");
    auto labelScale = newsBadgeBasic(kPropertyLayerScaleXY, CGPointMake(0.3, 0.3), kNewsBadgeFadeDuration);
    const std::weak_ptr<ZUNNewsBadgeView> weakSelf = self;
    labelScale->completionBlock = [weakSelf](const std::shared_ptr<PropertyAnimation>&, bool finished) {
        auto badge = weakSelf.lock();
        // A removed animation means the badge was reset meanwhile.
        if (!badge || !finished) return;
        badge->updateLabelText();
        if (badge->style_ != 0) {
            UIView::animateWithDuration(
                kNewsBadgeResizeDuration, 0, UIViewAnimationOptionAllowAnimatedContent,
                [badge] {
                    badge->invalidateIntrinsicContentSize();
                    badge->updateLayout();
                },
                nullptr);
        }
        if (auto element = badge->elementForStyle()) {
            element->setAlpha(1);
            auto spring = SpringPropertyAnimation::animation();
            spring->property = AnimatableProperty::propertyWithName(kPropertyLayerScaleXY);
            spring->toValue = CGPointMake(1, 1);
            spring->setBounciness(16);
            spring->mass = 3;
            spring->setSpeed(18);
            addPropertyAnimation(element->layer(), spring, "scale");
        }
    };
    addPropertyAnimation(label_->layer(), labelScale, "scale");
}
