#include "Platform/UIKit/UIWindow.h"

#include <algorithm>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"

namespace {
std::weak_ptr<UIWindow>& keyWindowReference() {
    static std::weak_ptr<UIWindow> window;
    return window;
}
// Never destroyed: windows kept by objects that live until exit (the shared
// application's delegate holds the app's window) leave the list while the
// process's statics are being destroyed.
std::vector<UIWindow*>& liveWindows() {
    static auto* windows = new std::vector<UIWindow*>;
    return *windows;
}
}  // namespace

UIWindow::UIWindow() : UIWindow(UIScreen::mainScreen()->bounds()) {}

UIWindow::UIWindow(CGRect frame) : UIView(frame) {
    setHidden(true);
    liveWindows().push_back(this);
}

UIWindow::~UIWindow() {
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void UIWindow::makeKeyAndVisible() {
    const bool wasHidden = isHidden();
    setHidden(false);
    makeKeyWindow();
    // The root appears when its window is shown.
    if (wasHidden && rootViewController_ && rootViewController_->isViewLoaded() &&
        rootViewController_->view()->window().get() == this) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller) {
    if (controller == rootViewController_) return;
    auto old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    if (old && old->isViewLoaded() && old->view()->superview().get() == this) old->view()->removeFromSuperview();
    if (rootViewController_) {
        auto view = rootViewController_->view();
        view->setFrame(bounds());
        view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        insertSubview(view, 0);
    }
}

void UIWindow::makeKeyWindow() {
    auto previous = keyWindowReference().lock();
    if (previous.get() == this) return;
    if (previous) previous->resignKeyWindow();
    keyWindowReference() = self<UIWindow>();
    becomeKeyWindow();
}

bool UIWindow::isKeyWindow() const {
    return keyWindowReference().lock().get() == this;
}

void UIWindow::becomeKeyWindow() {}
void UIWindow::resignKeyWindow() {}

std::shared_ptr<UIWindow> UIWindow::keyWindow() {
    return keyWindowReference().lock();
}

std::vector<std::shared_ptr<UIWindow>> UIWindow::windows() {
    std::vector<std::shared_ptr<UIWindow>> result;
    for (UIWindow* window : liveWindows()) {
        if (auto owned = std::static_pointer_cast<UIWindow>(window->weak_from_this().lock())) result.push_back(owned);
    }
    return result;
}

std::shared_ptr<UIResponder> UIWindow::nextResponder() const {
    return UIApplication::sharedApplication();
}

std::vector<std::shared_ptr<UIWindow>> PlatformWindowsOnScreen() {
    auto windows = UIWindow::windows();
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](const auto& w) { return w->isHidden(); }),
                  windows.end());
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
    return windows;
}

std::shared_ptr<UIWindow> PlatformWindowTouchedAt(CGPoint screenPoint) {
    const auto windows = PlatformWindowsOnScreen();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        const CGRect frame = window->frame();
        const CGRect bounds = window->bounds();
        const CGPoint point = CGPointMake(screenPoint.x - frame.origin.x + bounds.origin.x,
                                          screenPoint.y - frame.origin.y + bounds.origin.y);
        if (window->hitTest(point, nullptr)) return window;
    }
    return nullptr;
}
