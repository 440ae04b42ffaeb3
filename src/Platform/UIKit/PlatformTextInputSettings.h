#pragma once
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/UIKit/UITextInputTraits.h"

class NSAttributedString;
class UIColor;
class UIFont;
class UIView;

// What UITextField and UITextView share beside the typed text
// (PlatformEditableText): the text's font, colour and alignment and the
// attributed form they give the text, the input traits, and the custom
// keyboard and the bar above it; it goes with its input.
class PlatformTextInputSettings {
public:
    // The system font of the input's own size unless set (null sets it back).
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    // Black unless set (null sets it back).
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment) { alignment_ = alignment; }

    UITextInputTraits& traits() { return traits_; }
    const UITextInputTraits& traits() const { return traits_; }
    UIKeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(UIKeyboardType type) { traits_.keyboardType = type; }
    UIReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(UIReturnKeyType type) { traits_.returnKeyType = type; }

    // Custom keyboard and the bar above it: their frame heights set the
    // keyboard's height.
    const std::shared_ptr<UIView>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<UIView> view) { inputView_ = std::move(view); }
    const std::shared_ptr<UIView>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) { inputAccessoryView_ = std::move(view); }

protected:
    explicit PlatformTextInputSettings(CGFloat defaultFontSize);
    PlatformTextInputSettings(const PlatformTextInputSettings&) = delete;
    PlatformTextInputSettings& operator=(const PlatformTextInputSettings&) = delete;
    virtual ~PlatformTextInputSettings();

    // After the font changed: the input measures its text again.
    virtual void textFontChanged() = 0;
    // The text in the font and colour.
    std::shared_ptr<NSAttributedString> textInFontAndColor(const std::string& text) const;

    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    NSTextAlignment alignment_ = NSTextAlignmentNatural;
    UITextInputTraits traits_;
    std::shared_ptr<UIView> inputView_, inputAccessoryView_;

private:
    CGFloat defaultFontSize_;
};
