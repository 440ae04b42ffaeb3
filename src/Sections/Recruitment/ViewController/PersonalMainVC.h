#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

// A row of the personal centre: icon, text in the theme's large font and the
// disclosure arrow, on white.
class PersonalMainCell : public ItemCell {
public:
    PersonalMainCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
};

// The recruitment sub-app's personal-centre tab ("个人中心"): a fixed menu
// that opens the resume list, the applications, the favourites, my info,
// the passport screens (security-token host only) and feedback. In the
// "lockpip" host every row but feedback first sends an account whose
// passport is not bound (AppInfo lockpipBindingState other than 2) to
// "BindAccountVC". Rows follow AppInfo appName and the binding state afresh
// each time the screen appears. Screens of the centre that are not in the
// build open as the visible "not available" screen. Main thread only.
class PersonalMainVC : public BaseVC, public UITableViewDataSource, public UITableViewDelegate {
public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    // The screen a row opens now (binding rule included); null for a row the
    // table does not list.
    std::shared_ptr<UIViewController> screenForRow(NSIndexPath indexPath) const;

    NSInteger numberOfSectionsInTableView(UITableView&) override { return 4; }
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override { return 60; }
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 10; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::shared_ptr<UITableView> tableView_;
};
