#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITextView.h"

class NSMutableAttributedString;
class NSNotification;
class TextParser;

inline constexpr const char* TextViewTextDidBeginEditingNotification = "TextViewTextDidBeginEditingNotification";
inline constexpr const char* TextViewTextDidChangeNotification = "TextViewTextDidChangeNotification";
inline constexpr const char* TextViewTextDidEndEditingNotification = "TextViewTextDidEndEditingNotification";

// The rich-text view: a text view whose attributed text (inline attachments,
// backing text) survives editing, that runs its text parser over the text
// and the selection after every edit, and that posts its own three
// notifications (editing began, text changed, editing ended; object: the
// view) after the platform's. Its delegate is the platform's text-view
// delegate.
//
// Edits: the changed stretch is found by comparing the plain text before and
// after; typed characters take the attributes of the character before them
// (without attachment, run delegate and backing text). Text an input method
// is still composing is kept but not parsed until committed.
//
// Edit menu: "copy:" and "cut:" put the plain text of the selection on the
// general pasteboard (attachments as their backing text); "paste:" inserts
// the pasteboard's string as typed text. The pasteboard carries no
// attributed text, and "paste:" takes no image (the app's text views turn
// image pasting off), so the three switches below only record the setting. Make it with initWithFrame. Main thread
// only.
class TextView : public UITextView {
public:
    static std::shared_ptr<TextView> initWithFrame(CGRect frame);
    TextView(PassKey<TextView>, CGRect frame);
    ~TextView() override;

    // The observations the view needs of itself; initWithFrame runs it.
    void createTextViewComponents();

    const std::shared_ptr<TextParser>& textParser() const { return textParser_; }
    // Runs the parser over the current text at once.
    void setTextParser(std::shared_ptr<TextParser> parser);

    bool allowsPasteImage() const { return allowsPasteImage_; }
    void setAllowsPasteImage(bool allows) { allowsPasteImage_ = allows; }
    bool allowsPasteAttributedString() const { return allowsPasteAttributedString_; }
    void setAllowsPasteAttributedString(bool allows) { allowsPasteAttributedString_ = allows; }
    bool allowsCopyAttributedString() const { return allowsCopyAttributedString_; }
    void setAllowsCopyAttributedString(bool allows) { allowsCopyAttributedString_ = allows; }

    // The text with its attributes (attachments stand as U+FFFC).
    std::shared_ptr<NSAttributedString> attributedText() const;
    // Both run the parser.
    void setText(std::optional<std::string> text);
    void setAttributedText(std::shared_ptr<NSAttributedString> text);

    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) override;

protected:
    // For subclasses, whose factories finish the set-up.
    explicit TextView(CGRect frame);

private:
    void platformTextChanged(const NSNotification& notification);
    void platformBeganEditing(const NSNotification& notification);
    void platformEndedEditing(const NSNotification& notification);
    // Runs the parser over storage_ and shows the result, keeping the
    // selection.
    void parseAndShow();

    std::shared_ptr<NSMutableAttributedString> storage_;
    std::shared_ptr<TextParser> textParser_;
    bool allowsPasteImage_ = true;
    bool allowsPasteAttributedString_ = true;
    bool allowsCopyAttributedString_ = true;
};
