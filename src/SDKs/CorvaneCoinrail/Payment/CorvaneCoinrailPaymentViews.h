#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIView.h"

class CorvaneCoinrailBaseViewController;
class UIButton;
class UIFont;
class UILabel;
class UIViewController;

// What the payment and user-centre screens share. Main thread only.

// The bar of the payment and user-centre screens: an 80 × 44 left item
// holding a 44 × 44 button with "CorvaneCoinrail.bundle/web-back.png"
// centred at (10, 22) that runs `back` on touch-up-inside; an opaque bar
// with the background image "CorvaneCoinrail.bundle/navbar.png" and black
// titles in the system font of 17 points; the title. Answers the button.
std::shared_ptr<UIButton> CorvaneCoinrailRenderPaymentBar(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen, const std::string& title,
    std::function<void()> back);

// The right bar item of the user centre's screens: a 60 × 44 button titled
// "切换帐号" in the theme's green text colour, system font 15, sending
// `action` on the given control events.
std::shared_ptr<UIButton> CorvaneCoinrailRenderSwitchAccountButton(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen, std::function<void()> action,
    unsigned long events);

// The one-line width of a text in a font (the system font of 17 points when
// none is given).
CGFloat CorvaneCoinrailTextWidth(const std::string& text, const std::shared_ptr<UIFont>& font);

bool CorvaneCoinrailDeviceIsPad();
// The status bar in landscape, left or right.
bool CorvaneCoinrailStatusBarIsLandscape();
// A value by the device: the pad's on a pad, else the phone's.
inline CGFloat CorvaneCoinrailPadOr(CGFloat phone, CGFloat pad) {
    return CorvaneCoinrailDeviceIsPad() ? pad : phone;
}

// A screen of the SDK's registry, made for the nib with the parameters and
// given the delegate of `opener`; pushed (animated) on the opener's stack.
// Answers the screen, null when it is not registered (logged) or the opener
// has no stack.
std::shared_ptr<UIViewController> CorvaneCoinrailPushScreen(
    const std::shared_ptr<CorvaneCoinrailBaseViewController>& opener, const std::string& className,
    const std::string& nib, const Json& params);

// Adds a one-tap recogniser to the view that calls `action` on the screen
// (held weakly) and lets the view take touches.
// Answers the recogniser.
template <typename Screen>
std::shared_ptr<UITapGestureRecognizer> CorvaneCoinrailAddTap(
    const std::shared_ptr<UIView>& view, const std::shared_ptr<Screen>& screen,
    std::function<void(Screen&, const std::shared_ptr<UIView>& tapped)> action) {
    std::weak_ptr<Screen> weak = screen;
    std::weak_ptr<UIView> weakView = view;
    auto recognizer = std::make_shared<UITapGestureRecognizer>(
        nullptr, [weak, weakView, action = std::move(action)](const std::shared_ptr<UIGestureRecognizer>&) {
            const auto strong = weak.lock();
            if (strong) action(*strong, weakView.lock());
        });
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(recognizer);
    return recognizer;
}
