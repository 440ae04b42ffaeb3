#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UITableViewCell.h"

class NSNotification;
class UIActivityIndicatorView;
class ZUNRegion;

// Posted by a level page when a last-level place is chosen; user info
// {"subTitleAreas": the names chosen, in order}.
inline constexpr const char* ZUNLastLevelAreaSelectedNotificaction = "ZUNLastLevelAreaSelectedNotificaction";

// The current-location row: 0 locating, 1 failed (tap to retry), 2 located.
class ZUNCurrentPositionTableViewCell : public UITableViewCell {
public:
    explicit ZUNCurrentPositionTableViewCell(std::optional<std::string> reuseIdentifier = std::nullopt);

    long status() const { return status_; }
    long cellStatus() const { return status_; }
    void setStatus(long status);
    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }

    void startLoading();
    void stopLoading();
    void error();
    void layoutSubviews() override;

private:
    // A finished look-up: its status, the pin's picture and the row's text.
    void showOutcome(long status, const char* image, const std::optional<std::string>& text);

    long status_ = 0;
    std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_;
};

// The region picker: the place found from the current location, provinces
// from the districts file (then cities and districts on pushed level pages)
// and "海外地区". It only reports the region chosen through its completion;
// the owner saves it and leaves the pushed pages. Main thread only.
class ZUNPositionViewController : public ZUNUITableViewController {
public:
    using Completion = std::function<void(const std::shared_ptr<ZUNRegion>& region)>;

    static std::shared_ptr<ZUNPositionViewController> initWithCompletion(Completion completion);
    explicit ZUNPositionViewController(PassKey<ZUNPositionViewController>);
    ~ZUNPositionViewController() override;

    Completion complete;

    // Three sections: the current-location row, the provinces, 海外地区.
    const std::vector<Json>& dataSource() const { return dataSource_; }
    const std::optional<std::vector<std::string>>& address() const { return address_; }
    const std::shared_ptr<ZUNCurrentPositionTableViewCell>& currentPositionCell() const { return currentPositionCell_; }

    void loadData();
    // Puts the user's province first (exchanged with the first one).
    void reorderLevels();
    void requestAddress();
    bool isLastLevel(NSIndexPath indexPath) const;

    void viewDidLoad() override;
    NSInteger numberOfSectionsInTableView(UITableView&) override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override;
    CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 0.1; }
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, NSInteger section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView&, NSInteger) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void lastLevelAreas(const NSNotification& notification);
    void report(const std::vector<std::string>& names);

    std::vector<Json> dataSource_;
    std::optional<std::vector<std::string>> address_;
    std::shared_ptr<ZUNCurrentPositionTableViewCell> currentPositionCell_;
};

// One level below a province: its cities, or a city's districts, to any
// depth. A leaf posts ZUNLastLevelAreaSelectedNotificaction with the names
// chosen; any other row pushes the next level.
class ZUNPositionLevelViewController : public ZUNUITableViewController {
public:
    ZUNPositionLevelViewController();

    // The entries of this level.
    Json info = Json::array();
    const std::vector<std::string>& history() const { return history_; }
    // The user's region as names; the first entry matching one comes first.
    void setHistory(std::vector<std::string> history);
    std::vector<std::string> subAreaTitles;

    void addSubAreaTitle(const std::string& title);
    void reOrderLevels();
    bool isLastLevel(NSIndexPath indexPath) const;
    std::optional<std::string> addressName(NSIndexPath indexPath) const;

    void viewDidLoad() override;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    std::vector<std::string> history_;
};
