#pragma once

#include <functional>

#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UICollectionViewController.h"
#include "Platform/UIKit/UITableViewController.h"

class ZUNUITableView;

// The base of table screens: its table is a ZUNUITableView filling the view
// under the bars, scroll indicators hidden; page view, navigation-bar style,
// light status bar and tab bar hidden when pushed as ZUNUIViewController.
// Main thread.
class ZUNUITableViewController : public UITableViewController, public ZUNNavigationBarStyleScreen {
public:
    explicit ZUNUITableViewController(UITableViewStyle style = UITableViewStylePlain);

    Json entryParams;
    std::shared_ptr<ZUNUITableView> zunTableView();

    // A scroll-switch button for the list (laid out after each layout pass
    // while set); the completion runs at once.
    bool isAddScrollSwitchButton = false;
    void addScrollSwitchButtonWithCompletion(const std::function<void()>& completion);
    // Places the scroll-switch button; run at the end of each layout pass
    // while isAddScrollSwitchButton is set (the lists' switch installs it).
    std::function<void()> adjustScrollSwitchButtonFrame;
    void viewDidLayoutSubviews() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The bar style's part, then the progress HUD is dismissed.
    void viewWillDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
};

// The base of collection screens (no page background of its own).
class ZUNUICollectionViewController : public UICollectionViewController, public ZUNNavigationBarStyleScreen {
public:
    explicit ZUNUICollectionViewController(std::shared_ptr<UICollectionViewLayout> layout);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The bar style's part, then the progress HUD is dismissed.
    void viewWillDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override { return ZUNNavigationBarStyleOpaque; }
};

// A plain container page: the platform's behaviour only.
class ZUNContainerViewController : public UIViewController {};
