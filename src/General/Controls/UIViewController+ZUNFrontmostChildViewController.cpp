/*
 * Walks down from a controller to the one shown on top, one step per loop pass, and can start at
 * the root of the application delegate's window.
 */
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"

std::shared_ptr<UIViewController> zun_frontmostViewControllerFrom(const std::shared_ptr<UIViewController>& controller) {
    auto current = controller;
    while (current) {
        // Tested before the container cases, since a presented controller covers the whole
        // container. A tab bar whose selected navigation controller holds A and B, with B
        // presenting C, leads through B to C.
        if (auto presented = current->presentedViewController()) {
            current = presented;
        } else if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(current)) {
            // Calling back() on an empty list would be undefined, so the empty container is itself
            // the answer.
            if (navigation->viewControllers().empty()) return current;
            current = navigation->viewControllers().back();
        } else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(current)) {
            auto selected = tabs->selectedViewController();
            if (!selected) return current;
            current = selected;
        } else {
            return current;
        }
    }
    return nullptr;
}

std::shared_ptr<UIViewController> zun_appFrontmostViewController() {
    const auto delegate = UIApplication::sharedApplication()->delegate();
    const auto window = delegate ? delegate->window() : nullptr;
    return window ? zun_frontmostViewControllerFrom(window->rootViewController()) : nullptr;
}
