#pragma once
#include <memory>

class UIViewController;

// The controller on top of controller: what it presents (followed down), else
// a navigation controller's last child, a tab bar controller's selected child
// (each followed down; the container itself when it has none), else controller.
std::shared_ptr<UIViewController> zun_frontmostViewControllerFrom(const std::shared_ptr<UIViewController>& controller);

// The front-most controller of the application delegate's window, from its
// root; null when there is no delegate, window or root controller yet.
std::shared_ptr<UIViewController> zun_appFrontmostViewController();
