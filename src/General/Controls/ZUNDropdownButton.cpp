#include "General/Controls/ZUNDropdownButton.h"

#include "General/Controls/UIButton+ZUNEdgeInsets.h"

#include <numbers>

#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

ZUNDropdownButton::ZUNDropdownButton() {
    createComponents();
}

ZUNDropdownButton::ZUNDropdownButton(CGRect frame) : UIButton(frame) {
    createComponents();
}

void ZUNDropdownButton::createComponents() {
    animationDuration_ = 0.5;
    direction_ = 2;
    innerMargin_ = 4;
    setDropdownImage(UIImage::imageNamed("menu_arrow_down"));
    updateDropdownColor();
    updateUI();
}

void ZUNDropdownButton::setDropdownColor(std::shared_ptr<UIColor> color) {
    dropdownColor_ = std::move(color);
    imageView()->setTintColor(dropdownColor_);
}

void ZUNDropdownButton::setDirection(std::uint8_t direction) {
    direction_ = direction;
    updateUI();
}

void ZUNDropdownButton::setDirection(std::uint8_t direction, bool animate) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!animate) {
        setDirection(direction);
        return;
    }
    UIView::animateWithDuration(
        animationDuration_, 0, UIViewAnimationOptionBeginFromCurrentState,
        [this, direction] { setDirection(direction); }, nullptr);
}

void ZUNDropdownButton::setDropdownImage(std::shared_ptr<UIImage> image) {
    dropdownImage_ = std::move(image);
    UIButton::setImage(
        dropdownImage_ ? dropdownImage_->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate) : nullptr,
        UIControlStateNormal);
    updateEdgeInsets();
    updateUI();
}

void ZUNDropdownButton::setAddictionalTitleEdgeInsets(UIEdgeInsets insets) {
    if (UIEdgeInsetsEqualToEdgeInsets(insets, addictionalTitleEdgeInsets_)) return;
    addictionalTitleEdgeInsets_ = insets;
    setNeedsLayout();
}

void ZUNDropdownButton::setAddictionalImageEdgeInsets(UIEdgeInsets insets) {
    if (UIEdgeInsetsEqualToEdgeInsets(insets, addictionalImageEdgeInsets_)) return;
    addictionalImageEdgeInsets_ = insets;
    setNeedsLayout();
}

void ZUNDropdownButton::setAddictionalContentEdgeInsets(UIEdgeInsets insets) {
    if (UIEdgeInsetsEqualToEdgeInsets(insets, addictionalContentEdgeInsets_)) return;
    addictionalContentEdgeInsets_ = insets;
    setNeedsLayout();
}

void ZUNDropdownButton::setTitle(std::optional<std::string> title, UIControlState state) {
    UIButton::setTitle(std::move(title), state);
    updateEdgeInsets();
    updateUI();
}

void ZUNDropdownButton::setAttributedTitle(std::shared_ptr<NSAttributedString> title, UIControlState state) {
    UIButton::setAttributedTitle(std::move(title), state);
    updateEdgeInsets();
    updateUI();
    updateDropdownColor();
}

void ZUNDropdownButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state) {
    UIButton::setTitleColor(std::move(color), state);
    updateDropdownColor();
}

void ZUNDropdownButton::controlStateDidChange() {
    UIButton::controlStateDidChange();
    updateDropdownColor();
}

UIEdgeInsets ZUNDropdownButton::addEdgeInsets(UIEdgeInsets a, UIEdgeInsets b) {
    return UIEdgeInsetsMake(a.top + b.top, a.left + b.left, a.bottom + b.bottom, a.right + b.right);
}

void ZUNDropdownButton::updateEdgeInsets() {
    const auto& text = titleLabel()->text();
    if (!text || text->empty()) {
        zun_setButtonEdgeInsetsIfChanged(*this, UIEdgeInsetsZero, UIEdgeInsetsZero, UIEdgeInsetsZero);
        return;
    }
    const CGFloat iw = imageView()->intrinsicContentSize().width;
    const CGFloat imageWidth = iw < 0 ? 0 : iw;
    const CGFloat tw = titleLabel()->intrinsicContentSize().width;
    const double m = innerMargin_;
    zun_setButtonEdgeInsetsIfChanged(
        *this, addEdgeInsets(addictionalTitleEdgeInsets_, UIEdgeInsetsMake(0, -imageWidth, 0, imageWidth)),
        addEdgeInsets(addictionalImageEdgeInsets_, UIEdgeInsetsMake(0, tw + m, 0, -(tw + m))),
        addEdgeInsets(addictionalContentEdgeInsets_, UIEdgeInsetsMake(0, 0, 0, m)));
}

void ZUNDropdownButton::layoutSubviews() {
    updateEdgeInsets();
    UIButton::layoutSubviews();
}

void ZUNDropdownButton::updateUI() {
    double angle = 0;
    switch (direction_) {
        case 0:
            angle = std::numbers::pi;
            break;
        case 1:
            angle = std::numbers::pi / 2;
            break;
        case 3:
            angle = 3 * std::numbers::pi / 2;
            break;
        default:
            angle = 0;
            break;
    }
    imageView()->setTransform(angle == 0 ? CGAffineTransformIdentity : CGAffineTransformMakeRotation(angle));
}

void ZUNDropdownButton::updateDropdownColor() {
    if (auto attributed = attributedTitleForState(state()); attributed && attributed->length() > 0) {
        if (auto color = attributed->attribute(NSForegroundColorAttributeName, 0).object<UIColor>()) {
            setDropdownColor(color);
            return;
        }
    }
    setDropdownColor(titleColorForState(state()));
}

std::shared_ptr<ZUNDropdownButton> ZUNDropdownButton::copy() const {
    auto copied = std::make_shared<ZUNDropdownButton>(frame());
    copied->setAnimationDuration(animationDuration_);
    copied->setDropdownColor(dropdownColor_);
    copied->setDirection(direction_);
    copied->setDropdownImage(dropdownImage_);
    copied->setTitle(titleForState(UIControlStateNormal), UIControlStateNormal);
    copied->setTitle(titleForState(UIControlStateHighlighted), UIControlStateHighlighted);
    copied->setTitleColor(titleColorForState(UIControlStateHighlighted), UIControlStateHighlighted);
    copied->setTitleColor(titleColorForState(UIControlStateNormal), UIControlStateNormal);
    copied->titleLabel()->setFont(titleLabel()->font());
    copied->setTag(tag());
    return copied;
}
