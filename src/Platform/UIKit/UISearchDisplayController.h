#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UISearchBar.h"

class UILabel;
class UISearchDisplayController;
class UITableView;
class UITableViewDataSource;
class UITableViewDelegate;
class UIView;
class UIViewController;

// What a search display controller tells and asks its delegate; every method
// is optional. Named after the whole selectors (they share their first
// keyword and their arguments).
class UISearchDisplayDelegate {
public:
    virtual ~UISearchDisplayDelegate() = default;
    virtual void searchDisplayControllerWillBeginSearch(const std::shared_ptr<UISearchDisplayController>&) {}
    virtual void searchDisplayControllerDidBeginSearch(const std::shared_ptr<UISearchDisplayController>&) {}
    virtual void searchDisplayControllerWillEndSearch(const std::shared_ptr<UISearchDisplayController>&) {}
    virtual void searchDisplayControllerDidEndSearch(const std::shared_ptr<UISearchDisplayController>&) {}
    virtual void searchDisplayControllerDidLoadSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                                      const std::shared_ptr<UITableView>&) {}
    virtual void searchDisplayControllerWillShowSearchResultsTableView(
        const std::shared_ptr<UISearchDisplayController>&, const std::shared_ptr<UITableView>&) {}
    virtual void searchDisplayControllerDidShowSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                                      const std::shared_ptr<UITableView>&) {}
    virtual void searchDisplayControllerWillHideSearchResultsTableView(
        const std::shared_ptr<UISearchDisplayController>&, const std::shared_ptr<UITableView>&) {}
    virtual void searchDisplayControllerDidHideSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                                      const std::shared_ptr<UITableView>&) {}
    // Default: reload.
    virtual bool searchDisplayControllerShouldReloadTableForSearchString(
        const std::shared_ptr<UISearchDisplayController>&, const std::string& searchString) {
        (void)searchString;
        return true;
    }
};

// A search over a contents controller's view, with a results table (the
// system's search display controller of iOS 7 and 8).
//
// The bar's own events drive it, whatever the bar's delegate is: the bar
// taking the keyboard (a tap on its field) activates it with animation;
// typing asks shouldReloadTableForSearchString (reloading the results table on
// YES) and shows the results table while the text is not empty, the dimmed
// contents while it is; the cancel button ends the search (after the bar's
// delegate heard of it) and clears the text; a tap on the dimmed contents ends
// it too.
//
// setActive(YES): WillBeginSearch; the bar shows its cancel button, the
// contents controller's navigation bar hides (when shown), a dimming view
// covers the contents below the bar (the results table when there is text),
// the bar takes the keyboard; the bar (the contents view's subview that holds
// it) comes to the front of the contents, so the search lies over whatever
// the contents show, and goes back to its place when the search ends;
// DidBeginSearch when the animation is over
// (kAnimationDuration on the clock; at once without animation).
// setActive(NO): WillEndSearch; the results table (WillHide/DidHide) and the
// dimming view go, the cancel button hides, the bar gives up the keyboard, the
// navigation bar comes back when this hid it; DidEndSearch when the animation
// is over. Subclasses override setActive and call up, as apps do.
//
// Showing the results table (text not empty): WillShow, added over the
// contents below the bar, DidShow; hiding it (text emptied) WillHide, removed,
// DidHide. After each reload with text, a table without rows shows the label
// "无结果" ("No Results" on a device whose first language is not Chinese) in
// its middle.
//
// The results table is made on first use (DidLoadSearchResultsTableView); its
// data source and delegate are searchResultsDataSource / searchResultsDelegate
// (held weakly). The contents controller is held weakly and answers
// searchDisplayController() while this controller lives; the app keeps this
// controller. Going away, it takes its views off the screen.
//
// Main thread only.
class UISearchDisplayController : public NSObject {
public:
    static constexpr double kAnimationDuration = 0.3;

    UISearchDisplayController(std::shared_ptr<UISearchBar> searchBar,
                              const std::shared_ptr<UIViewController>& contentsController);
    ~UISearchDisplayController() override;

    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    std::shared_ptr<UIViewController> searchContentsController() const { return contents_.lock(); }

    std::shared_ptr<UISearchDisplayDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UISearchDisplayDelegate>& delegate);
    std::shared_ptr<UITableViewDataSource> searchResultsDataSource() const { return dataSource_.lock(); }
    void setSearchResultsDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
    std::shared_ptr<UITableViewDelegate> searchResultsDelegate() const { return tableDelegate_.lock(); }
    void setSearchResultsDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);
    // Made on first use.
    std::shared_ptr<UITableView> searchResultsTableView();
    const std::optional<std::string>& searchResultsTitle() const { return searchResultsTitle_; }
    void setSearchResultsTitle(std::optional<std::string> title) { searchResultsTitle_ = std::move(title); }
    bool displaysSearchBarInNavigationBar() const { return displaysSearchBarInNavigationBar_; }
    void setDisplaysSearchBarInNavigationBar(bool displays) { displaysSearchBarInNavigationBar_ = displays; }

    bool isActive() const { return active_; }
    void setActive(bool visible) { setActive(visible, false); }
    virtual void setActive(bool visible, bool animated);

    // For tests: whether the results table and the dimming view are on
    // screen, and the no-results label (null until first needed).
    bool platformIsShowingResults() const { return resultsShown_; }
    const std::shared_ptr<UIView>& platformDimmingView() const { return dimmingView_; }
    const std::shared_ptr<UILabel>& platformNoResultsLabel() const { return noResultsLabel_; }

private:
    class BarLink;
    void barDidBeginEditing();
    void barTextDidChange();
    void barCancelled();
    void updateResultsShown();
    void updateNoResultsLabel();
    CGRect areaBelowBar() const;
    void afterAnimation(bool animated,
                        void (UISearchDisplayDelegate::*call)(const std::shared_ptr<UISearchDisplayController>&));

    std::shared_ptr<UISearchBar> searchBar_;
    std::weak_ptr<UIViewController> contents_;
    std::shared_ptr<BarLink> barLink_;
    std::weak_ptr<UISearchDisplayDelegate> delegate_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    std::shared_ptr<UITableView> resultsTable_;
    std::shared_ptr<UIView> dimmingView_;
    std::shared_ptr<UILabel> noResultsLabel_;
    std::optional<std::string> searchResultsTitle_;
    bool displaysSearchBarInNavigationBar_ = false;
    bool active_ = false;
    bool resultsShown_ = false;
    bool hidNavigationBar_ = false;
    // The contents view's subview that holds the bar, lifted to the front
    // while searching, and its place before.
    std::weak_ptr<UIView> liftedBarHolder_;
    size_t liftedBarHolderIndex_ = 0;
    std::uint64_t transitionGeneration_ = 0;
};
