#pragma once
#include <memory>

#include "Platform/UIKit/UISearchController.h"

// The recruitment search controller: the theme's status-bar style from system
// version 7 (the default style before). Main thread only.
class UISearchControllerEx : public UISearchController {
public:
    using UISearchController::UISearchController;
    UIStatusBarStyle preferredStatusBarStyle() const override;
};
