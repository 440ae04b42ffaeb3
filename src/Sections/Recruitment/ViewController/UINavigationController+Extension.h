#pragma once
#include <memory>

class UINavigationController;
class UIViewController;

// Pops, animated, to the bottom-most screen of the stack that matches (for
// popToViewControllerByClass: is a T or of a subclass of T); nothing when the
// stack holds none. Main thread only.
void popToViewControllerMatching(const std::shared_ptr<UINavigationController>& navigation,
                                 bool (*matches)(const UIViewController&));

template <typename T>
void popToViewControllerByClass(const std::shared_ptr<UINavigationController>& navigation) {
    popToViewControllerMatching(
        navigation, [](const UIViewController& screen) { return dynamic_cast<const T*>(&screen) != nullptr; });
}
