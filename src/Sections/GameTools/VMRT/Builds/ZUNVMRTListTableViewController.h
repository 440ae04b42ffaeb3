#pragma once
// One list of published VMRT builds, as a tab of the build tool: the
// recommended builds (type 0, server "system"), the players' newest (1, and
// any other type, "latest") or the player's own (2, "mine"). Pages of ten are
// asked from GET "/lineups/l10/<recommend|players/newest|mine>/" with "type",
// "gameId" "l10", "start" and "span"; the list ends only when a next page
// brings no builds. A first page (first load, pull-to-refresh, retry)
// replaces the rows; an empty or failed first page keeps them.
//
// Rows open the build page, their skills the skill detail card, their
// authors the homepage. A build deleted on its page ("ZUNVMRTDeletLineup")
// leaves every list. The player's own list (with its uploads) subclasses it.
// Main thread only; answers hold the list weakly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"

class NSNotification;
class ZUNVMRTListModel;
class ZUNVMRTSkillItemModel;

// Posted by the build page once the server deleted a build; user info
// {"lineupID": the build's id}.
inline constexpr const char* ZUNVMRTDeletLineupNotification = "ZUNVMRTDeletLineup";
inline constexpr const char* ZUNVMRTDeletLineupIDKey = "lineupID";

class ZUNVMRTListTableViewController : public ZUNUITableViewController,
                                       public ZUNLoadingViewDelegate,
                                       public ZUNLineupViewControllerDelegate {
public:
    static constexpr const char* kEmptyTitle = "运筹帷幄，决胜月绫";
    static constexpr const char* kRefreshFailed = "刷新失败";
    static constexpr long kSpan = 10;

    static std::shared_ptr<ZUNVMRTListTableViewController> initWithType(std::uint64_t type);
    explicit ZUNVMRTListTableViewController(std::uint64_t type);
    ~ZUNVMRTListTableViewController() override;

    // "system" for 0, "mine" for 2, "latest" for anything else.
    static std::string typeStringFromType(std::uint64_t type);

    std::uint64_t type() const { return type_; }
    const std::vector<std::shared_ptr<ZUNVMRTListModel>>& dataSource() const { return dataSource_; }
    // Whether the first page has arrived (an empty one too): the list has rows,
    // possibly none, to show and to insert into.
    bool hasDataSource() const { return hasDataSource_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    std::uint64_t loadType() const { return loadType_; }
    void setLoadType(std::uint64_t loadType) { loadType_ = loadType; }
    std::int64_t startCount() const { return startCount_; }

    void viewDidLoad() override;

    void loadDataFirstTime();
    // One page for loadType: start 0, or the current row count for the next page.
    virtual void loadData();
    void refreshDataAndRemoveAll(bool removeAll);
    void refreshTableView(std::int64_t start);
    virtual void updateData();
    void calculateFrameOfTextViewAndCell();
    void setupLoadingView();
    void showCustomEmptyLoadingView();
    void expandDisplayCell(NSIndexPath indexPath);
    void showDetailOfSkillWithModel(const std::shared_ptr<ZUNVMRTSkillItemModel>& item, std::int64_t schoolId);
    void deleteLineupAction(const NSNotification& notification);

    void loadingViewDidTap(ZUNLoadingView& view) override;
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    std::vector<std::shared_ptr<ZUNVMRTListModel>>& mutableDataSource() { return dataSource_; }
    // Where the next page starts: after the rows shown.
    virtual std::int64_t nextPageStart() const { return static_cast<std::int64_t>(dataSource_.size()); }
    void handleReply(const Json& response, std::int64_t start);
    void handleFailure(const std::string& message, std::int64_t start);

private:
    void setupTableView();

    std::uint64_t type_ = 0;
    std::vector<std::shared_ptr<ZUNVMRTListModel>> dataSource_;
    bool hasDataSource_ = false;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::uint64_t loadType_ = 0;
    std::int64_t startCount_ = 0;
};
