#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"

class PlatformTextInputSettings;
class UIView;
class UIWindow;

inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* UIKeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* UIKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
inline constexpr const char* UIKeyboardIsLocalUserInfoKey = "UIKeyboardIsLocalUserInfoKey";

// The simulated on-screen keyboard. It shows when a text input becomes first
// responder in a window and hides when the last one resigns (moving between
// inputs keeps it up, changing its frame when the height changes).
//
// Notifications (default centre, no sender): showing posts WillChangeFrame
// and WillShow at once, DidChangeFrame and DidShow kAnimationDuration later
// on the platform clock; hiding likewise with WillHide/DidHide; a height
// change WillChangeFrame then DidChangeFrame. User info: begin and end
// frames in screen coordinates as {"x","y","width","height"} objects
// (rectValue / rectFromValue), duration 0.25, curve 7, is-local true.
//
// Height: the standard keyboard's (the device's for the screen, unless set:
// 216 on phones up to 375 points wide, 226 on wider ones, 162 in landscape;
// 264 on a tablet, 352 in landscape; an input view's own height replaces it)
// plus the input accessory view's height. Shown frame: (0, screen height −
// height, screen width, height); hidden: the same just below the screen.
//
// The keyboard is on screen as the device shows it, in the keyboard's own
// window (above every other level, never the key window) whose frame is the
// keyboard's: the input accessory view at its top and under it the input's
// input view, else the standard keyboard's keys (PlatformKeyboardView, drawn
// for the input's keyboard and return key types). The window slides up from
// below the screen as the keyboard shows and down as it hides (over
// kAnimationDuration, as the notifications say), and moves to a new height.
// A person taps the accessory and input views there; typing goes to the
// first responder directly.
class PlatformKeyboard {
public:
    // The standard keyboard's height on the default phone (375 × 667).
    static constexpr CGFloat kDefaultHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr long kAnimationCurve = 7;

    // The standard keyboard's height from now on, instead of the screen's.
    static void setKeyboardHeight(CGFloat height);
    static CGFloat keyboardHeight();
    static bool isVisible();
    // Where it is now (below the screen when hidden).
    static CGRect frame();

    // The keyboard's state and notifications alone, nothing on screen (for
    // tests). inputViewHeight < 0: the standard keyboard.
    static void inputDidBecomeFirstResponder(CGFloat inputViewHeight, CGFloat accessoryHeight);
    // For text inputs: the keyboard for the input's views (input view and
    // accessory, either may be null: the standard keyboard, no accessory)
    // and traits, on screen in the keyboard's window.
    static void inputDidBecomeFirstResponder(const PlatformTextInputSettings& input);
    // The keyboard's window while the keyboard is on screen (until it has
    // slid down); null otherwise.
    static std::shared_ptr<UIWindow> window();
    static constexpr CGFloat kWindowLevel = 10000000;
    static void inputDidResignFirstResponder();
    // While one lives, a resigning input does not hide the keyboard (the
    // next one is taking over); when it ends and no input took over, the
    // keyboard hides.
    class HandOver {
    public:
        HandOver();
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;

    private:
        bool previous_;
    };

    static Json rectValue(CGRect rect);
    // A zero rectangle for anything else.
    static CGRect rectFromValue(const Json& value);
};
