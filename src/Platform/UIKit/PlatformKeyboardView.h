#pragma once
#include <string>

#include "Platform/UIKit/UITextInputTraits.h"
#include "Platform/UIKit/UIView.h"

// The standard keyboard's panel as the device draws it for the input in
// charge, in the keyboard's window (PlatformKeyboard): the light grey panel
// with white keys (a darker edge under each). The number pads (number,
// decimal and phone pad) are three columns of four rows, their digits with
// the letters under them; every other keyboard type is the pinyin keyboard of
// the device's language: three rows of letters, shift and delete beside the
// last, then "123", the globe, the space bar ("空格") and the return key,
// titled by the input's return key type and blue for every type but the
// default ("换行").
//
// One view draws every key (drawRect); typing goes to the first responder
// directly (UIKeyInput), not through the keys.
class PlatformKeyboardView : public UIView {
public:
    explicit PlatformKeyboardView(CGRect frame);

    const UITextInputTraits& traits() const { return traits_; }
    void setTraits(const UITextInputTraits& traits);

    // The return key's title for a type ("换行", "发送", "搜索", ...).
    static std::string returnKeyTitle(UIReturnKeyType type);
    static bool isNumberPad(UIKeyboardType type);

    void drawRect(CGRect rect) override;

private:
    void drawLetters(CGRect bounds) const;
    void drawNumberPad(CGRect bounds) const;

    UITextInputTraits traits_;
};
