#pragma once
// The app's delegate as far as screens see it: it answers the app's window,
// so what looks for the front-most controller (alerts, sheets) finds the
// screens a test put in that window. The test keeps the window: the delegate
// holds it weakly, so nothing of the test outlives it in the application.
#include <memory>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"

class AppWindowTestDelegate : public UIApplicationDelegate {
public:
    explicit AppWindowTestDelegate(const std::shared_ptr<UIWindow>& window) : window_(window) {}
    std::shared_ptr<UIWindow> window() const override { return window_.lock(); }

    // Installs a delegate answering that window as the app's.
    static void install(const std::shared_ptr<UIWindow>& window) {
        UIApplication::sharedApplication()->setDelegate(std::make_shared<AppWindowTestDelegate>(window));
    }

private:
    std::weak_ptr<UIWindow> window_;
};
