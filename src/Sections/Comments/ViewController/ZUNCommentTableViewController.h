#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Comments/View/ZUNExpandableUserLabelView.h"

class UIControl;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNCommentTableViewCell;
class ZUNCommentViewControllerDataManager;
class ZUNUITableView;

// One table row: an item and its text state. heightCache holds the row's
// four text layouts (own / parent × collapsed / full, slot 2 × parent +
// expanded), each made on first use and kept until clearCache.
class ZUNCommentTableViewRowData : public NSObject {
public:
    bool expanded = false;
    bool parentExpanded = false;
    std::array<ZUNUserTextLayout, 4> heightCache;

    void clearCache() { heightCache = {}; }
    // The comment model or uploader; null for a row of neither kind.
    virtual std::shared_ptr<NSObject> item() const { return nullptr; }
};

class ZUNCommentModelTableViewData : public ZUNCommentTableViewRowData {
public:
    explicit ZUNCommentModelTableViewData(std::shared_ptr<ZUNCommentModel> model);
    std::shared_ptr<ZUNCommentModel> commentModel;
    std::shared_ptr<NSObject> item() const override;
};

class ZUNCommentModelUploaderTableViewData : public ZUNCommentTableViewRowData {
public:
    explicit ZUNCommentModelUploaderTableViewData(std::shared_ptr<ZUNCommentModelUploader> uploader);
    std::shared_ptr<ZUNCommentModelUploader> commentModelUploader;
    std::shared_ptr<NSObject> item() const override;
};

// One named section. Destroying it takes its first-cell indicator off the
// table.
class ZUNCommentTableViewSectionData {
public:
    explicit ZUNCommentTableViewSectionData(std::string name) : name(std::move(name)) {}
    ~ZUNCommentTableViewSectionData();
    ZUNCommentTableViewSectionData(const ZUNCommentTableViewSectionData&) = delete;
    ZUNCommentTableViewSectionData& operator=(const ZUNCommentTableViewSectionData&) = delete;

    std::string name;
    std::vector<std::shared_ptr<ZUNCommentTableViewRowData>> commentModelOrUploaders;
    std::shared_ptr<UIView> firstCellIndicatorView;
};

// The list half of every comment area: comments and pending uploads in
// named sections, pending uploads always above the comments of their
// section. Rows compute their text layouts once, for the screen width, and
// heights from them; the data manager names the sections and fills the
// cells. Items going in and out are ZUNCommentModel and
// ZUNCommentModelUploader objects, matched by their own equality; an item
// already in a section is not inserted again.
//
// Section operations on a name that names no section do nothing and answer
// nothing. Main thread only.
class ZUNCommentTableViewController : public ZUNUIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
public:
    using IndexSet = std::set<NSInteger>;
    using Items = std::vector<std::shared_ptr<NSObject>>;

    ZUNCommentTableViewController();
    ~ZUNCommentTableViewController() override;

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNCommentViewControllerDataManager>& dataManager() const { return dataManager_; }
    // Stores the manager, then runs its prepare.
    void setDataManager(std::shared_ptr<ZUNCommentViewControllerDataManager> manager);
    const std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>>& allData() const { return allData_; }

    // Sections.
    NSInteger addSectionWithName(const std::string& name);
    std::optional<NSInteger> sectionWithName(const std::string& name) const;
    std::string nameWithSection(NSInteger section) const;
    void setFirstCellIndicatorView(std::shared_ptr<UIView> view, const std::string& name);
    std::optional<Items> dataInSection(const std::string& name) const;
    std::optional<IndexSet> setData(const Items& items, const std::string& name);
    std::optional<IndexSet> addData(const Items& items, const std::string& name);
    std::optional<IndexSet> insertData(const Items& items, const IndexSet& indexes, const std::string& name);
    std::optional<IndexSet> removeData(const Items& items, const std::string& name);
    std::optional<NSIndexPath> indexPathForData(const std::shared_ptr<NSObject>& item, const std::string& name) const;
    void scrollToData(const std::shared_ptr<NSObject>& item, const std::string& name);
    // The rows only; the table view is not touched.
    std::optional<IndexSet> insertTableData(const Items& items, const IndexSet& indexes, const std::string& name);
    std::optional<IndexSet> removeTableData(const Items& items, const std::string& name);
    // The item of a row, or null.
    std::shared_ptr<NSObject> modelAtIndexPath(NSIndexPath indexPath) const;

    // Puts the uploaders at the top of the section (those already there are
    // dropped); upload true starts them.
    void commitCommentModelUploaders(const std::vector<std::shared_ptr<ZUNCommentModelUploader>>& uploaders,
                                     const std::string& name, bool upload);

    // Header above the comments.
    const std::shared_ptr<UIView>& tableViewHeaderView() const { return tableViewHeaderView_; }
    const std::shared_ptr<UIView>& contentTableHeaderView() const { return contentTableHeaderView_; }
    void setContentTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& commentTitleView() const { return commentTitleView_; }
    void setCommentTitleView(std::shared_ptr<UIView> view);
    bool showCommentTitle() const { return showCommentTitle_; }
    void setShowCommentTitle(bool show);
    void updateTableViewHeaderView();
    void showWithAnimation();

    // Empty indicator ("抢沙发啊！").
    const std::shared_ptr<UIControl>& emptyTableIndicatorControl() const { return emptyTableIndicatorControl_; }
    bool suppressUpdatingEmptyIndicator() const { return suppressUpdatingEmptyIndicator_; }
    void setSuppressUpdatingEmptyIndicator(bool suppress);
    bool needToShowEmptyIndicator() const;
    std::function<void()> touchEmptyIndicatorBlock;

    // Layouts and decoration.
    ZUNUserTextLayout textLayoutForIndexPath(NSIndexPath indexPath, bool parent, bool expanded);
    void updateDecoration();
    void updateVisibleCells();
    void updateEmptyIndicator();
    void updateSectionHeaders();
    void updateFirstLastFlagForCell(ZUNCommentTableViewCell& cell, NSIndexPath indexPath) const;
    // Drops every row's layouts (memory warning).
    void clearLayout();

    // View life cycle.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // Table.
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRow() const override { return true; }
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    ZUNCommentTableViewSectionData* section(const std::string& name) const;
    void createEmptyIndicatorControl();
    void setupExpandedChange(ZUNCommentTableViewCell& cell);
    // Takes the cell by value: reloading the row refills the cell and
    // replaces the block that called this.
    void expandedChanged(std::weak_ptr<ZUNCommentTableViewCell> cell);

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNCommentViewControllerDataManager> dataManager_;
    std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>> allData_;
    std::shared_ptr<UIControl> emptyTableIndicatorControl_;
    std::shared_ptr<UIView> tableViewHeaderView_;
    std::shared_ptr<UIView> contentTableHeaderView_;
    std::shared_ptr<UIView> commentTitleView_;
    bool showCommentTitle_ = true;
    bool suppressUpdatingEmptyIndicator_ = false;
};
