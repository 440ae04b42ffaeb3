#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITextField.h"

class NSNotification;
class UIButton;
class UIColor;
class UILabel;

// A one-line form field with a floating placeholder (it shrinks to 67 % and
// rises above the text while the field is edited or holds text), a drawn
// underline whose colour tells idle, editing and a screen's error state
// apart, and a clear button at its right end shown while the field holds
// text. Screens flag a wrong entry by setting underlineCurrentColor; the
// flag lasts until the next typing, the next begin or end of editing or a
// programmatic text change. Make it with initWithFrame (the set-up needs the
// object's shared pointer). Main thread only.
class ZUNTextField : public UITextField {
public:
    static std::shared_ptr<ZUNTextField> init();
    static std::shared_ptr<ZUNTextField> initWithFrame(CGRect frame);
    // Only initWithFrame makes the key: the bare object has no set-up yet.
    ZUNTextField(PassKey<ZUNTextField>, CGRect frame);
    ~ZUNTextField() override;

    // The set-up: style, placeholder label, clear button and the three
    // notification observers (editing began and ended, text changed).
    void setup();

    const std::shared_ptr<UILabel>& placeholderLabel() const { return placeholderLabel_; }
    // The placeholder is the label's text.
    std::optional<std::string> placeholder() const;
    void setPlaceholder(std::optional<std::string> placeholder);
    // The field's font and the placeholder label's.
    void setFont(std::shared_ptr<UIFont> font);
    // Nothing happens for the current text. Otherwise sets it, turns an error
    // colour back to the inactive one and shows the clear button only while
    // there is text.
    void setText(std::optional<std::string> text);
    // The clear button's action: empties the field, focuses it when it can
    // be focused and posts the text-changed notification as typing does.
    void clearText();

    const std::shared_ptr<UIColor>& underlineInactiveColor() const { return underlineInactiveColor_; }
    const std::shared_ptr<UIColor>& underlineActiveColor() const { return underlineActiveColor_; }
    const std::shared_ptr<UIColor>& underlineCurrentColor() const { return underlineCurrentColor_; }
    CGFloat underlineCurrentHeight() const { return underlineCurrentHeight_; }
    // When the current colour is the very object being replaced, it follows
    // the replacement.
    void setUnderlineActiveColor(std::shared_ptr<UIColor> color);
    void setUnderlineInactiveColor(std::shared_ptr<UIColor> color);
    void setUnderlineCurrentColor(std::shared_ptr<UIColor> color);
    void setUnderlineCurrentHeight(CGFloat height);

    // Floats the placeholder while editing or holding text, else lets it
    // rest; animated over 0.3 s.
    void updatePlaceholderLabel(bool animated);
    void beginEditingForUnderline(const NSNotification& notification);
    void endEditingForUnderline(const NSNotification& notification);
    virtual void textChange(const NSNotification& notification);

    CGRect textRectForBounds(CGRect bounds) const override;
    CGRect editingRectForBounds(CGRect bounds) const override;
    CGRect rightViewRectForBounds(CGRect bounds) const override;
    // A touch inside a shown right view goes to it.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

    // The clear button (the right view until a subclass replaces it).
    const std::shared_ptr<UIButton>& clearButton() const { return clearButton_; }

protected:
    // For subclasses, whose factories finish the set-up.
    explicit ZUNTextField(CGRect frame);

private:
    std::shared_ptr<UILabel> placeholderLabel_;
    std::shared_ptr<UIButton> clearButton_;
    std::shared_ptr<UIColor> underlineInactiveColor_;
    std::shared_ptr<UIColor> underlineActiveColor_;
    std::shared_ptr<UIColor> underlineCurrentColor_;
    CGFloat underlineCurrentHeight_ = 1.0;
};
