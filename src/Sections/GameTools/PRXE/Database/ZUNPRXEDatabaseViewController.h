#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"

class UILabel;
class UIScrollView;
class UISearchBar;
class ZUNRemoteParamsManager;

// The screen the PRXE general and tactic databases share: the list of records
// (a grid or a table, which the subclass makes), the empty label, the search
// bar over the name search, the dropdown filter bar under it and the loading
// view. The filter bar is rebuilt from the valid records, with the search bar
// shown only over more than one; search bar, filter bar and list are laid out
// under the top layout guide; the status and navigation bars follow the
// search; a tap on the failed loading view loads again. Main thread only.
class ZUNPRXEDatabaseViewController : public ZUNUIViewController,
                                      public ZUNLoadingViewDelegate,
                                      public ZUNPRXEDatabaseSearchOwner {
public:
    ~ZUNPRXEDatabaseViewController() override;

    bool selectionEnabled() const { return selectionEnabled_; }
    const std::string& databaseTitle() const { return databaseTitle_; }

    const std::shared_ptr<ZUNRemoteParamsManager>& remoteParamsManager() const { return remoteParamsManager_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UILabel>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    // The filter bar's distance below the top layout guide.
    CGFloat remoteParameterManagerTop() const { return remoteParameterManagerTop_; }

    // Reads the records (the loading view shows meanwhile), then rebuilds
    // filters and list.
    virtual void loadData() = 0;
    // The filter bar from the valid records (loadFilterItems).
    virtual void updateRemoteParamManager() = 0;
    // The list: the valid records under the chosen filter values.
    virtual void updateCurrentData() = 0;

    void willBeginSearch() override;
    void willEndSearch() override;

    void viewDidLayoutSubviews() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override;
    void loadingViewDidTap(ZUNLoadingView&) override;

protected:
    using MakeSearch =
        std::function<std::shared_ptr<ZUNPRXEDatabaseSearchDisplayController>(std::shared_ptr<UISearchBar>)>;

    ZUNPRXEDatabaseViewController(bool selectionEnabled, std::string databaseTitle);

    // The list the subclass made; null before its view loads.
    virtual UIScrollView* databaseList() const = 0;
    // In viewDidLoad, once the list is in the view: the empty label with the
    // text, the search bar and its search (makeSearch), the filter bar and the
    // loading view; then loadData.
    void installDatabaseViews(const std::string& emptyText, const MakeSearch& makeSearch);
    // Loads the filter bar with the items of validCount valid records and
    // follows its changes; the search bar shows only over more than one.
    void loadFilterItems(const ZUNRemoteParamItems& items, std::size_t validCount);
    // After a change of what is valid: filters and list again, once the view
    // is loaded (else the load does it).
    void reloadWhenLoaded();
    const std::shared_ptr<ZUNPRXEDatabaseSearchDisplayController>& databaseSearch() const { return search_; }

private:
    bool searchActive() const;

    bool selectionEnabled_;
    std::string databaseTitle_;
    std::shared_ptr<ZUNRemoteParamsManager> remoteParamsManager_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UILabel> emptyLabel_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<ZUNPRXEDatabaseSearchDisplayController> search_;
    CGFloat remoteParameterManagerTop_ = 0;
};

// The name search of a database page: the page's valid records (its filters
// do not apply) whose name contains the text in any letter case, earlier
// matches first (ZUNPRXESearchByName). The page is held weakly; subclasses
// show the results. Main thread only.
template <typename Page>
class ZUNPRXEDatabaseNameSearch : public ZUNPRXEDatabaseSearchDisplayController {
public:
    using Records = std::remove_cvref_t<decltype(std::declval<const Page&>().validModels())>;

    std::shared_ptr<Page> owner() const { return owner_.lock(); }
    const Records& searchResultModels() const { return searchResultModels_; }

protected:
    ZUNPRXEDatabaseNameSearch(std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<Page>& owner)
        : ZUNPRXEDatabaseSearchDisplayController(std::move(searchBar), owner), owner_(owner) {}

    // The results for the text, and the empty indicator after them.
    void searchValidRecords(const std::string& text) {
        auto page = owner();
        searchResultModels_ = page ? ZUNPRXESearchByName(page->validModels(), text) : Records{};
        updateEmptyIndicator(!searchResultModels_.empty());
    }

    Records searchResultModels_;

private:
    std::weak_ptr<Page> owner_;
};

// A block that hands the record to the page's picked callback (the member
// named), page and record held weakly; it does nothing once either has gone
// or while the callback is empty.
template <typename Page, typename Record>
std::function<void()> ZUNPRXEPickingBlock(const std::shared_ptr<Page>& page, const std::shared_ptr<Record>& record,
                                          std::function<void(const std::shared_ptr<Record>&)> Page::*picked) {
    std::weak_ptr<Page> weakPage = page;
    std::weak_ptr<Record> weakRecord = record;
    return [weakPage, weakRecord, picked] {
        auto owner = weakPage.lock();
        auto chosen = weakRecord.lock();
        if (owner && chosen && ((*owner).*picked)) ((*owner).*picked)(chosen);
    };
}
