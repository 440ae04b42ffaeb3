#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/UIKit/NSIndexPath.h"

// The settings list of the "my" area: privacy (logged in only), feedback,
// rating the app, sharing the app and the about page. Rows are fixed; they
// follow the login state at each reload (the list reloads when the login
// changes, so it never acts on rows it has not shown). Main thread only.
class ZUNMySpaceAccountSettingsTableViewController : public ZUNUITableViewController {
public:
    static constexpr const char* kPrivicy = "ZUNMySpaceSettingTableViewCellTypePrivicy";
    static constexpr const char* kFeedback = "ZUNMySpaceSettingTableViewCellTypeFeedback";
    static constexpr const char* kRemark = "ZUNMySpaceSettingTableViewCellTypeRemark";
    static constexpr const char* kShare = "ZUNMySpaceSettingTableViewCellTypeShare";
    static constexpr const char* kAbout = "ZUNMySpaceSettingTableViewCellTypeAbout";
    // The my-space page lengths of the list.
    static constexpr CGFloat kHeaderHeight = 32.0 / 3.0;
    static constexpr CGFloat kRowHeight = 448.0 / 9.0;
    static constexpr const char* kShareText =
        "我正在用【澜庭游戏】APP。神秘攻略、独家礼包、大波美女都在等你，快来Duang一下！http://m.lanting.com/m/";

    explicit ZUNMySpaceAccountSettingsTableViewController(UITableViewStyle style = UITableViewStyleGrouped);

    // The rows for the login state now.
    std::vector<std::vector<std::string>> cellTypeArray() const;
    // The type of a shown row ("" outside the rows shown).
    std::string cellTypeForIndexPath(NSIndexPath indexPath) const;
    static std::optional<std::string> cellTextForCellType(const std::string& type);
    void shareApp();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForFooterInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    // The rows of the last reload.
    std::vector<std::vector<std::string>> shownCellTypes_;
};
