#include "Platform/UIKit/PlatformKeyboard.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

struct KeyboardState {
    CGFloat standardHeight = PlatformKeyboard::kDefaultHeight;
    CGFloat height = PlatformKeyboard::kDefaultHeight;  // of the shown or last shown keyboard
    bool visible = false;
    bool handingOver = false;
    bool resignedDuringHandOver = false;
    // The hosted views of the input in charge, and the window showing them.
    std::shared_ptr<UIWindow> window;
    std::weak_ptr<UIView> inputView;
    std::weak_ptr<UIView> accessoryView;
};

// Never destroyed: the keyboard's window must not be torn down while the
// process's statics are.
KeyboardState& keyboardState() {
    static auto* s = new KeyboardState;
    return *s;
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

// Takes the hosted views out of the keyboard's window and hides it.
void unhost() {
    auto& s = keyboardState();
    for (auto* hosted : {&s.inputView, &s.accessoryView}) {
        if (auto view = hosted->lock(); view && s.window && view->superview() == s.window) view->removeFromSuperview();
        hosted->reset();
    }
    if (s.window) s.window->setHidden(true);
}

// Puts the views into the keyboard's window, laid out in the keyboard's
// frame: the accessory on top, the input view below it.
void host(const std::shared_ptr<UIView>& inputView, const std::shared_ptr<UIView>& accessoryView, CGFloat height) {
    auto& s = keyboardState();
    if (s.inputView.lock() != inputView || s.accessoryView.lock() != accessoryView) unhost();
    if (!inputView && !accessoryView) return;
    if (!s.window) {
        s.window = std::make_shared<UIWindow>(frameFor(true, height));
        s.window->setWindowLevel(PlatformKeyboard::kWindowLevel);
    }
    const CGRect frame = frameFor(true, height);
    s.window->setFrame(frame);
    const CGFloat accessoryHeight = accessoryView ? accessoryView->frame().size.height : 0;
    if (accessoryView) {
        accessoryView->setFrame(CGRectMake(0, 0, frame.size.width, accessoryHeight));
        s.window->addSubview(accessoryView);
    }
    if (inputView) {
        inputView->setFrame(CGRectMake(0, accessoryHeight, frame.size.width, inputView->frame().size.height));
        s.window->addSubview(inputView);
    }
    s.inputView = inputView;
    s.accessoryView = accessoryView;
    s.window->setHidden(false);
    s.window->layoutIfNeeded();
}

void hide() {
    auto& s = keyboardState();
    unhost();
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

void PlatformKeyboard::inputDidBecomeFirstResponder(const std::shared_ptr<UIView>& inputView,
                                                    const std::shared_ptr<UIView>& accessoryView) {
    inputDidBecomeFirstResponder(inputView ? inputView->frame().size.height : -1,
                                 accessoryView ? accessoryView->frame().size.height : 0);
    host(inputView, accessoryView, keyboardState().height);
}

std::shared_ptr<UIWindow> PlatformKeyboard::window() {
    auto& s = keyboardState();
    return s.window && !s.window->isHidden() ? s.window : nullptr;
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
