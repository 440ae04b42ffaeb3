#include "Platform/UIKit/UIMenuController.h"

#include <algorithm>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UIView.h"

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() {
    static auto menu = std::make_shared<UIMenuController>();
    return menu;
}

void UIMenuController::setTargetRect(CGRect rect, const std::shared_ptr<UIView>& view) {
    targetView_ = view;
    targetRect_ = rect;
}

std::vector<std::string> UIMenuController::collectActions() const {
    std::vector<std::string> actions;
    auto responder = UIResponder::currentFirstResponder();
    if (!responder) return actions;
    auto sender = std::const_pointer_cast<UIMenuController>(self<UIMenuController>());
    auto offered = [&](const std::string& action) { return responder->targetForAction(action, sender) != nullptr; };
    for (const char* standard : {"cut:", "copy:", "paste:", "select:", "selectAll:", "delete:"})
        if (offered(standard)) actions.push_back(standard);
    for (const auto& item : menuItems_)
        if (offered(item.action)) actions.push_back(item.action);
    return actions;
}

void UIMenuController::setMenuVisible(bool visible, bool) {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<UIMenuController>();
    if (visible) {
        auto view = targetView_.lock();
        auto actions = collectActions();
        if (!view || !view->window() || actions.empty()) return;
        visibleActions_ = std::move(actions);
        if (visible_) return;
        center->postNotificationName(UIMenuControllerWillShowMenuNotification, me);
        visible_ = true;
        center->postNotificationName(UIMenuControllerDidShowMenuNotification, me);
        return;
    }
    if (!visible_) return;
    center->postNotificationName(UIMenuControllerWillHideMenuNotification, me);
    visible_ = false;
    visibleActions_.clear();
    center->postNotificationName(UIMenuControllerDidHideMenuNotification, me);
}

bool UIMenuController::simulateTapOnMenuItem(const std::string& action) {
    if (!visible_ || std::find(visibleActions_.begin(), visibleActions_.end(), action) == visibleActions_.end())
        return false;
    auto me = self<UIMenuController>();
    setMenuVisible(false);
    auto responder = UIResponder::currentFirstResponder();
    auto target = responder ? responder->targetForAction(action, me) : nullptr;
    return target && target->performAction(action, me);
}
