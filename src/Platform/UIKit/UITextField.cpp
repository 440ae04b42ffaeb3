#include "Platform/UIKit/UITextField.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UITouch.h"

UITextField::UITextField() : UITextField(CGRectZero) {}

UITextField::UITextField(CGRect frame) : UIControl(frame), PlatformTextInputSettings(17) {
    setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
}

void UITextField::setText(std::optional<std::string> text) {
    resetEditableText(std::move(text));
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

std::shared_ptr<NSAttributedString> UITextField::attributedText() const {
    return attributedText_ ? attributedText_ : textInFontAndColor(text_);
}

void UITextField::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    setText(text ? std::optional<std::string>(text->string()) : std::nullopt);
    attributedText_ = std::move(text);
}

void UITextField::setAttributedPlaceholder(std::shared_ptr<NSAttributedString> placeholder) {
    placeholder_ = placeholder ? std::optional<std::string>(placeholder->string()) : std::nullopt;
    attributedPlaceholder_ = std::move(placeholder);
}

void UITextField::textFontChanged() {
    invalidateIntrinsicContentSize();
}

void UITextField::setLeftView(std::shared_ptr<UIView> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
}

void UITextField::setRightView(std::shared_ptr<UIView> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
}

std::shared_ptr<NSObject> UITextField::editableTextOwner() {
    return self<UITextField>();
}

bool UITextField::shouldChangeTypedText(NSRange range, const std::string& text) {
    auto d = delegate();
    return !d || d->textFieldShouldChangeCharactersInRange(self<UITextField>(), range, text);
}

void UITextField::textChangedByTyping() {
    auto keepAlive = self<UITextField>();
    invalidateIntrinsicContentSize();
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidChangeNotification, keepAlive);
    sendActionsForControlEvents(UIControlEventEditingChanged);
}

bool UITextField::insertText(const std::string& text) {
    if (text == "\n") {
        // Return commits a composition as it stands.
        if (markedRange_ && editing_) {
            unmarkText();
            return true;
        }
        return pressReturn();
    }
    return PlatformEditableText::insertText(text);
}

bool UITextField::pressReturn() {
    if (!editing_) return false;
    auto keepAlive = self<UITextField>();
    if (auto d = delegate(); d && !d->textFieldShouldReturn(keepAlive)) return false;
    sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
    return true;
}

bool UITextField::clear() {
    auto keepAlive = self<UITextField>();
    if (auto d = delegate(); d && !d->textFieldShouldClear(keepAlive)) return false;
    if (text_.empty()) return false;
    text_.clear();
    attributedText_.reset();
    selectedRange_ = NSRange{0, 0};
    textChangedByTyping();
    return true;
}

bool UITextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!window() || !canBecomeFirstResponder()) return false;
    auto keepAlive = self<UITextField>();
    if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(keepAlive)) return false;
    {
        PlatformKeyboard::HandOver handOver;
        if (!UIControl::becomeFirstResponder()) return false;
        editing_ = true;
        setNeedsLayout();
        if (clearsOnBeginEditing_) setText("");
        PlatformKeyboard::inputDidBecomeFirstResponder(*this);
    }
    if (auto d = delegate()) d->textFieldDidBeginEditing(keepAlive);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidBeginEditingNotification, keepAlive);
    return true;
}

bool UITextField::canResignFirstResponder() const {
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return UIControl::resignFirstResponder();
    auto keepAlive = self<UITextField>();
    if (!PlatformTextInput::isForcingEnd())
        if (auto d = delegate(); d && !d->textFieldShouldEndEditing(keepAlive)) return false;
    unmarkText();
    if (!UIControl::resignFirstResponder()) return false;
    editing_ = false;
    setNeedsLayout();
    PlatformKeyboard::inputDidResignFirstResponder();
    if (auto d = delegate()) d->textFieldDidEndEditing(keepAlive);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextFieldTextDidEndEditingNotification, keepAlive);
    return true;
}

bool UITextField::canPerformAction(const std::string& action, const std::shared_ptr<NSObject>&) const {
    if (!editing_) return false;
    if (action == "paste:") return true;
    if (action == "copy:" || action == "cut:") return selectedRange_.length > 0 && !isSecureTextEntry();
    if (action == "select:" || action == "selectAll:") return !text_.empty();
    return false;
}

void UITextField::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    auto keepAlive = self<UITextField>();
    if (CGRectContainsPoint(bounds(), touch->locationInView(keepAlive))) becomeFirstResponder();
}

CGSize UITextField::intrinsicContentSize() const {
    std::string shown = text_.empty() ? placeholder_.value_or("") : text_;
    CGSize size = sizeWithAttributes(shown, NSAttributeDictionary{{NSFontAttributeName, font_}});
    return CGSizeMake(std::ceil(size.width), std::ceil(std::max(size.height, font_->lineHeight())));
}

std::string UITextField::descriptionDetails() const {
    std::string details = UIControl::descriptionDetails();
    auto add = [&](const std::string& fact) { details += (details.empty() ? "" : "; ") + fact; };
    if (!text_.empty()) add("text = \"" + (isSecureTextEntry() ? std::string(utf16Length(text_), '*') : text_) + "\"");
    if (placeholder_) add("placeholder = \"" + *placeholder_ + "\"");
    return details;
}

// MARK: Parts

bool UITextField::platformShowsViewWithMode(UITextFieldViewMode mode) const {
    switch (mode) {
        case UITextFieldViewMode::Always:
            return true;
        case UITextFieldViewMode::WhileEditing:
            return editing_;
        case UITextFieldViewMode::UnlessEditing:
            return !editing_;
        default:
            return false;
    }
}

CGRect UITextField::leftViewRectForBounds(CGRect bounds) const {
    if (!leftView_) return CGRectZero;
    const CGSize size = leftView_->frame().size;
    return CGRectMake(bounds.origin.x, bounds.origin.y + (bounds.size.height - size.height) / 2, size.width,
                      size.height);
}

CGRect UITextField::rightViewRectForBounds(CGRect bounds) const {
    if (!rightView_) return CGRectZero;
    const CGSize size = rightView_->frame().size;
    return CGRectMake(CGRectGetMaxX(bounds) - size.width, bounds.origin.y + (bounds.size.height - size.height) / 2,
                      size.width, size.height);
}

CGRect UITextField::clearButtonRectForBounds(CGRect bounds) const {
    constexpr CGFloat side = 19, margin = 6;
    CGFloat right = CGRectGetMaxX(bounds);
    if (rightView_ && platformShowsViewWithMode(rightViewMode_)) right = rightViewRectForBounds(bounds).origin.x;
    return CGRectMake(right - margin - side, bounds.origin.y + (bounds.size.height - side) / 2, side, side);
}

CGRect UITextField::textRectForBounds(CGRect bounds) const {
    CGFloat left = bounds.origin.x, right = CGRectGetMaxX(bounds);
    if (borderStyle_ != UITextBorderStyle::None) {
        left += 7;
        right -= 7;
    }
    if (leftView_ && platformShowsViewWithMode(leftViewMode_))
        left = std::max(left, CGRectGetMaxX(leftViewRectForBounds(bounds)));
    if (rightView_ && platformShowsViewWithMode(rightViewMode_))
        right = std::min(right, rightViewRectForBounds(bounds).origin.x);
    if (platformShowsViewWithMode(clearButtonMode_) && !text_.empty())
        right = std::min(right, clearButtonRectForBounds(bounds).origin.x);
    return CGRectMake(left, bounds.origin.y, std::max<CGFloat>(0, right - left), bounds.size.height);
}

CGRect UITextField::editingRectForBounds(CGRect bounds) const {
    return textRectForBounds(bounds);
}

CGRect UITextField::placeholderRectForBounds(CGRect bounds) const {
    return textRectForBounds(bounds);
}

void UITextField::layoutSubviews() {
    UIControl::layoutSubviews();
    const CGRect b = bounds();
    if (leftView_) {
        leftView_->setFrame(leftViewRectForBounds(b));
        leftView_->setHidden(!platformShowsViewWithMode(leftViewMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(b));
        rightView_->setHidden(!platformShowsViewWithMode(rightViewMode_));
    }
}
