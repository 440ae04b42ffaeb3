#include "Platform/UIKit/UITabBarController.h"

#include <algorithm>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarItem.h"
#include "Platform/UIKit/UIView.h"

UITabBarController::UITabBarController() = default;
UITabBarController::~UITabBarController() = default;

std::shared_ptr<UITabBar> UITabBarController::tabBar() {
    if (!tabBar_) {
        tabBar_ = std::make_shared<UITabBar>();
        tabBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
        // A finger on an item's button is the user's choice of that tab.
        std::weak_ptr<UITabBarController> weak = self<UITabBarController>();
        tabBar_->setPlatformItemTapHandler([weak](const std::shared_ptr<UITabBarItem>& item) {
            auto tabs = weak.lock();
            if (!tabs) return;
            for (unsigned long i = 0; i < tabs->tabs_.size(); ++i) {
                if (tabs->tabs_[i]->tabBarItem() == item) {
                    tabs->simulateTapOnTab(i);
                    return;
                }
            }
        });
        updateBarItems();
    }
    return tabBar_;
}

void UITabBarController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    setView(root);
    PlatformAppearanceSuppression quiet;
    if (auto selected = selectedViewController()) {
        selected->view()->setFrame(root->bounds());
        root->addSubview(selected->view());
    }
    root->addSubview(tabBar());
    updateTabBarVisibility();
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
    return selectedIndex_ < tabs_.size() ? tabs_[selectedIndex_] : nullptr;
}

std::shared_ptr<UIViewController> UITabBarController::childViewControllerForStatusBarStyle() const {
    return selectedViewController();
}

std::shared_ptr<UIViewController> UITabBarController::childViewControllerForStatusBarHidden() const {
    return selectedViewController();
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childrenForAppearanceForwarding() const {
    auto selected = selectedViewController();
    if (!selected) return {};
    return {selected};
}

void UITabBarController::updateBarItems() {
    if (!tabBar_) return;
    std::vector<std::shared_ptr<UITabBarItem>> items;
    for (const auto& c : tabs_) items.push_back(c->tabBarItem());
    tabBar_->setItems(std::move(items));
    auto selected = selectedViewController();
    tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool) {
    std::vector<std::shared_ptr<UIViewController>> unique;
    for (auto& c : controllers) {
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(std::move(c));
    }
    auto me = self<UITabBarController>();
    auto oldSelected = selectedViewController();
    const auto old = tabs_;
    for (const auto& c : old) {
        if (std::find(unique.begin(), unique.end(), c) == unique.end()) c->willMoveToParentViewController(nullptr);
    }
    std::vector<std::shared_ptr<UIViewController>> added;
    for (const auto& c : unique) {
        if (std::find(old.begin(), old.end(), c) == old.end()) {
            addChildViewController(c);
            added.push_back(c);
        }
    }
    tabs_ = std::move(unique);
    auto keep = std::find(tabs_.begin(), tabs_.end(), oldSelected);
    selectedIndex_ = tabs_.empty()         ? UITabBarControllerNoSelection
                     : keep != tabs_.end() ? static_cast<unsigned long>(keep - tabs_.begin())
                                           : 0;
    updateBarItems();
    showSelected(oldSelected, selectedViewController());
    for (const auto& c : old) {
        if (std::find(tabs_.begin(), tabs_.end(), c) == tabs_.end()) c->removeFromParentViewController();
    }
    for (const auto& c : added) c->didMoveToParentViewController(me);
}

void UITabBarController::setSelectedIndex(unsigned long index) {
    if (index >= tabs_.size()) return;
    auto from = selectedViewController();
    selectedIndex_ = index;
    updateBarItems();
    showSelected(from, selectedViewController());
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (!controller || it == tabs_.end()) return;
    setSelectedIndex(static_cast<unsigned long>(it - tabs_.begin()));
}

void UITabBarController::showSelected(const std::shared_ptr<UIViewController>& from,
                                      const std::shared_ptr<UIViewController>& to) {
    if (from == to || !isViewLoaded()) return;
    const auto state = appearanceState();
    const bool onScreen =
        view()->window() && (state == PlatformAppearanceState::appeared || state == PlatformAppearanceState::appearing);
    if (onScreen) {
        if (to) to->view();  // loaded before the outgoing controller hears of the change
        if (from) from->beginAppearanceTransition(false, false);
        if (to) to->beginAppearanceTransition(true, false);
    }
    {
        PlatformAppearanceSuppression quiet;
        if (from && from->isViewLoaded() && from->view()->superview() == view()) from->view()->removeFromSuperview();
        if (to) {
            to->view()->setFrame(view()->bounds());
            to->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
            view()->insertSubviewBelowSubview(to->view(), tabBar());
        }
    }
    if (onScreen && state == PlatformAppearanceState::appeared) {
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
    }
    updateTabBarVisibility();
}

bool UITabBarController::simulateTapOnTab(unsigned long index) {
    if (index >= tabs_.size()) return false;
    auto me = self<UITabBarController>();
    auto target = tabs_[index];
    if (!target->tabBarItem()->isEnabled()) return false;
    if (auto delegate = delegate_.lock()) {
        if (!delegate->tabBarControllerShouldSelectViewController(me, target)) return false;
    }
    if (index == selectedIndex_) {
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(target))
            navigation->popToRootViewControllerAnimated(true);
    } else {
        setSelectedIndex(index);
    }
    if (auto delegate = delegate_.lock()) delegate->tabBarControllerDidSelectViewController(me, target);
    return true;
}

void UITabBarController::updateTabBarVisibility() {
    if (!tabBar_) return;
    bool hide = false;
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(selectedViewController())) {
        const auto& stack = navigation->viewControllers();
        for (size_t i = 1; i < stack.size(); ++i) hide = hide || stack[i]->hidesBottomBarWhenPushed();
    }
    tabBar_->setHidden(hide);
}
