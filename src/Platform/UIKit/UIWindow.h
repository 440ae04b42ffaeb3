#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIViewController;

using UIWindowLevel = CGFloat;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

// The root of a view tree on screen. A new window is hidden; one window at a
// time is the key window. Its frame is in screen coordinates, and a view's
// "window coordinates" are the window's bounds coordinates.
class UIWindow : public UIView {
public:
    UIWindow();
    explicit UIWindow(CGRect frame);
    ~UIWindow() override;

    // Shows the window and makes it the key window.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Called when the window becomes or stops being the key window.
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();

    UIWindowLevel windowLevel() const { return windowLevel_; }
    void setWindowLevel(UIWindowLevel level) { windowLevel_ = level; }

    // The key window, or null.
    static std::shared_ptr<UIWindow> keyWindow();
    // The live windows, in the order they were made.
    static std::vector<std::shared_ptr<UIWindow>> windows();

    // The controller whose view fills the window. Setting it takes the old
    // root's view out and puts the new one's in, sized to the window; on a
    // visible window the roots get their appearance callbacks.
    const std::shared_ptr<UIViewController>& rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // The shared application.
    std::shared_ptr<UIResponder> nextResponder() const override;

private:
    UIWindowLevel windowLevel_ = UIWindowLevelNormal;
    std::shared_ptr<UIViewController> rootViewController_;
};

// The visible windows from back to front as the screen stacks them: by
// level, a window over the earlier-made ones of its level.
std::vector<std::shared_ptr<UIWindow>> PlatformWindowsOnScreen();
// The window a finger at the point (screen coordinates) touches: the front
// one whose hit test finds a view there; null when none does.
std::shared_ptr<UIWindow> PlatformWindowTouchedAt(CGPoint screenPoint);
