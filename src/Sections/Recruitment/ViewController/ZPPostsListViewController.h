#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/HRDropDownMenu.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class HomeInts;
class NSNotification;
class PositionObj;
class UIRefreshControl;
class noDataTipsView;

// The positions tab: the session data first, then the recruitment server's
// positions twenty at a time under three filters (recruit kind, work place,
// category with its sub-categories), with a load-more footer, pull-down
// refresh and a reload from page 1 on a filter change and on
// "UpdatePositionListNotification".
//
// Answers are ordered: every request from page 1 (a filter change, a
// pull-down, the notification) outdates the answers still on their way, and
// an outdated answer is dropped whole (no rows, counters, footer or
// completion), so an older answer never replaces a newer one. The new-version
// tip opens the server's "versionUrl" only when it is an https address.
// Main thread only.
class ZPPostsListViewController : public BaseVC,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public HRDropDownMenuDataSource {
public:
    static constexpr const char* kUpdatePositionListNotification = "UpdatePositionListNotification";
    static constexpr std::int64_t kPageSize = 20;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    void resetData();
    // Requests the page _pageNumber; the completion gets no-more.
    void refreshDataWithBlock(std::function<void(bool noMore)> completion);
    void refreshFooter();
    void onRefreshControlValueChanged();
    void onUpdatePositionListNotification(const NSNotification& notification);
    void checkNewVersion();

    // State, for the screen's owner and tests.
    const std::vector<std::shared_ptr<PositionObj>>& postsArray() const { return postsArray_; }
    std::int64_t pageNumber() const { return pageNumber_; }
    std::int64_t pageTotal() const { return pageTotal_; }
    const std::string& currentRecruitPositionName() const { return currentRecruitPositionName_; }
    const std::string& currentCityName() const { return currentCityName_; }
    const std::string& currentJobCategoryName() const { return currentJobCategoryName_; }
    const std::optional<std::string>& currentJobTypeName() const { return currentJobTypeName_; }
    const std::shared_ptr<HRDropDownMenu>& menu() const { return menu_; }
    const std::shared_ptr<UITableView>& postsListTableView() const { return table_; }
    const std::shared_ptr<noDataTipsView>& noDataTips() const { return noDataTips_; }
    const std::shared_ptr<UIRefreshControl>& refreshControl() const { return refreshControl_; }
    // Whether the load-more footer is armed.
    bool footerShown() const;

    // Table.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRow() const override { return true; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    // Menu.
    long numberOfColumnsInMenu(HRDropDownMenu& menu) override;
    long numberOfRowsInColumn(HRDropDownMenu& menu, long column) override;
    std::string titleForRowAtIndexPath(HRDropDownMenu& menu, const HRMenuIndexPath& path) override;
    long numberOfItemsInRow(HRDropDownMenu& menu, long row, long column) override;
    std::string titleForItemsInRowAtIndexPath(HRDropDownMenu& menu, const HRMenuIndexPath& path) override;
    void menuDidSelectRowAtIndexPath(HRDropDownMenu& menu, const HRMenuIndexPath& path) override;

private:
    bool socialKind() const;
    void filterReload();
    void showFooter(bool noMore);

    std::shared_ptr<HomeInts> ints_;
    std::vector<std::shared_ptr<PositionObj>> postsArray_;
    std::string currentRecruitPositionName_ = "1";
    std::string currentCityName_ = "工作地点";
    std::string currentJobCategoryName_ = "职位类别";
    std::optional<std::string> currentJobTypeName_;
    std::optional<std::string> keyString_;
    std::int64_t pageNumber_ = 1;
    std::int64_t pageTotal_ = 0;
    // Bumped by every request from page 1; an answer of an older generation is dropped.
    std::uint64_t generation_ = 0;
    std::shared_ptr<HRDropDownMenu> menu_;
    std::shared_ptr<UITableView> table_;
    std::shared_ptr<noDataTipsView> noDataTips_;
    std::shared_ptr<UIRefreshControl> refreshControl_;
};
