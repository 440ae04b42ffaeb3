#include "Platform/UIKit/PlatformKeyboard.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformKeyboardView.h"
#include "Platform/UIKit/PlatformTextInputSettings.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

struct KeyboardState {
    std::optional<CGFloat> standardHeight;              // set: instead of the screen's
    CGFloat height = PlatformKeyboard::kDefaultHeight;  // of the shown or last shown keyboard
    bool visible = false;
    bool handingOver = false;
    bool resignedDuringHandOver = false;
    // The keyboard's window, the standard keys in it, and the hosted views of
    // the input in charge.
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<PlatformKeyboardView> keys;
    std::weak_ptr<UIView> inputView;
    std::weak_ptr<UIView> accessoryView;
    // Counts the slides down: only the last one's end takes the window away.
    unsigned hides = 0;
};

// Never destroyed: the keyboard's window must not be torn down while the
// process's statics are.
KeyboardState& keyboardState() {
    static auto* s = new KeyboardState;
    return *s;
}

// The device's standard keyboard for the screen (without the predictions bar).
CGFloat screenKeyboardHeight() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    const bool landscape = screen.width > screen.height;
    if (PlatformDevice::model().find("iPad") != std::string::npos) return landscape ? 352 : 264;
    if (landscape) return 162;
    return screen.width >= 414 ? 226 : PlatformKeyboard::kDefaultHeight;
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

// Takes the hosted views out of the keyboard's window.
void unhostViews() {
    auto& s = keyboardState();
    for (auto* hosted : {&s.inputView, &s.accessoryView}) {
        if (auto view = hosted->lock(); view && s.window && view->superview() == s.window) view->removeFromSuperview();
        hosted->reset();
    }
}

// Moves the keyboard's window to frame over the keyboard's animation.
void slideWindow(CGRect frame, std::function<void(bool)> completion) {
    auto window = keyboardState().window;
    UIView::animateWithDuration(
        PlatformKeyboard::kAnimationDuration, 0,
        UIViewAnimationOptionBeginFromCurrentState | UIViewAnimationOptionCurveEaseInOut,
        [&] { window->setFrame(frame); }, std::move(completion));
}

// Shows the keyboard's window at the keyboard's frame with the input's
// views: the accessory on top, the input view (else the standard keys)
// below it. A window that was off screen slides up from below it.
void host(const std::shared_ptr<UIView>& inputView, const std::shared_ptr<UIView>& accessoryView,
          const UITextInputTraits& traits, CGFloat height) {
    auto& s = keyboardState();
    if (s.inputView.lock() != inputView || s.accessoryView.lock() != accessoryView) unhostViews();
    const CGRect frame = frameFor(true, height);
    if (!s.window) {
        s.window = std::make_shared<UIWindow>(frameFor(false, height));
        s.window->setWindowLevel(PlatformKeyboard::kWindowLevel);
        s.keys = std::make_shared<PlatformKeyboardView>(CGRectMake(0, 0, frame.size.width, height));
    }
    ++s.hides;  // a slide down under way no longer takes the window away
    if (s.window->isHidden()) s.window->setFrame(frameFor(false, height));
    const CGFloat accessoryHeight = accessoryView ? accessoryView->frame().size.height : 0;
    s.keys->setTraits(traits);
    s.keys->setHidden(inputView != nullptr);
    s.keys->setFrame(CGRectMake(0, accessoryHeight, frame.size.width, height - accessoryHeight));
    if (accessoryView) {
        accessoryView->setFrame(CGRectMake(0, 0, frame.size.width, accessoryHeight));
        s.window->addSubview(accessoryView);
    }
    if (inputView) {
        inputView->setFrame(CGRectMake(0, accessoryHeight, frame.size.width, inputView->frame().size.height));
        s.window->addSubview(inputView);
    }
    // The keys after the input's views (the accessory first in the tree).
    s.window->addSubview(s.keys);
    s.inputView = inputView;
    s.accessoryView = accessoryView;
    s.window->setHidden(false);
    s.window->layoutIfNeeded();
    if (!CGRectEqualToRect(s.window->frame(), frame)) slideWindow(frame, nullptr);
}

void hide() {
    auto& s = keyboardState();
    if (!s.visible) {
        unhostViews();
        if (s.window) s.window->setHidden(true);
        return;
    }
    s.visible = false;
    post(UIKeyboardWillHideNotification, UIKeyboardDidHideNotification, frameFor(true, s.height),
         frameFor(false, s.height));
    if (!s.window || s.window->isHidden()) return;
    // The views slide down with the keyboard and leave its window at the end.
    const unsigned hide = ++s.hides;
    slideWindow(frameFor(false, s.height), [hide](bool) {
        auto& s = keyboardState();
        if (s.hides != hide || s.visible) return;
        unhostViews();
        s.window->setHidden(true);
    });
}

}  // namespace

void PlatformKeyboard::setKeyboardHeight(CGFloat height) {
    keyboardState().standardHeight = height;
}

CGFloat PlatformKeyboard::keyboardHeight() {
    return keyboardState().standardHeight.value_or(screenKeyboardHeight());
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
        (inputViewHeight >= 0 ? inputViewHeight : keyboardHeight()) + std::max<CGFloat>(0, accessoryHeight);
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

void PlatformKeyboard::inputDidBecomeFirstResponder(const PlatformTextInputSettings& input) {
    const auto& inputView = input.inputView();
    const auto& accessoryView = input.inputAccessoryView();
    inputDidBecomeFirstResponder(inputView ? inputView->frame().size.height : -1,
                                 accessoryView ? accessoryView->frame().size.height : 0);
    host(inputView, accessoryView, input.traits(), keyboardState().height);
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
