#pragma once
// The search of published PRXE line-ups by general, over the line-up home's
// search bar. Search takes the bar's text, finds every general of the PRXE
// game data whose name contains it (letter case counts) and asks the server
// for the line-ups holding any of them, ten at a time; the results show in
// the list cells, with the lists' taps. Typing alone asks nothing.
//
// No general matches (or no text, or no game data): "没有此配将", nothing is
// asked. No line-up matches: "无搜索结果". A failed first page shows the
// failure's message (a tap searches again); a failed next page puts the
// footer in its failed state and keeps the results.
//
// The home page makes it at a tap on its search button and drops it when the
// search ends. It is its own search delegate, the search bar's delegate (set
// by the home), its results table's data source and delegate and its
// placeholder's delegate. The home is held weakly. Main thread only; answers
// and cell blocks hold this weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"

class UIView;
class ZUNGeneralCollocationViewController;
class ZUNPRXELineupModel;
class ZUNUserInfoModel;

class ZUNPRXEListSearchDisplayController : public UISearchDisplayController,
                                           public UISearchDisplayDelegate,
                                           public UISearchBarDelegate,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public ZUNLoadingViewDelegate {
    struct PassKey {};

public:
    static constexpr const char* kNoGeneralTitle = "没有此配将";
    static constexpr const char* kNoResultTitle = "无搜索结果";
    static constexpr const char* kKeyboardFollowingKey = "search display controller";
    static constexpr long kSpan = 10;

    ZUNPRXEListSearchDisplayController(PassKey, std::shared_ptr<UISearchBar> searchBar,
                                       const std::shared_ptr<ZUNGeneralCollocationViewController>& owner);
    ~ZUNPRXEListSearchDisplayController() override;
    static std::shared_ptr<ZUNPRXEListSearchDisplayController> initWithSearchBar(
        std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNGeneralCollocationViewController>& owner);

    std::shared_ptr<ZUNGeneralCollocationViewController> owner() const { return owner_.lock(); }
    const std::vector<std::shared_ptr<ZUNPRXELineupModel>>& searchResultModels() const { return searchResultModels_; }
    const std::string& keyword() const { return keyword_; }
    // Numbers; null when no general matched.
    const Json& ids() const { return ids_; }
    std::int64_t startIndex() const { return startIndex_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    // Made on the first activation.
    const std::shared_ptr<UIView>& supplementaryBackgroundView() const { return supplementaryBackgroundView_; }

    // Active: the home's navigation bar hides, a strip colours the status bar
    // above the search bar, the bar takes the keyboard. Inactive: the bar
    // gives the keyboard up and the navigation bar comes back.
    void setActive(bool visible, bool animated) override;
    using UISearchDisplayController::setActive;

    void loadData();
    void loadMoreData();
    // The identifiers (numbers) of the generals whose name contains the
    // keyword, in the game data's order; null for an empty keyword or no match.
    static Json idsForKeyword(const std::string& keyword);
    // Replace or append the answer's line-ups; whether any came.
    bool setResultModels(const Json& response);
    bool updateResultModels(const Json& response);
    void updateData();
    // Record type 1 for recommended line-ups, else 2, and the row layout.
    void calculateFrameOfTextViewAndCell();
    void expandDisplayCell(NSIndexPath indexPath);
    void showUserHomePageWithUid(const std::string& uid);
    void showPersonAuthenticationWithUserInfo(const std::shared_ptr<ZUNUserInfoModel>& userInfo);

    // Search delegate.
    void searchDisplayControllerWillBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    void searchDisplayControllerWillEndSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    // A new placeholder over the results and the system's no-result text
    // cleared; never reloads.
    bool searchDisplayControllerShouldReloadTableForSearchString(const std::shared_ptr<UISearchDisplayController>&,
                                                                 const std::string& searchString) override;
    void searchDisplayControllerWillShowSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                               const std::shared_ptr<UITableView>& tableView) override;
    // Search bar delegate: Search starts a search.
    void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& searchBar) override;
    // Placeholder delegate: searches again.
    void loadingViewDidTap(ZUNLoadingView& view) override;

    // Results table.
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void setupResultsTable();
    bool hasQuery() const;
    // The loading look, then the first page; or "没有此配将" without a query.
    void searchOrShowNoGeneral();
    std::shared_ptr<ZUNLoadingView> placeholder();
    void request(std::int64_t start, bool firstPage);

    std::weak_ptr<ZUNGeneralCollocationViewController> owner_;
    std::vector<std::shared_ptr<ZUNPRXELineupModel>> searchResultModels_;
    std::string keyword_;
    Json ids_;
    std::int64_t startIndex_ = 0;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIView> supplementaryBackgroundView_;
};
