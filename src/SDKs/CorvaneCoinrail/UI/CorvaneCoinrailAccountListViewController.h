#pragma once
#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"

class CorvaneCoinrailAccountListManager;
class CorvaneCoinrailLoginModel;
class UIButton;

// The first screen of the login dialog when accounts are saved: one row per
// saved account (a tap logs in with it again), a last row that leads to the
// login screens for another account, and a management mode (the right bar
// button) in which rows show a delete button and the last row is gone.
//
// A login shows the row's spinner and blocks the list until it ends: a
// success closes the dialog 0.3 s later and hands the user to the host; a
// failure restores the row, then mobile accounts' codes go to the
// scheduler's prompts first, an expired mail account (1306) offers a fresh
// login with its name filled in, an expired microblog account logs in with
// the microblog app again, and other failures show their message.
// Deleting the last account closes the dialog and opens the login screens
// from the host's screen.
//
// Main thread only.
class CorvaneCoinrailAccountListViewController : public CorvaneCoinrailBaseViewController,
                                                 public UITableViewDataSource,
                                                 public UITableViewDelegate {
public:
    const std::shared_ptr<CorvaneCoinrailAccountListManager>& accountList() const { return accountList_; }
    const std::shared_ptr<UITableView>& accountListTableView() const { return accountListTableView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& manageButton() const { return manageButton_; }
    const std::shared_ptr<UIView>& splitLine() const { return splitLine_; }
    bool managementStatus() const { return managementStatus_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The bar buttons and a row's delete button.
    void close();
    void manageAccount();
    void deleteUser(NSInteger row);
    // Height 90 per account, 50 more for the last row outside management;
    // scrolls only when that would reach the bottom of the view.
    void updateTableViewFrame();

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void loginWithRow(size_t row);
    void checkTokenSuccWithUser(const std::shared_ptr<CorvaneCoinrailUser>& user, size_t row);
    void loginFailedAtRow(size_t row);
    void handleTimer(const std::shared_ptr<CorvaneCoinrailUser>& user);
    void reloadList();
    // "emailLogin" when only mail login is offered, else "loginChannel".
    static const char* loginEntryRoute();

    std::shared_ptr<CorvaneCoinrailAccountListManager> accountList_;
    std::shared_ptr<CorvaneCoinrailLoginModel> model_;
    std::shared_ptr<UITableView> accountListTableView_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> manageButton_;
    std::shared_ptr<UIView> splitLine_;
    bool managementStatus_ = false;
};
