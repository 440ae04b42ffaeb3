#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSRange.h"

class NSAttributedString;
class NSObject;

// The typed text of a text input and the typing that changes it, one copy for
// UITextField and UITextView: the text, the caret (selectedRange, UTF-16), the
// marked (composing) text of an input method and the rules that join them.
// The input answers the three questions below; everything else is here.
//
// Typing happens only while editing (the input is first responder). Marked
// text shows in text() and its change is announced as typing is, but nobody
// is asked: the should-change question and the limits built on it see
// committed text only. unmarkText commits it: the marked part is taken out,
// then inserted as typed text (when that is refused, the text is without it).
// Typing text while marked replaces the marked part with it (committing that);
// backspace shortens the marked part; setting the text drops it. Main thread
// only, as the inputs are.
class PlatformEditableText {
public:
    // Never null: empty when unset.
    const std::string& text() const { return text_; }
    bool isEditing() const { return editing_; }
    NSRange selectedRange() const { return selectedRange_; }
    // Clamped to the text.
    void setSelectedRange(NSRange range);

    void setMarkedText(std::optional<std::string> markedText, NSRange selectedRange);
    void unmarkText();
    // Where the marked text sits (UTF-16), if any.
    std::optional<NSRange> markedTextRange() const { return markedRange_; }
    // Each answers whether the text changed. A text field takes "\n" as the
    // return key (it overrides this).
    virtual bool insertText(const std::string& text);
    // Removes the character (grapheme cluster) before the caret, or the
    // selection.
    bool deleteBackward();
    // Replaces a range, as pasting does (asks the should-change question).
    bool replaceCharactersInRange(NSRange range, const std::string& text);

protected:
    PlatformEditableText() = default;
    PlatformEditableText(const PlatformEditableText&) = delete;
    PlatformEditableText& operator=(const PlatformEditableText&) = delete;
    virtual ~PlatformEditableText() = default;

    // The input itself, kept alive while its delegate is asked and told.
    virtual std::shared_ptr<NSObject> editableTextOwner() = 0;
    // The delegate's should-change question for typing.
    virtual bool shouldChangeTypedText(NSRange range, const std::string& text) = 0;
    // After typing or composing changed the text: the announcements.
    virtual void textChangedByTyping() = 0;

    // The text set from code: no composition, the caret at the end, nobody
    // asked or told.
    void resetEditableText(std::optional<std::string> text);

    std::string text_;
    // The attributed form set from code; dropped when the text changes.
    std::shared_ptr<NSAttributedString> attributedText_;
    bool editing_ = false;
    NSRange selectedRange_{0, 0};
    std::optional<NSRange> markedRange_;
};
