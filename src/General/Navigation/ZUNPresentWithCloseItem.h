#pragma once
#include <memory>

class UIViewController;

// Presents screen on the application's front-most controller, in a navigation
// controller of its own whose bar has "关闭" on the left, which dismisses it.
// False (nothing presented) without a screen or a controller to present from.
// Main thread only.
bool zun_presentOnFrontmostWithCloseItem(const std::shared_ptr<UIViewController>& screen);
