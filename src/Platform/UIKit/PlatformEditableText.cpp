#include "Platform/UIKit/PlatformEditableText.h"

#include <algorithm>

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UITextView.h"

namespace {

// A text view takes typing from code while it is not first responder too, as
// the device's does (input panels that replace the keyboard type into it); a
// field types only while editing.
bool takesTyping(const PlatformEditableText& input, bool editing) {
    return editing || dynamic_cast<const UITextView*>(&input) != nullptr;
}

}  // namespace

void PlatformEditableText::setSelectedRange(NSRange range) {
    ZUN_ASSERT_MAIN_THREAD();
    NSUInteger length = utf16Length(text_);
    range.location = std::min(range.location, length);
    range.length = std::min(range.length, length - range.location);
    selectedRange_ = range;
}

void PlatformEditableText::resetEditableText(std::optional<std::string> text) {
    text_ = text.value_or("");
    attributedText_.reset();
    markedRange_.reset();
    selectedRange_ = NSRange{utf16Length(text_), 0};
}

bool PlatformEditableText::replaceCharactersInRange(NSRange range, const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!takesTyping(*this, editing_)) return false;
    const auto keepAlive = editableTextOwner();
    if (!shouldChangeTypedText(range, text)) return false;
    auto changed = PlatformTextInput::replacing(text_, range, text);
    if (!changed) return false;
    text_ = std::move(*changed);
    attributedText_.reset();
    selectedRange_ = NSRange{range.location + utf16Length(text), 0};
    textChangedByTyping();
    return true;
}

bool PlatformEditableText::insertText(const std::string& text) {
    ZUN_ASSERT_MAIN_THREAD();
    if (markedRange_ && editing_) {
        // The input method's final text replaces what it composed.
        PlatformTextInput::takeMarkedText(text_, selectedRange_, markedRange_);
        attributedText_.reset();
        if (!replaceCharactersInRange(selectedRange_, text)) textChangedByTyping();
        return true;
    }
    return replaceCharactersInRange(selectedRange_, text);
}

void PlatformEditableText::setMarkedText(std::optional<std::string> markedText, NSRange selectedRange) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!editing_) return;
    if (PlatformTextInput::setMarkedText(text_, selectedRange_, markedRange_, markedText.value_or(""), selectedRange)) {
        attributedText_.reset();
        textChangedByTyping();
    }
}

void PlatformEditableText::unmarkText() {
    ZUN_ASSERT_MAIN_THREAD();
    auto taken = PlatformTextInput::takeMarkedText(text_, selectedRange_, markedRange_);
    if (!taken) return;
    attributedText_.reset();
    if (!taken->text.empty() && replaceCharactersInRange(NSRange{taken->location, 0}, taken->text)) return;
    textChangedByTyping();
}

bool PlatformEditableText::deleteBackward() {
    ZUN_ASSERT_MAIN_THREAD();
    if (markedRange_ && editing_) {
        setMarkedText(PlatformTextInput::markedTextAfterBackspace(text_, *markedRange_), NSRange{NSNotFound, 0});
        return true;
    }
    NSRange range = PlatformTextInput::backwardDeletionRange(text_, selectedRange_);
    if (range.length == 0) return false;
    return replaceCharactersInRange(range, "");
}
