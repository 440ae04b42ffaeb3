#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/UIKit/PlatformEditableText.h"
#include "Platform/UIKit/PlatformTextInputSettings.h"
#include "Platform/UIKit/UIControl.h"

class NSAttributedString;
class UITextField;

inline constexpr const char* UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";

// Optional methods answer their defaults.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) { return true; }
    virtual void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) {}
    virtual bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>&) { return true; }
    virtual void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) {}
    // range in UTF-16 units of the current text.
    virtual bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>&, NSRange,
                                                        const std::string&) {
        return true;
    }
    virtual bool textFieldShouldClear(const std::shared_ptr<UITextField>&) { return true; }
    virtual bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) { return true; }
};

enum class UITextBorderStyle : long { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class UITextFieldViewMode : long { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

// A one-line text input. Setting text from code asks nobody and posts
// nothing; typing (insertText, deleteBackward, pressing return or the clear
// button) goes through the delegate, then posts
// UITextFieldTextDidChangeNotification (sender: the field) and sends
// EditingChanged. Typing happens only while the field is first responder.
// The caret is selectedRange (at the end after setText); typing replaces it.
// Typing and marked (composing) text follow PlatformEditableText; a "\n"
// typed presses return (or commits the marked text).
//
// Becoming first responder (only in a window, enabled, delegate willing)
// sends EditingDidBegin, posts the begin notification and shows the
// keyboard; resigning (delegate willing unless forced by endEditing) sends
// EditingDidEnd, posts the end notification and hides it. Font (the system
// font of 17 points unless set), colour, alignment, traits and input views:
// PlatformTextInputSettings.
class UITextField : public UIControl, public PlatformEditableText, public PlatformTextInputSettings {
public:
    UITextField();
    explicit UITextField(CGRect frame);

    void setText(std::optional<std::string> text);
    std::shared_ptr<NSAttributedString> attributedText() const;
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder) { placeholder_ = std::move(placeholder); }
    const std::shared_ptr<NSAttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::shared_ptr<NSAttributedString> placeholder);
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style) { borderStyle_ = style; }
    UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(UITextFieldViewMode mode) { clearButtonMode_ = mode; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(UITextFieldViewMode mode) {
        leftViewMode_ = mode;
        setNeedsLayout();
    }
    const std::shared_ptr<UIView>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<UIView> view);
    UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(UITextFieldViewMode mode) {
        rightViewMode_ = mode;
        setNeedsLayout();
    }

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    // Virtual: controls that put a forwarder in front of a screen's delegate
    // wrap it here.
    virtual void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }

    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool secure) { traits_.secureTextEntry = secure; }

    // Typing (PlatformEditableText); "\n" presses return, or commits marked
    // text. Resigning first responder commits marked text.
    bool insertText(const std::string& text) override;
    // The return key: asks textFieldShouldReturn; when it agrees, sends
    // EditingDidEndOnExit.
    bool pressReturn();
    // The clear button: asks textFieldShouldClear, then empties the text.
    bool clear();

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool resignFirstResponder() override;
    // While editing: "paste:" always; "copy:" and "cut:" with a selection
    // (never for secure text); "select:" and "selectAll:" with text.
    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>& sender) const override;

    // The field's parts, in its own coordinates; subclasses move them.
    // Layout places the left and right views at their rects (hidden while
    // their modes do not show them), so hit-testing finds them there.
    // Defaults: the left view at the left edge and the right view at the
    // right edge, each its own frame size, centred vertically; the clear
    // button 19 × 19 at the right (left of a shown right view); the text
    // between the shown side parts, inset 7 points across for a bordered
    // field; editing and placeholder rects as the text rect.
    // Drawing (PlatformViewDrawing.cpp): the border, then the text (dots for
    // secure entry) in textRectForBounds, or the placeholder in
    // placeholderRectForBounds (grey unless attributed), one line vertically
    // centred.
    void drawRect(CGRect rect) override;
    virtual CGRect textRectForBounds(CGRect bounds) const;
    virtual CGRect editingRectForBounds(CGRect bounds) const;
    virtual CGRect placeholderRectForBounds(CGRect bounds) const;
    virtual CGRect clearButtonRectForBounds(CGRect bounds) const;
    virtual CGRect leftViewRectForBounds(CGRect bounds) const;
    virtual CGRect rightViewRectForBounds(CGRect bounds) const;
    // Whether a part with this mode shows now.
    bool platformShowsViewWithMode(UITextFieldViewMode mode) const;
    void layoutSubviews() override;

    // One line of the text (else the placeholder) in the font, rounded up.
    CGSize intrinsicContentSize() const override;
    std::string descriptionDetails() const override;

protected:
    // Taps focus the field.
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;

private:
    std::shared_ptr<NSObject> editableTextOwner() override;
    bool shouldChangeTypedText(NSRange range, const std::string& text) override;
    void textChangedByTyping() override;
    void textFontChanged() override;

    std::optional<std::string> placeholder_;
    std::shared_ptr<NSAttributedString> attributedPlaceholder_;
    UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
    UITextFieldViewMode clearButtonMode_ = UITextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    std::shared_ptr<UIView> leftView_, rightView_;
    UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
    UITextFieldViewMode rightViewMode_ = UITextFieldViewMode::Never;
    std::weak_ptr<UITextFieldDelegate> delegate_;
};
