#pragma once

#include <memory>

#include "Platform/Foundation/NSObject.h"

class UILongPressGestureRecognizer;
class UINavigationBar;
class UINavigationController;

// Jump-back on a navigation bar: a long press on the bar offers every page of
// the navigation controller's stack. Main thread.

// Installs the long press on the bar for the navigation controller; nothing
// without a controller, and nothing when the bar already has it (the first
// controller stays the target).
void zun_setJumpBackNavigationBehaviorForNavigationController(
    const std::shared_ptr<UINavigationBar>& bar, const std::shared_ptr<UINavigationController>& navigation);
// Enables or disables the bar's long press; nothing on a bar without it.
void zun_setJumpBackNavigationBehaviorEnabled(UINavigationBar& bar, bool enabled);

// The bar's companion: owner bar, target navigation controller and the long
// press (platform defaults for duration and movement).
class ZUNJumpBackNavigationBarHelper : public NSObject {
public:
    // The helper of the bar, if it has one.
    static std::shared_ptr<ZUNJumpBackNavigationBarHelper> helperOf(UINavigationBar& bar);

    // Makes the long press and attaches it to the bar.
    void setOwner(const std::shared_ptr<UINavigationBar>& bar);
    void setTargetNavigationController(const std::shared_ptr<UINavigationController>& navigation);

    std::shared_ptr<UINavigationBar> owner() const { return owner_.lock(); }
    std::shared_ptr<UINavigationController> targetNavigationController() const { return target_.lock(); }
    const std::shared_ptr<UILongPressGestureRecognizer>& lpgr() const { return lpgr_; }

    // The long press began: open the page selector.
    void backButtonItemLongPressed();

private:
    void longPressed();

    std::weak_ptr<UINavigationBar> owner_;
    std::weak_ptr<UINavigationController> target_;
    std::shared_ptr<UILongPressGestureRecognizer> lpgr_;
};
