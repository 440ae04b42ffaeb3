#pragma once
#include "General/BaseControllers/ZUNUITableViewController.h"

// The notification settings table: nothing of its own beyond the base table
// screen, and nothing opens it yet.
class ZUNNewsNotificationSettingViewController : public ZUNUITableViewController {
public:
    using ZUNUITableViewController::ZUNUITableViewController;
    ~ZUNNewsNotificationSettingViewController() override;
};
