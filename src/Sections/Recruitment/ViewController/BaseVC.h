#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIViewController.h"

// Base of every recruitment screen but the root: the theme's background, a
// custom back button (30 × 20, image "back", content left) whose tap runs
// onTouchBack, and the theme's status-bar style (from system version 7).
// Subclasses call BaseVC::viewDidLoad first. Main thread only.
class BaseVC : public UIViewController {
public:
    BaseVC();

    void viewDidLoad() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    // Sets the navigation title and remembers the last title that was not empty.
    void setTitle(std::optional<std::string> title) override;
    const std::string& lastTitle() const { return lastTitle_; }

    // Pops the navigation stack, animated; when nothing was popped (the first
    // screen of a presented navigation controller) dismisses, animated.
    virtual void onTouchBack();

private:
    std::string lastTitle_;
};
