#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIResponder;
class UIView;

inline constexpr const char* UIMenuControllerWillShowMenuNotification = "UIMenuControllerWillShowMenuNotification";
inline constexpr const char* UIMenuControllerDidShowMenuNotification = "UIMenuControllerDidShowMenuNotification";
inline constexpr const char* UIMenuControllerWillHideMenuNotification = "UIMenuControllerWillHideMenuNotification";
inline constexpr const char* UIMenuControllerDidHideMenuNotification = "UIMenuControllerDidHideMenuNotification";

// One custom entry of the edit menu: a title and the action (selector name,
// e.g. "reply:") sent through the responder chain.
struct UIMenuItem {
    std::string title;
    std::string action;
};

// The edit menu (copy, paste, …, then the custom items). Showing needs a
// target rect in a view that is in a window and a first responder; the menu
// shows the standard actions and items the first responder's chain can
// perform (canPerformAction). A tap on an entry (simulateTapOnMenuItem) hides
// the menu and sends its action to the first responder's targetForAction
// (performAction).
class UIMenuController : public NSObject {
public:
    static std::shared_ptr<UIMenuController> sharedMenuController();

    const std::vector<UIMenuItem>& menuItems() const { return menuItems_; }
    void setMenuItems(std::vector<UIMenuItem> items) { menuItems_ = std::move(items); }
    void setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view);
    CGRect menuFrame() const { return targetRect_; }
    bool isMenuVisible() const { return visible_; }
    // Posts the will/did show or hide notifications when the state changes;
    // showing fails (stays hidden) without a target view in a window or
    // without entries to show.
    void setMenuVisible(bool visible, bool animated = false);
    void update() {}

    // The entries now shown: the standard actions' selector names ("cut:",
    // "copy:", "paste:", "select:", "selectAll:", "delete:") and the custom
    // items' actions, in order.
    std::vector<std::string> visibleActions() const { return visibleActions_; }
    // Answers false when the action is not shown or nobody performed it.
    bool simulateTapOnMenuItem(const std::string& action);

private:
    std::vector<std::string> collectActions() const;

    std::vector<UIMenuItem> menuItems_;
    std::weak_ptr<UIView> targetView_;
    CGRect targetRect_{};
    bool visible_ = false;
    std::vector<std::string> visibleActions_;
};
