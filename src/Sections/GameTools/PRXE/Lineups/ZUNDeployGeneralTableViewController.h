#pragma once
// The base of the PRXE line-up lists (recommended, hottest, newest, the
// player's own): pages of ten from the server, pull-to-refresh and
// load-more, the loading, empty ("众将随时听命，望您指点江山") and failed
// placeholder, and the rows of a line-up deleted on its detail page dropped
// ("ZUNPRXEDeletLineup"). A list shows PRXE line-up records in the PRXE list
// cells; a row tap opens the detail page through the row's bar. Subclasses
// give the request type, the cells and the record type. Main thread only;
// answers and cell blocks hold the list weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"

class ZUNPRXELineupModel;
class ZUNPRXEGCStyleSheet;

class ZUNDeployGeneralTableViewController : public ZUNUITableViewController,
                                            public ZUNLoadingViewDelegate,
                                            public ZUNLineupViewControllerDelegate {
public:
    static constexpr const char* kEmptyTitle = "众将随时听命，望您指点江山";
    static constexpr const char* kRefreshFailed = "刷新失败";
    static constexpr long kSpan = 10;

    // type: the request's "type" ("system", "hotest", "latest", "mine").
    explicit ZUNDeployGeneralTableViewController(std::string type);
    ~ZUNDeployGeneralTableViewController() override;

    void viewDidLoad() override;

    const std::string& type() const { return type_; }
    std::uint64_t loadType() const { return loadType_; }
    void setLoadType(std::uint64_t loadType) { loadType_ = loadType; }
    std::vector<std::shared_ptr<ZUNPRXELineupModel>>& dataSource() { return dataSource_; }
    const std::vector<std::shared_ptr<ZUNPRXELineupModel>>& dataSource() const { return dataSource_; }
    std::int64_t startCount() const { return startCount_; }
    void setStartCount(std::int64_t count) { startCount_ = count; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    ZUNPRXEGCStyleSheet* prxeCss() const { return css_; }

    virtual void setupTableView();
    virtual void setupLoadingView();
    void loadDataFirstTime();
    // One page: start 0, or nextPageStart() while loading more.
    virtual void loadData();
    // Where the next page starts: the row count.
    virtual std::int64_t nextPageStart() const { return static_cast<std::int64_t>(dataSource_.size()); }
    // Paging back to the start; the rows stay.
    void refreshDataAndRemoveAll(bool removeAll);
    void refreshTableView(std::int64_t start);
    // Run before rows are shown. Base: nothing.
    virtual void updateData() {}
    // Each record's type and layout for the list's width.
    virtual void calculateFrameOfTextViewAndCell() {}
    void showCustomEmptyLoadingView();
    void showDetail(const Json& lineup, long index);
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>&) override {}
    virtual void expandDisplayCell(NSIndexPath indexPath);
    void deleteLineupAction(const NSNotification& notification);
    void loadingViewDidTap(ZUNLoadingView& view) override;

    // Table: one section, rows of dataSource, a 0.1 header and a 20 footer.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    CGFloat heightForFooterInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    // The record's row height: fullCellHeight expanded, else cellHeight.
    static CGFloat rowHeightForRecord(const ZUNPRXELineupModel& record);
    // Sets type and layout of every row.
    void calculateFramesWithType(std::int64_t recordType);
    // The answer of a page requested from start.
    virtual void pageLoaded(const Json& lineups, std::int64_t start);
    void pageFailed(const std::optional<std::string>& message);

private:
    std::string type_;
    std::uint64_t loadType_ = 0;
    std::vector<std::shared_ptr<ZUNPRXELineupModel>> dataSource_;
    std::int64_t startCount_ = 0;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    ZUNPRXEGCStyleSheet* css_ = nullptr;
    std::shared_ptr<void> deleteObserver_;
};

// The recommended line-ups ("system", records of type 1).
class ZUNDeployGeneralRecommandTableViewController : public ZUNDeployGeneralTableViewController {
public:
    ZUNDeployGeneralRecommandTableViewController();
    void viewDidLoad() override;
    void calculateFrameOfTextViewAndCell() override;
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
};

// The players' hottest line-ups ("hotest", records of type 2).
class ZUNDeployGeneralHotestTableViewController : public ZUNDeployGeneralTableViewController {
public:
    ZUNDeployGeneralHotestTableViewController();
    void viewDidLoad() override;
    void calculateFrameOfTextViewAndCell() override;
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    explicit ZUNDeployGeneralHotestTableViewController(std::string type);
};

// The players' newest line-ups ("latest").
class ZUNDeployGeneralLatestTableViewController : public ZUNDeployGeneralHotestTableViewController {
public:
    ZUNDeployGeneralLatestTableViewController();
};
