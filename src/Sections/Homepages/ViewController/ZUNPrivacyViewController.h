#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewCell.h"
#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/Foundation/PassKey.h"

class UISwitch;

// A table row (always the value-1 style) with a switch at its right edge;
// switchChangedTo runs with the new value after each change by the user.
class ZUNUIRightSwitchTableViewCell : public ZUNUITableViewCell {
public:
    ZUNUIRightSwitchTableViewCell(PassKey<ZUNUIRightSwitchTableViewCell>, UITableViewCellStyle style,
                                  std::optional<std::string> reuseIdentifier);
    static std::shared_ptr<ZUNUIRightSwitchTableViewCell> initWithStyle(UITableViewCellStyle style,
                                                                        std::optional<std::string> reuseIdentifier);

    const std::shared_ptr<UISwitch>& switchControl() const { return switchControl_; }
    std::function<void(bool)> switchChangedTo;
    void setSwitchOn(bool on, bool animated);
    void switchChanged();

private:
    void setupForDefaultStyleCell();
    void setupSwitch();

    std::shared_ptr<UISwitch> switchControl_;
};

// The privacy settings screen of the account settings: one switch row,
// "允许别人看到我的游戏角色", read and sent through ZUNPrivacy. A change is
// sent at once; a failure turns the switch back and shows "设置失败". The
// profile is refreshed after each success and when the screen goes away.
// Main thread only.
class ZUNPrivacyViewController : public ZUNUITableViewController {
public:
    static constexpr const char* kAllowSeeGameRuleType = "ZUNMySpaceProvacyTableViewCellTypeAllowSeeGameRule";

    explicit ZUNPrivacyViewController(UITableViewStyle style = UITableViewStyleGrouped);
    // The screen registry's factory: {"style": "grouped" or "plain"}.
    static std::shared_ptr<UIViewController> initWithArguments(const Json& arguments);

    const std::vector<std::vector<std::string>>& cellTypeArray() const { return cellTypeArray_; }
    std::string cellTypeForIndexPath(NSIndexPath indexPath) const;
    static std::optional<std::string> cellTextForCellType(const std::string& type);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override;
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override;

private:
    std::vector<std::vector<std::string>> cellTypeArray_{{kAllowSeeGameRuleType}};
};
