#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"

class ZUNBaseGameModel;
class ZUNSpecialAreaStyleSheet;

// One tab of the zone list (mobile or PC games): one section, a row of
// heightOfRoleListCell per game in the given order. A tap on a row pushes the
// game page; a row's "打开专区" runs openSpecialAreaAction with the game's
// code. Every scroll runs didScrollBlock (the page places its head and tab
// control). Main thread only.
class ZUNSpecialAreaListTableViewController : public ZUNUITableViewController {
public:
    ZUNSpecialAreaListTableViewController();

    const std::vector<std::shared_ptr<ZUNBaseGameModel>>& dataSource() const { return dataSource_; }
    // Reloads the table.
    void setDataSource(std::vector<std::shared_ptr<ZUNBaseGameModel>> dataSource);
    std::function<void()> didScrollBlock;
    std::function<void(const std::string&)> openSpecialAreaAction;
    // The zone style sheet, taken when the view loads.
    ZUNSpecialAreaStyleSheet* css() const { return css_; }

    void viewDidLoad() override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    std::vector<std::shared_ptr<ZUNBaseGameModel>> dataSource_;
    ZUNSpecialAreaStyleSheet* css_ = nullptr;
};
