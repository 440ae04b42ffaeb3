#pragma once

#include <optional>
#include <string>

#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UIViewController.h"

// The base of nearly every screen: the style sheet's page background, a page
// view logged with the title to both analytics facades when the view loads,
// the navigation-bar style applied as it appears, a light status bar and the
// tab bar hidden when pushed. A subclass's own navigation item (styles 2
// and 3) is made on first need, since a base constructor cannot see the
// subclass's style. Main thread.
class ZUNUIViewController : public UIViewController, public ZUNNavigationBarStyleScreen {
public:
    ZUNUIViewController();

    // The entry parameters the screen was opened with (for subclasses).
    Json entryParams;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // The bar style's part, then the progress HUD is dismissed.
    void viewWillDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    // Also the own navigation item's title, when there is one.
    void setTitle(std::optional<std::string> title) override;

    // Pops the top screen (animated) when in a navigation stack above its
    // root; otherwise asks the presenter to dismiss (animated).
    void goBack();
};

// Logs the page view of a screen with its title to both facades.
void ZUNLogPageView(const std::optional<std::string>& title);
