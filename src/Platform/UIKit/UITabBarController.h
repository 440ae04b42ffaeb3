#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIViewController.h"

class UITabBar;
class UITabBarController;

// Decides and hears of the user's tab choices. Methods are named after their
// whole selectors (both share their first keyword and arguments).
class UITabBarControllerDelegate {
public:
    virtual ~UITabBarControllerDelegate() = default;
    virtual bool tabBarControllerShouldSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                                            const std::shared_ptr<UIViewController>& controller) {
        (void)tabs, (void)controller;
        return true;
    }
    virtual void tabBarControllerDidSelectViewController(const std::shared_ptr<UITabBarController>& tabs,
                                                         const std::shared_ptr<UIViewController>& controller) {
        (void)tabs, (void)controller;
    }
};

inline constexpr unsigned long UITabBarControllerNoSelection = static_cast<unsigned long>(-1);

// Tabs of controllers with a tab bar at the bottom. Choosing a tab in code
// (setSelectedIndex) does not ask the delegate; a user's tap
// (simulateTapOnTab) does.
class UITabBarController : public UIViewController {
public:
    UITabBarController();
    ~UITabBarController() override;

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return tabs_; }
    // Nulls and duplicates are dropped. The selected controller stays
    // selected when it is in the new list; otherwise the first one is.
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers, bool animated = false);
    // UITabBarControllerNoSelection when there are no tabs.
    unsigned long selectedIndex() const { return selectedIndex_; }
    // Out of range: ignored.
    void setSelectedIndex(unsigned long index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    // Not one of the tabs: ignored.
    void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

    std::shared_ptr<UITabBar> tabBar();
    std::shared_ptr<UITabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UITabBarControllerDelegate>& delegate) { delegate_ = delegate; }

    // A user's tap on tab index: asks the delegate, selects, tells the
    // delegate. Tapping the selected tab of a navigation controller pops it to
    // its root (animated). Answers whether the tab was selected.
    bool simulateTapOnTab(unsigned long index);

    // Hides the tab bar while the selected navigation stack holds, above its
    // root, a controller that hides the bottom bar when pushed.
    void updateTabBarVisibility();

    void loadView() override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarStyle() const override;
    std::shared_ptr<UIViewController> childViewControllerForStatusBarHidden() const override;
    std::vector<std::shared_ptr<UIViewController>> childrenForAppearanceForwarding() const override;

private:
    void showSelected(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& to);
    void updateBarItems();

    std::vector<std::shared_ptr<UIViewController>> tabs_;
    unsigned long selectedIndex_ = UITabBarControllerNoSelection;
    std::shared_ptr<UITabBar> tabBar_;
    std::weak_ptr<UITabBarControllerDelegate> delegate_;
};
