#include "General/Controls/ZUNUITextViewDelegate.h"

#include "General/Controls/ZUNCharacterLimitTextViewContainer.h"
#include "General/StyleSheets/ZUNStyleSheet.h"

std::shared_ptr<ZUNUITextViewDelegate> ZUNUITextViewDelegate::initWithInternalDelegate(
    const std::shared_ptr<UITextViewDelegate>& internalDelegate,
    const std::shared_ptr<ZUNCharacterLimitTextViewContainer>& owner) {
    return std::make_shared<ZUNUITextViewDelegate>(internalDelegate, owner);
}

ZUNUITextViewDelegate::ZUNUITextViewDelegate(const std::shared_ptr<UITextViewDelegate>& internalDelegate,
                                             const std::shared_ptr<ZUNCharacterLimitTextViewContainer>& owner)
    : internalDelegate_(internalDelegate), owner_(owner) {}

bool ZUNUITextViewDelegate::textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) {
    if (auto inner = internalDelegate()) return inner->textViewShouldBeginEditing(textView);
    return UITextViewDelegate::textViewShouldBeginEditing(textView);
}

void ZUNUITextViewDelegate::textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) {
    auto owner = owner_.lock();
    if (owner) owner->setNeedsDisplay();
    if (auto inner = internalDelegate()) inner->textViewDidBeginEditing(textView);
    if (owner) owner->setCurrentBottomLineColor(ZUNStyleSheet::currentStyleSheet()->colorOfDarkerText());
}

bool ZUNUITextViewDelegate::textViewShouldEndEditing(const std::shared_ptr<UITextView>& textView) {
    if (auto inner = internalDelegate()) return inner->textViewShouldEndEditing(textView);
    return UITextViewDelegate::textViewShouldEndEditing(textView);
}

void ZUNUITextViewDelegate::textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) {
    auto owner = owner_.lock();
    if (owner) owner->setNeedsDisplay();
    if (auto inner = internalDelegate()) inner->textViewDidEndEditing(textView);
    if (owner) {
        owner->setCurrentBottomLineColor(ZUNStyleSheet::currentStyleSheet()->solidButtonDisabledBackgroundColor());
    }
}

bool ZUNUITextViewDelegate::textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>& textView, NSRange range,
                                                            const std::string& text) {
    if (auto inner = internalDelegate()) return inner->textViewShouldChangeTextInRange(textView, range, text);
    return UITextViewDelegate::textViewShouldChangeTextInRange(textView, range, text);
}

void ZUNUITextViewDelegate::textViewDidChange(const std::shared_ptr<UITextView>& textView) {
    if (auto inner = internalDelegate()) inner->textViewDidChange(textView);
}
