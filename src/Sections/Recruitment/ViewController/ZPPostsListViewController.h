#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchController.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Recruitment/View/HRDropDownMenu.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class HomeInts;
class NSNotification;
class PageObj;
class PositionObj;
class UIButton;
class UIRefreshControl;
class UISearchControllerEx;
class ZPPostsSearchedListViewController;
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
//
// The position search keeps the filters and adds a key. From system version
// 8 a search button on the root's navigation bar opens a search controller
// whose results screen shows the first 20 positions for each text; before 8
// a search bar in the navigation bar reloads the list itself, with paging, by
// the key. Search answers are ordered as well: only the answer to the latest
// search is applied (a late answer to an earlier text, or one arriving after
// the search closed, is dropped), and the results screen always gets the
// results together with a reload of its table.
// Main thread only.
class ZPPostsListViewController : public BaseVC,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public HRDropDownMenuDataSource,
                                  public UISearchResultsUpdating,
                                  public UISearchControllerDelegate,
                                  public UISearchBarDelegate {
public:
    static constexpr const char* kUpdatePositionListNotification = "UpdatePositionListNotification";
    static constexpr std::int64_t kPageSize = 20;
    // The tag of the status-bar backdrop the search puts on the window.
    static constexpr long kSearchBackdropTag = 666;
    using SearchAnswer =
        std::function<void(const std::optional<std::vector<std::shared_ptr<PositionObj>>>& positions,
                           const std::shared_ptr<PageObj>& page, const std::optional<std::string>& error)>;

    ~ZPPostsListViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Resets the table's pull-down header and reloads the rows shown (as it
    // does whenever the app becomes active again).
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    void resetData();
    // Requests the page _pageNumber; the completion gets no-more.
    void refreshDataWithBlock(std::function<void(bool noMore)> completion);
    void refreshFooter();
    void onRefreshControlValueChanged();
    void onUpdatePositionListNotification(const NSNotification& notification);
    void checkNewVersion();

    // Search.
    void showSearchbar();
    void updateSearchResultsForSearchController(const std::shared_ptr<UISearchController>& controller) override;
    void willDismissSearchController(const std::shared_ptr<UISearchController>& controller) override;
    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>& searchBar, const std::string& text) override;
    void searchDataArrayInitialize();
    void copySuitedWFNameString(const std::string& text);
    // The first 20 positions for the key under the current filters.
    void refreshDataWithKey(const std::string& key, SearchAnswer block);
    void refreshDataWithSearchResults();
    void hideSearchBar();
    void onKeyboardDidShowNotification(const NSNotification& notification);
    void onKeyboardWillHideNotification(const NSNotification& notification);
    void onTouchHideKeyBoard();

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
    const std::shared_ptr<UISearchControllerEx>& searchController() const { return searchController_; }
    const std::shared_ptr<ZPPostsSearchedListViewController>& searchedListController() const { return resultsVC_; }
    const std::optional<std::vector<std::shared_ptr<PositionObj>>>& searchResults() const { return searchResults_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<UIButton>& hideKeyboardButton() const { return hideKeyboardButton_; }
    const std::optional<std::string>& keyString() const { return keyString_; }
    CGRect keyboardFrame() const { return keyboardFrame_; }
    // Whether the load-more footer is armed.
    bool footerShown() const;

    // Table.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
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
    void setUpSearch();
    void layOutInBarSearchBar();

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

    std::shared_ptr<UISearchControllerEx> searchController_;
    std::shared_ptr<ZPPostsSearchedListViewController> resultsVC_;
    // None after a failed search.
    std::optional<std::vector<std::shared_ptr<PositionObj>>> searchResults_;
    // Bumped by every search request and when the search closes.
    std::uint64_t searchGeneration_ = 0;
    std::shared_ptr<UISearchBar> searchBar_;
    bool searchBarBgRemoved_ = false;
    bool observingKeyboard_ = false;
    std::shared_ptr<UIButton> hideKeyboardButton_;
    CGRect keyboardFrame_{};
};
