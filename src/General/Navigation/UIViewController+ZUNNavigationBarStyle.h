#pragma once

#include <cstdint>
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/UIKit/UINavigationBar.h"

class UINavigationController;
class UINavigationItem;
class UIViewController;
class UIVisualEffectView;

// How a screen wants the navigation bar: none, the navigation controller's
// shared bar, or a bar of its own (transparent, or styled by the screen).
// Screens with an own bar get it when the app's navigation controller has
// pushed them; their own navigation item exists from initialisation.
// Main thread.
enum ZUNNavigationBarStyle : std::uint8_t {
    ZUNNavigationBarStyleNone = 0,
    ZUNNavigationBarStyleOpaque = 1,
    ZUNNavigationBarStyleTransparent = 2,
    ZUNNavigationBarStyleCustom = 3,
};

// What a screen may override. The base controllers derive from it; any other
// controller answers the defaults.
class ZUNNavigationBarStyleScreen {
public:
    virtual ~ZUNNavigationBarStyleScreen() = default;
    // Opaque unless overridden.
    virtual std::uint8_t preferredNavigationBarStyle() const { return ZUNNavigationBarStyleOpaque; }
    // Style 3: colour or decorate the own bar.
    virtual void applyCustomNavigationBarStyle() {}
    // Whether a touch on an empty part of the own bar (x ≥ 100, bar
    // coordinates) stays with the bar; false lets it reach the content below.
    virtual bool pointHitInOwnedNavigationBar(CGPoint point) {
        (void)point;
        return true;
    }
};

std::uint8_t preferredNavigationBarStyle(const UIViewController& controller);
// Styles 1, 2 and 3 show a bar; 0 and anything above 3 do not.
bool shouldShowNavigationBar(std::uint8_t style);

// From the base controllers' initialisers (repeating it changes nothing more):
// hides the tab bar when pushed; styles 2 and 3 get their own item.
void viewControllerInitialize(UIViewController& controller);
// A new item whose back item is titled " " (no target, no action).
void createOwnedNavigationItem(UIViewController& controller);
// From the app's navigation controller right after the push: styles 2 and 3
// get their own bar.
void viewControllerDidPushed(UIViewController& controller);
void createOwnnedNavigationBar(UIViewController& controller);

// As the screen is about to appear (only for a screen directly in its
// navigation stack): remembers the navigation controller, shows or hides its
// bar by the style and styles the own bar.
void applyStyleWhenViewWillAppear(UIViewController& controller, bool animated);
void applyStyleWhenViewDidAppear(UIViewController& controller, bool animated);
void applyStyleWhenViewWillDisappear(UIViewController& controller, bool animated);
void applyStyleToNavigationBar(UIViewController& controller);

std::shared_ptr<UINavigationBar> ownedNavigationBar(const UIViewController& controller);
// A different bar first takes the previous one out of its superview.
void setOwnedNavigationBar(UIViewController& controller, std::shared_ptr<UINavigationBar> bar);
std::shared_ptr<UINavigationItem> ownedNavigationItem(const UIViewController& controller);
void setOwnedNavigationItem(UIViewController& controller, std::shared_ptr<UINavigationItem> item);
std::shared_ptr<UINavigationController> targetNavigationController(const UIViewController& controller);
void setTargetNavigationController(UIViewController& controller,
                                   const std::shared_ptr<UINavigationController>& navigation);
// The own bar or item when there is one, else the shared bar or the
// platform's item.
std::shared_ptr<UINavigationBar> properNavigationBar(UIViewController& controller);
std::shared_ptr<UINavigationItem> properNavigationItem(UIViewController& controller);
// The dark blur behind the own bar (the bar's lowest subview, reaching 20
// points up under the status bar, hidden until shown); made on first request,
// none without an own bar.
std::shared_ptr<UIVisualEffectView> navigationBarBlurryBackgroundView(UIViewController& controller);

// The dark blur behind a bar: the bar's bounds reaching 20 points up under
// the status bar, following the bar's size, touches passing through, with a
// #272C2F layer at the alpha over it. Not yet inserted anywhere.
std::shared_ptr<UIVisualEffectView> ZUNMakeBarBlurryBackgroundView(const UINavigationBar& bar, CGFloat tintAlpha);

// A screen's own bar. Touches on its empty parts right of x = 100 go to the
// content below when the owner says so.
class ZUNUIViewControllerOwnedNavigationBar : public UINavigationBar {
public:
    using UINavigationBar::UINavigationBar;
    std::shared_ptr<UIViewController> ownerViewController() const { return owner_.lock(); }
    void setOwnerViewController(const std::shared_ptr<UIViewController>& owner) { owner_ = owner; }
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    std::weak_ptr<UIViewController> owner_;
};

// The own bar's delegate: its back button pops the screen (animated) from the
// navigation controller; the bar never pops its own items.
class ZUNNavigationBarStyleNavigationBarDelegate : public NSObject, public UINavigationBarDelegate {
public:
    std::weak_ptr<UINavigationController> targetNavigationController;
    bool navigationBarShouldPopItem(const std::shared_ptr<UINavigationBar>& bar,
                                    const std::shared_ptr<UINavigationItem>& item) override;
};
