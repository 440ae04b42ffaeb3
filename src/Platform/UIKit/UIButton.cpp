#include "Platform/UIKit/UIButton.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

UIButton::UIButton() : UIButton(CGRectZero) {}

UIButton::UIButton(CGRect frame)
    : UIControl(frame), titleLabel_(std::make_shared<UILabel>()), imageView_(std::make_shared<UIImageView>()) {
    titleLabel_->setFont(UIFont::systemFontOfSize(15));
    titleLabel_->setTextColor(UIColor::whiteColor());
}

UIButton::UIButton(UIButtonType type) : UIButton(CGRectZero) {
    type_ = type;
    imageView_->platformSetDrawsAutomaticImagesAsTemplates(type != UIButtonType::Custom);
    titleLabel_->setTextColor(titleColorForState(UIControlStateNormal));
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    return std::make_shared<UIButton>(type);
}

template <typename T>
T UIButton::lookup(UIControlState state, T StateContent::*member) const {
    if (auto found = content_.find(state); found != content_.end() && found->second.*member)
        return found->second.*member;
    if (auto normal = content_.find(UIControlStateNormal); normal != content_.end()) return normal->second.*member;
    return T{};
}

void UIButton::setTitle(std::optional<std::string> title, UIControlState state) {
    content_[state].title = std::move(title);
    contentChanged();
}

void UIButton::setAttributedTitle(std::shared_ptr<NSAttributedString> title, UIControlState state) {
    content_[state].attributedTitle = std::move(title);
    contentChanged();
}

void UIButton::setTitleColor(std::shared_ptr<UIColor> color, UIControlState state) {
    content_[state].titleColor = std::move(color);
    contentChanged();
}

void UIButton::setTitleShadowColor(std::shared_ptr<UIColor> color, UIControlState state) {
    content_[state].titleShadowColor = std::move(color);
    contentChanged();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, UIControlState state) {
    content_[state].image = std::move(image);
    contentChanged();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    content_[state].backgroundImage = std::move(image);
    contentChanged();
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
    return lookup(state, &StateContent::title);
}

std::shared_ptr<NSAttributedString> UIButton::attributedTitleForState(UIControlState state) const {
    return lookup(state, &StateContent::attributedTitle);
}

std::shared_ptr<UIColor> UIButton::titleColorForState(UIControlState state) const {
    if (auto color = lookup(state, &StateContent::titleColor)) return color;
    if (type_ == UIButtonType::Custom) return UIColor::whiteColor();
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.5, 0.5);
    return tintColor();
}

std::shared_ptr<UIColor> UIButton::titleShadowColorForState(UIControlState state) const {
    return lookup(state, &StateContent::titleShadowColor);
}

std::shared_ptr<UIImage> UIButton::imageForState(UIControlState state) const {
    return lookup(state, &StateContent::image);
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    return lookup(state, &StateContent::backgroundImage);
}

std::optional<std::string> UIButton::currentTitle() const {
    if (auto attributed = currentAttributedTitle()) return attributed->string();
    return titleForState(state());
}

std::shared_ptr<NSAttributedString> UIButton::currentAttributedTitle() const {
    return attributedTitleForState(state());
}

std::shared_ptr<UIColor> UIButton::currentTitleColor() const {
    return titleColorForState(state());
}

std::shared_ptr<UIColor> UIButton::currentTitleShadowColor() const {
    return titleShadowColorForState(state());
}

std::shared_ptr<UIImage> UIButton::currentImage() const {
    return imageForState(state());
}

std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const {
    return backgroundImageForState(state());
}

void UIButton::setContentEdgeInsets(UIEdgeInsets insets) {
    contentEdgeInsets_ = insets;
    contentChanged();
}

void UIButton::setTitleEdgeInsets(UIEdgeInsets insets) {
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::setImageEdgeInsets(UIEdgeInsets insets) {
    imageEdgeInsets_ = insets;
    setNeedsLayout();
}

void UIButton::controlStateDidChange() {
    contentChanged();
}

void UIButton::tintColorDidChange() {
    UIControl::tintColorDidChange();
    updateSubviews();
}

void UIButton::contentChanged() {
    ++contentRevision_;
    updateSubviews();
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void UIButton::updateSubviews() {
    if (auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(attributed);
    } else {
        titleLabel_->setText(titleForState(state()));
        titleLabel_->setTextColor(currentTitleColor());
    }
    imageView_->setImage(currentImage());

    bool hasTitle = currentTitle().has_value() && !currentTitle()->empty();
    bool hasImage = static_cast<bool>(imageView_->image());
    // The image view sits below the label.
    if (hasImage && imageView_->superview().get() != this) insertSubview(imageView_, 0);
    if (!hasImage && imageView_->superview().get() == this) imageView_->removeFromSuperview();
    if (hasTitle && titleLabel_->superview().get() != this) addSubview(titleLabel_);
    if (!hasTitle && titleLabel_->superview().get() == this) titleLabel_->removeFromSuperview();
}

CGSize UIButton::titleSize() const {
    auto title = currentTitle();
    if (!title || title->empty()) return CGSizeZero;
    return titleLabel_->sizeThatFits(CGSizeZero);
}

CGSize UIButton::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : CGSizeZero;
}

CGRect UIButton::contentRectForBounds(CGRect bounds) const {
    return UIEdgeInsetsInsetRect(bounds, contentEdgeInsets_);
}

CGRect UIButton::placeItem(CGRect contentRect, CGSize size, CGFloat groupOffset, CGFloat groupWidth,
                           UIEdgeInsets insets) const {
    CGRect rect{CGPointZero, size};
    switch (contentHorizontalAlignment()) {
        case UIControlContentHorizontalAlignment::Left:
            rect.origin.x = contentRect.origin.x + groupOffset + insets.left;
            break;
        case UIControlContentHorizontalAlignment::Right:
            rect.origin.x = CGRectGetMaxX(contentRect) - groupWidth + groupOffset - insets.right;
            break;
        case UIControlContentHorizontalAlignment::Center:
        case UIControlContentHorizontalAlignment::Fill:
            rect.origin.x = contentRect.origin.x + (contentRect.size.width - groupWidth) / 2 + groupOffset +
                            (insets.left - insets.right) / 2;
            break;
    }
    switch (contentVerticalAlignment()) {
        case UIControlContentVerticalAlignment::Top:
            rect.origin.y = contentRect.origin.y + insets.top;
            break;
        case UIControlContentVerticalAlignment::Bottom:
            rect.origin.y = CGRectGetMaxY(contentRect) - size.height - insets.bottom;
            break;
        case UIControlContentVerticalAlignment::Center:
            rect.origin.y =
                contentRect.origin.y + (contentRect.size.height - size.height) / 2 + (insets.top - insets.bottom) / 2;
            break;
        case UIControlContentVerticalAlignment::Fill:
            rect.origin.y = contentRect.origin.y + insets.top;
            rect.size.height = std::max<CGFloat>(0, contentRect.size.height - insets.top - insets.bottom);
            break;
    }
    return rect;
}

CGSize UIButton::imageSizeWithin(CGRect contentRect) const {
    CGSize image = imageSize();
    // A foreground image is never stretched, but shrinks, its aspect kept, to
    // fit a smaller content rectangle.
    if (image.width > 0 && image.height > 0 &&
        (image.width > contentRect.size.width || image.height > contentRect.size.height)) {
        const CGFloat scale = std::max<CGFloat>(
            0, std::min(contentRect.size.width / image.width, contentRect.size.height / image.height));
        image = CGSizeMake(image.width * scale, image.height * scale);
    }
    return image;
}

CGRect UIButton::imageRectForContentRect(CGRect contentRect) const {
    if (imageSize().width <= 0 && imageSize().height <= 0) return CGRectZero;
    CGSize image = imageSizeWithin(contentRect);
    CGSize title = titleSize();
    title.width = std::min(title.width, std::max<CGFloat>(0, contentRect.size.width - image.width));
    return placeItem(contentRect, image, 0, image.width + title.width, imageEdgeInsets_);
}

CGRect UIButton::titleRectForContentRect(CGRect contentRect) const {
    CGSize title = titleSize();
    if (title.width <= 0 && title.height <= 0) return CGRectZero;
    CGSize image = imageSizeWithin(contentRect);
    title.width = std::min(title.width, std::max<CGFloat>(0, contentRect.size.width - image.width));
    return placeItem(contentRect, title, image.width, image.width + title.width, titleEdgeInsets_);
}

void UIButton::layoutSubviews() {
    UIControl::layoutSubviews();
    CGRect content = contentRectForBounds(bounds());
    if (imageView_->superview().get() == this) imageView_->setFrame(imageRectForContentRect(content));
    if (titleLabel_->superview().get() == this) titleLabel_->setFrame(titleRectForContentRect(content));
}

CGSize UIButton::sizeThatFits(CGSize) const {
    return fittingSize();
}

CGSize UIButton::fittingSize() const {
    const UIControlState current = state();
    const std::uint64_t labelRevision = titleLabel_->textRevision();
    if (sizedContentRevision_ == contentRevision_ && sizedLabelRevision_ == labelRevision && sizedState_ == current)
        return fittingSize_;
    CGSize image = imageSize(), title = titleSize();
    CGSize size = CGSizeMake(image.width + title.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
                             std::max(image.height, title.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom);
    if (auto background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    sizedContentRevision_ = contentRevision_;
    sizedLabelRevision_ = labelRevision;
    sizedState_ = current;
    fittingSize_ = size;
    return size;
}

CGSize UIButton::intrinsicContentSize() const {
    return sizeThatFits(CGSizeZero);
}

std::string UIButton::descriptionDetails() const {
    std::string details = UIControl::descriptionDetails();
    if (auto title = currentTitle()) details += std::string(details.empty() ? "" : "; ") + "title = \"" + *title + "\"";
    return details;
}
