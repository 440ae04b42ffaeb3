#include "General/Controls/ZUNPopTipView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"

namespace {

constexpr CGFloat kTextPadding = 8;

}  // namespace

std::shared_ptr<ZUNPopTipView> ZUNPopTipView::initWithMessage(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNPopTipView>(message);
}

ZUNPopTipView::ZUNPopTipView(std::string message) : UIView(CGRectZero), message_(std::move(message)) {
    setBackgroundColor(UIColor::clearColor());
    bubbleColor_ = UIColor::colorWithWhite(0, 0.8);
    bubble_ = std::make_shared<UIView>(CGRectZero);
    bubble_->setBackgroundColor(bubbleColor_);
    bubble_->layer()->setMasksToBounds(true);
    addSubview(bubble_);
    label_ = std::make_shared<UILabel>();
    label_->setText(message_);
    label_->setNumberOfLines(1);
    label_->setTextAlignment(NSTextAlignmentCenter);
    label_->setTextColor(UIColor::whiteColor());
    label_->setFont(UIFont::systemFontOfSize(14));
    bubble_->addSubview(label_);
}

void ZUNPopTipView::setTextFont(std::shared_ptr<UIFont> font) {
    label_->setFont(std::move(font));
}

void ZUNPopTipView::setTextColor(std::shared_ptr<UIColor> color) {
    label_->setTextColor(std::move(color));
}

void ZUNPopTipView::setBubbleColor(std::shared_ptr<UIColor> color) {
    bubbleColor_ = std::move(color);
    bubble_->setBackgroundColor(bubbleColor_);
}

void ZUNPopTipView::presentPointingAtView(const std::shared_ptr<UIView>& target,
                                          const std::shared_ptr<UIView>& container, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!target || !container) return;
    const CGSize text = label_->sizeThatFits(CGSizeMake(0, 0));
    const CGSize bubbleSize =
        CGSizeMake(std::ceil(text.width) + 2 * kTextPadding, std::ceil(text.height) + kTextPadding);
    const CGRect targetRect = target->convertRect(target->bounds(), container);
    const CGRect bounds = container->bounds();
    const CGFloat height = bubbleSize.height + pointerSize;
    pointsUp_ = CGRectGetMaxY(targetRect) + height <= CGRectGetMaxY(bounds) ||
                CGRectGetMinY(targetRect) - height < CGRectGetMinY(bounds) + topMargin;
    const CGFloat y = pointsUp_ ? CGRectGetMaxY(targetRect) : CGRectGetMinY(targetRect) - height;
    CGFloat x = CGRectGetMidX(targetRect) - bubbleSize.width / 2;
    x = std::clamp(
        x, CGRectGetMinX(bounds) + sidePadding,
        std::max(CGRectGetMinX(bounds) + sidePadding, CGRectGetMaxX(bounds) - sidePadding - bubbleSize.width));
    setFrame(CGRectMake(x, y, bubbleSize.width, height));
    bubble_->setFrame(CGRectMake(0, pointsUp_ ? pointerSize : 0, bubbleSize.width, bubbleSize.height));
    bubble_->layer()->setCornerRadius(std::min(cornerRadius, bubbleSize.height / 2));
    if (borderColor) {
        bubble_->layer()->setBorderColor(borderColor->CGColor());
        bubble_->layer()->setBorderWidth(borderColor->alpha() > 0 ? 1 : 0);
    }
    label_->setFrame(bubble_->bounds());
    container->addSubview(self<ZUNPopTipView>());
    if (animated) {
        setAlpha(0);
        UIView::animateWithDuration(0.2, [this] { setAlpha(1); });
    }
}

void ZUNPopTipView::dismissAnimated(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isShown()) return;
    if (!animated) {
        removeFromSuperview();
        return;
    }
    auto self = this->self<ZUNPopTipView>();
    UIView::animateWithDuration(
        0.2, [self] { self->setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            self->setAlpha(1);
        });
}

void ZUNPopTipView::autoDismissAnimated(bool animated, double delay) {
    std::weak_ptr<ZUNPopTipView> weak = self<ZUNPopTipView>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delay * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), bindWeak(weak, &ZUNPopTipView::dismissAnimated, animated));
}
