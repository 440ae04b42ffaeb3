#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailGridView;

// The account management screen of a mobile account (the user centre's
// "mobile_manager" entry): the account name and three rows, the login
// password, the security e-mail and the security centre. The rows' state
// (0 not known yet, 1 not set, 2 set) comes from the account server; by it a
// row opens the security centre's pages or the set-password and bind-e-mail
// dialogs (status 4) over the dimmed screen. "切换帐号" (not for guests)
// logs out and shows the login screens.
//
// Layout: "CorvaneCoinrailMobileAccountManagerViewController" (a table) or
// "…-lan" (the landscape grid of phones, four cells to a row).
//
// Main thread only; the login model's answers arrive on the main queue.
class CorvaneCoinrailMobileAccountManagerViewController : public CorvaneCoinrailBaseViewController,
                                                          public UITableViewDataSource,
                                                          public UITableViewDelegate {
public:
    std::vector<Json> entrys;
    bool isGuestUser = false;

    std::shared_ptr<UIView> mavenWrapperView;
    std::shared_ptr<UILabel> accountLabel;
    std::shared_ptr<UITableView> manageTableView;       // portrait layout
    std::shared_ptr<CorvaneCoinrailGridView> gridView;  // landscape layout
    std::shared_ptr<UIView> coverView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initEntryInfo();
    void updateEntryInfoSucc(std::function<void()> success, std::function<void(long, const std::string&)> failure);
    void setupViews();
    void setupTableView();
    void setupGridView();
    void handleGridView(long tag);
    void actionForType(const std::string& type);
    void handleDialogDismiss();
    void accountButtonPressed();
    void changeUser();

    // The grid's cells of the latest layout, in entry order.
    const std::vector<std::shared_ptr<UIView>>& gridCells() const { return gridCells_; }

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 48; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void refreshLayout();
    void dimThenPresent(std::function<void()> present);
    void setupNavBar();
    Json* entryOfType(const std::string& type);
    std::vector<std::shared_ptr<UIView>> gridCells_;
};
