#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class NSNotification;
class PositionObj;

// The results screen of the position search: the rows of the positions list,
// told to resultBlock when tapped. It keeps its own copy of the positions it
// shows (setListItems replaces the copy and reloads the table), so the table
// never asks for a row its data no longer has. While the keyboard shows, the
// table ends above it. Main thread only.
class ZPPostsSearchedListViewController : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    using ResultBlock = std::function<void(const std::shared_ptr<PositionObj>& position)>;

    ~ZPPostsSearchedListViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    const std::vector<std::shared_ptr<PositionObj>>& listItems() const { return listItems_; }
    // Replaces the rows and reloads the table (when loaded).
    void setListItems(std::vector<std::shared_ptr<PositionObj>> items);
    const std::shared_ptr<UITableView>& searchedListTableView() const { return table_; }
    ResultBlock resultBlock;

    void onKeyboardFrameDidShowNotification(const NSNotification& notification);
    void onKeyboardWillHideNotification(const NSNotification& notification);

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    // 64 when the system is below 9 and its version text does not contain "8.4".
    static double keyboardExtraHeight();

    std::vector<std::shared_ptr<PositionObj>> listItems_;
    std::shared_ptr<UITableView> table_;
    CGRect tableFrame_{};
};
