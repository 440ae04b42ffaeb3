#include "Platform/UIKit/PlatformKeyboard.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

struct KeyboardState {
    CGFloat standardHeight = PlatformKeyboard::kDefaultHeight;
    CGFloat height = PlatformKeyboard::kDefaultHeight;  // of the shown or last shown keyboard
    bool visible = false;
    bool handingOver = false;
    bool resignedDuringHandOver = false;
};

KeyboardState& keyboardState() {
    static KeyboardState s;
    return s;
}

CGRect frameFor(bool visible, CGFloat height) {
    CGRect screen = UIScreen::mainScreen()->bounds();
    return CGRectMake(0, visible ? screen.size.height - height : screen.size.height, screen.size.width, height);
}

void post(const char* willName, const char* didName, CGRect begin, CGRect end) {
    Json info = {{UIKeyboardFrameBeginUserInfoKey, PlatformKeyboard::rectValue(begin)},
                 {UIKeyboardFrameEndUserInfoKey, PlatformKeyboard::rectValue(end)},
                 {UIKeyboardAnimationDurationUserInfoKey, PlatformKeyboard::kAnimationDuration},
                 {UIKeyboardAnimationCurveUserInfoKey, PlatformKeyboard::kAnimationCurve},
                 {UIKeyboardIsLocalUserInfoKey, true}};
    auto center = NSNotificationCenter::defaultCenter();
    center->postNotificationName(UIKeyboardWillChangeFrameNotification, nullptr, info);
    if (willName) center->postNotificationName(willName, nullptr, info);
    dispatch_after(
        dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(PlatformKeyboard::kAnimationDuration * NSEC_PER_SEC)),
        dispatch_get_main_queue(), [info, didName] {
            auto center = NSNotificationCenter::defaultCenter();
            center->postNotificationName(UIKeyboardDidChangeFrameNotification, nullptr, info);
            if (didName) center->postNotificationName(didName, nullptr, info);
        });
}

void hide() {
    auto& s = keyboardState();
    if (!s.visible) return;
    s.visible = false;
    post(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, frameFor(true, s.height),
         frameFor(false, s.height));
}

}  // namespace

void PlatformKeyboard::setKeyboardHeight(CGFloat height) {
    keyboardState().standardHeight = height;
}

CGFloat PlatformKeyboard::keyboardHeight() {
    return keyboardState().standardHeight;
}

bool PlatformKeyboard::isVisible() {
    return keyboardState().visible;
}

CGRect PlatformKeyboard::frame() {
    return frameFor(keyboardState().visible, keyboardState().height);
}

void PlatformKeyboard::inputDidBecomeFirstResponder(CGFloat inputViewHeight, CGFloat accessoryHeight) {
    auto& s = keyboardState();
    s.resignedDuringHandOver = false;
    CGFloat height =
        (inputViewHeight >= 0 ? inputViewHeight : s.standardHeight) + std::max<CGFloat>(0, accessoryHeight);
    if (!s.visible) {
        s.visible = true;
        s.height = height;
        post(UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, frameFor(false, height),
             frameFor(true, height));
    } else if (height != s.height) {
        CGRect begin = frameFor(true, s.height);
        s.height = height;
        post(nullptr, nullptr, begin, frameFor(true, height));
    }
}

void PlatformKeyboard::inputDidResignFirstResponder() {
    if (keyboardState().handingOver) {
        keyboardState().resignedDuringHandOver = true;
        return;
    }
    hide();
}

PlatformKeyboard::HandOver::HandOver() : previous_(keyboardState().handingOver) {
    keyboardState().handingOver = true;
}

PlatformKeyboard::HandOver::~HandOver() {
    keyboardState().handingOver = previous_;
    if (!previous_ && keyboardState().resignedDuringHandOver) {
        keyboardState().resignedDuringHandOver = false;
        hide();
    }
}

Json PlatformKeyboard::rectValue(CGRect rect) {
    return Json{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}

CGRect PlatformKeyboard::rectFromValue(const Json& value) {
    if (!value.is_object()) return CGRectZero;
    auto number = [&](const char* key) {
        auto found = value.find(key);
        return found != value.end() && found->is_number() ? JsonNumber::doubleValue(*found) : 0.0;
    };
    return CGRectMake(number("x"), number("y"), number("width"), number("height"));
}
