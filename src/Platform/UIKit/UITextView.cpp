#include "Platform/UIKit/UITextView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UITextViewScrolling.h"
#include "Platform/UIKit/UITouch.h"

UITextView::UITextView() : UITextView(CGRectZero) {}

UITextView::UITextView(CGRect frame) : UIScrollView(frame), PlatformTextInputSettings(12) {}

void UITextView::setText(std::optional<std::string> text) {
    resetEditableText(std::move(text));
    updateContentSize();
    setNeedsDisplay();
}

std::shared_ptr<NSAttributedString> UITextView::attributedText() const {
    return attributedText_ ? attributedText_ : textInFontAndColor(text_);
}

void UITextView::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    setText(text ? std::optional<std::string>(text->string()) : std::nullopt);
    attributedText_ = std::move(text);
    updateContentSize();
}

void UITextView::textFontChanged() {
    updateContentSize();
}

void UITextView::setLineFragmentPadding(CGFloat padding) {
    lineFragmentPadding_ = std::max<CGFloat>(0, padding);
    updateContentSize();
}

void UITextView::setTextContainerInset(UIEdgeInsets inset) {
    textContainerInset_ = inset;
    updateContentSize();
}

void UITextView::updateContentSize() {
    const CGFloat width = bounds().size.width;
    if (width <= 0) return;
    setContentSize(CGSizeMake(width, sizeThatFits(CGSizeMake(width, 0)).height));
}

void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    updateContentSize();
}

void UITextView::setEditable(bool editable) {
    editable_ = editable;
    if (!editable && isFirstResponder()) resignFirstResponder();
}

std::shared_ptr<NSObject> UITextView::editableTextOwner() {
    return self<UITextView>();
}

bool UITextView::shouldChangeTypedText(NSRange range, const std::string& text) {
    auto d = delegate();
    return !d || d->textViewShouldChangeTextInRange(self<UITextView>(), range, text);
}

void UITextView::textChangedByTyping() {
    auto keepAlive = self<UITextView>();
    updateContentSize();
    if (auto d = delegate()) d->textViewDidChange(keepAlive);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextViewTextDidChangeNotification, keepAlive);
    // The caret stays in view as the user types (inside the content insets).
    if (isFirstResponder()) scrollRangeToVisible(*this, selectedRange());
}

bool UITextView::canBecomeFirstResponder() const {
    return editable_;
}

bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!window() || !canBecomeFirstResponder()) return false;
    auto keepAlive = self<UITextView>();
    if (auto d = delegate(); d && !d->textViewShouldBeginEditing(keepAlive)) return false;
    {
        PlatformKeyboard::HandOver handOver;
        if (!UIScrollView::becomeFirstResponder()) return false;
        editing_ = true;
        PlatformKeyboard::inputDidBecomeFirstResponder(*this);
    }
    if (auto d = delegate()) d->textViewDidBeginEditing(keepAlive);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextViewTextDidBeginEditingNotification, keepAlive);
    // Editing begins with the caret in view.
    if (isFirstResponder()) scrollRangeToVisible(*this, selectedRange());
    return true;
}

bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return UIScrollView::resignFirstResponder();
    auto keepAlive = self<UITextView>();
    if (!PlatformTextInput::isForcingEnd())
        if (auto d = delegate(); d && !d->textViewShouldEndEditing(keepAlive)) return false;
    unmarkText();
    if (!UIScrollView::resignFirstResponder()) return false;
    editing_ = false;
    PlatformKeyboard::inputDidResignFirstResponder();
    if (auto d = delegate()) d->textViewDidEndEditing(keepAlive);
    NSNotificationCenter::defaultCenter()->postNotificationName(UITextViewTextDidEndEditingNotification, keepAlive);
    return true;
}

void UITextView::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (!editable_) UIScrollView::touchesBegan(touches, event);
}

void UITextView::touchesMoved(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (!editable_) UIScrollView::touchesMoved(touches, event);
}

void UITextView::touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (!editable_) {
        UIScrollView::touchesEnded(touches, event);
        return;
    }
    auto keepAlive = self<UITextView>();
    for (const auto& touch : touches) {
        if (touch && CGRectContainsPoint(bounds(), touch->locationInView(keepAlive))) {
            becomeFirstResponder();
            return;
        }
    }
}

void UITextView::touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (!editable_) UIScrollView::touchesCancelled(touches, event);
}

CGSize UITextView::sizeThatFits(CGSize size) const {
    UIEdgeInsets inset = textContainerInset_;
    CGFloat width = size.width - inset.left - inset.right - 2 * lineFragmentPadding_;
    PlatformTextContainer container;
    container.size.width = width > 0 ? width : kPlatformTextUnboundedExtent;
    auto text = attributedText();
    CGSize used =
        text->length() > 0 ? PlatformTextLayout(*text, container).usedSize() : CGSizeMake(0, font_->lineHeight());
    CGFloat fittedWidth =
        size.width > 0 ? size.width : used.width + inset.left + inset.right + 2 * lineFragmentPadding_;
    return CGSizeMake(std::ceil(fittedWidth), std::ceil(used.height + inset.top + inset.bottom));
}

std::string UITextView::descriptionDetails() const {
    return text_.empty() ? std::string() : "text = \"" + text_ + "\"";
}
