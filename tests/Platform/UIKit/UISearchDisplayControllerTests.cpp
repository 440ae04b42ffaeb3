/*
 * Runs searches over a fixed list of four names through a search display controller and checks its
 * views, its delegate calls and their order. FilteringSearch is controller, delegate, data source
 * and bar delegate at once, so what passes between these roles ends up in one log. Starting a
 * search puts a dimming view below the bar; text brings the results table over it, and emptying
 * the text takes the table away again. Ending the search removes both views and clears the text.
 * The fixture makes the controller last, from a bar that is already inside the contents, and must
 * call connect() before use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using SearchLog = std::vector<std::string>;

// Made as the apps make theirs: its own delegate, the results' data source
// and delegate, and the bar's delegate; it filters a list by substring.
class FilteringSearch : public UISearchDisplayController,
                        public UISearchDisplayDelegate,
                        public UISearchBarDelegate,
                        public UITableViewDataSource,
                        public UITableViewDelegate {
public:
    // The controller works on a bar and contents made by the caller; it creates neither.
    FilteringSearch(std::shared_ptr<UISearchBar> bar, const std::shared_ptr<UIViewController>& contents,
                    std::shared_ptr<SearchLog> log)
        : UISearchDisplayController(std::move(bar), contents), log_(std::move(log)) {}

    // Kept out of the constructor because the object is handed over as a shared pointer to itself,
    // and none exists until make_shared has returned.
    void connect() {
        auto me = self<FilteringSearch>();
        setDelegate(me);
        setSearchResultsDataSource(me);
        setSearchResultsDelegate(me);
        searchBar()->setDelegate(me);
    }
    void setActive(bool visible, bool animated) override {
        // Logged before the base class acts, so it stands ahead of the calls the base makes. It
        // also shows that taps on the bar, the cancel button and the dimming view go through this
        // override.
        log_->push_back(std::string("setActive ") + (visible ? "YES" : "NO"));
        UISearchDisplayController::setActive(visible, animated);
    }

    void searchDisplayControllerWillBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override {
        log_->push_back("willBeginSearch");
    }
    void searchDisplayControllerDidBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override {
        log_->push_back("didBeginSearch");
    }
    void searchDisplayControllerWillEndSearch(const std::shared_ptr<UISearchDisplayController>&) override {
        log_->push_back("willEndSearch");
    }
    void searchDisplayControllerDidEndSearch(const std::shared_ptr<UISearchDisplayController>&) override {
        log_->push_back("didEndSearch");
    }
    void searchDisplayControllerDidLoadSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                              const std::shared_ptr<UITableView>&) override {
        log_->push_back("didLoadTable");
    }
    void searchDisplayControllerWillShowSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                               const std::shared_ptr<UITableView>&) override {
        log_->push_back("willShowTable");
    }
    void searchDisplayControllerDidShowSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                              const std::shared_ptr<UITableView>&) override {
        log_->push_back("didShowTable");
    }
    void searchDisplayControllerWillHideSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                               const std::shared_ptr<UITableView>&) override {
        log_->push_back("willHideTable");
    }
    void searchDisplayControllerDidHideSearchResultsTableView(const std::shared_ptr<UISearchDisplayController>&,
                                                              const std::shared_ptr<UITableView>&) override {
        log_->push_back("didHideTable");
    }
    bool searchDisplayControllerShouldReloadTableForSearchString(const std::shared_ptr<UISearchDisplayController>&,
                                                                 const std::string& text) override {
        log_->push_back("shouldReload " + text);
        // The rows are rebuilt before true is returned, so the reload this permits already finds
        // the new ones. The match is case-sensitive and may be anywhere in the name: "an" finds
        // anna and hannah. Empty text matches all four names.
        results_.clear();
        for (const auto& name : names_)
            if (name.find(text) != std::string::npos) results_.push_back(name);
        return true;
    }

    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>&) override {
        log_->push_back("bar didBeginEditing");
    }
    void searchBarTextDidEndEditing(const std::shared_ptr<UISearchBar>&) override {
        log_->push_back("bar didEndEditing");
    }
    void searchBarTextDidChange(const std::shared_ptr<UISearchBar>&, const std::string& text) override {
        log_->push_back("bar textDidChange " + text);
    }
    void searchBarCancelButtonClicked(const std::shared_ptr<UISearchBar>&) override {
        log_->push_back("bar cancelButtonClicked");
    }

    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override {
        // Reads the list left by the latest search string; the section is ignored, as there is
        // just one list.
        return static_cast<NSInteger>(results_.size());
    }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "cell");
        // at() throws when the row is out of range, so a table out of step with results_ fails the
        // test instead of reading past the end.
        cell->textLabel()->setText(results_.at(static_cast<size_t>(indexPath.row)));
        return cell;
    }
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
        log_->push_back("didSelect " + results_.at(static_cast<size_t>(indexPath.row)));
    }

private:
    std::shared_ptr<SearchLog> log_;
    // Chosen so that "a" and "an" give two rows, "o" gives bob and otto, and "anx" gives none.
    std::vector<std::string> names_{"anna", "bob", "hannah", "otto"};
    // Empty until the first search string arrives.
    std::vector<std::string> results_;
};

class SearchDisplays : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        contents->view()->addSubview(bar);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Made here and not in the member's initialiser, so that the bar is already in the
        // contents' view and the window is up.
        search = std::make_shared<FilteringSearch>(bar, contents, log);
        search->connect();
        runUntilIdle();
    }
    void type(const std::string& text) {
        // Enters one character at a time, as a keyboard does, so "an" causes two changes and two
        // searches. It splits by bytes, so the text must be ASCII.
        for (char c : text) bar->searchField()->insertText(std::string(1, c));
    }
    std::shared_ptr<SearchLog> log = std::make_shared<SearchLog>();
    std::shared_ptr<UIViewController> contents = std::make_shared<UIViewController>();
    // Uses contents, which therefore has to be declared above it.
    std::shared_ptr<UINavigationController> navigation = UINavigationController::initWithRootViewController(contents);
    std::shared_ptr<UISearchBar> bar = std::make_shared<UISearchBar>(CGRectMake(0, 64, 375, 44));
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<FilteringSearch> search;
};

TEST_F(SearchDisplays, AFingerAndTheKeyboardRunASearchInTheDevicesOrder) {
    // No test code sets this link: constructing the controller makes it known to the contents.
    EXPECT_EQ(contents->searchDisplayController(), search);

    // A finger on the bar's field starts the search.
    PlatformTouchSimulator::tap(bar->searchField());
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(bar->showsCancelButton());
    // An ASSERT because the next lines go through the pointer.
    ASSERT_TRUE(search->platformDimmingView());
    EXPECT_EQ(search->platformDimmingView()->superview(), contents->view());
    // Starts under the bar, at 64 + 44 = 108, and reaches the bottom at 667, leaving the bar
    // itself clear.
    EXPECT_EQ(search->platformDimmingView()->frame(), CGRectMake(0, 108, 375, 559));
    advance(UISearchDisplayController::kAnimationDuration);
    // All but "didBeginSearch" come with the tap; that one waits for the animation.
    EXPECT_EQ(*log, (SearchLog{"setActive YES", "willBeginSearch", "bar didBeginEditing", "didBeginSearch"}));
    log->clear();

    type("an");
    EXPECT_TRUE(search->platformIsShowingResults());
    auto table = search->searchResultsTableView();
    EXPECT_EQ(table->superview(), contents->view());
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // The table is loaded and shown with the first letter only; the second just reloads it. For
    // either letter the bar's delegate is called before the search's.
    EXPECT_EQ(*log, (SearchLog{"bar textDidChange a", "shouldReload a", "didLoadTable", "willShowTable", "didShowTable",
                               "bar textDidChange an", "shouldReload an"}));
    log->clear();

    // No match: the system's no-result label.
    type("x");
    // The text is now "anx", which no name contains.
    ASSERT_TRUE(search->platformNoResultsLabel());
    EXPECT_FALSE(search->platformNoResultsLabel()->isHidden());
    EXPECT_EQ(search->platformNoResultsLabel()->text(), "无结果");
    bar->searchField()->deleteBackward();
    // Deleting the x leaves "an" and its two matches, so the label goes.
    EXPECT_TRUE(search->platformNoResultsLabel()->isHidden());

    // A finger on a result selects it; the search goes on.
    window->layoutIfNeeded();
    auto rows = PlatformViewsShowingText(window, "hannah");
    // One view exactly: the row in the table, with no second copy elsewhere in the window.
    ASSERT_EQ(rows.size(), 1u);
    PlatformTouchSimulator::tap(rows.front());
    EXPECT_EQ(log->back(), "didSelect hannah");
    EXPECT_TRUE(search->isActive());
    log->clear();

    // Emptying the text shows the dimmed contents again.
    bar->searchField()->deleteBackward();
    bar->searchField()->deleteBackward();
    EXPECT_FALSE(search->platformIsShowingResults());
    // The first deletion leaves "a" and only reloads. The second leaves nothing: the delegate is
    // still asked and its filter lets all names through, yet the table is hidden, so the empty
    // text decides and not the number of rows.
    EXPECT_EQ(*log, (SearchLog{"bar textDidChange a", "shouldReload a", "bar textDidChange ", "shouldReload ",
                               "willHideTable", "didHideTable"}));
    log->clear();

    // The cancel button ends the search and clears the text.
    type("o");
    // Drops the calls caused by typing, so the next comparison begins with the tap on the button.
    log->clear();
    window->layoutIfNeeded();
    auto cancel = PlatformViewsShowingText(window, "取消");
    ASSERT_EQ(cancel.size(), 1u);
    PlatformTouchSimulator::tap(cancel.front());
    EXPECT_FALSE(search->isActive());
    EXPECT_EQ(bar->text(), "");
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_FALSE(bar->showsCancelButton());
    // The controller still hands out its dimming view after the search; it has merely been taken
    // out of the contents.
    EXPECT_EQ(search->platformDimmingView()->superview(), nullptr);
    EXPECT_EQ(table->superview(), nullptr);
    advance(UISearchDisplayController::kAnimationDuration);
    // The table goes away between "willEndSearch" and the end of editing. The cleared text causes
    // neither a textDidChange nor another reload question, and "didEndSearch" comes after the
    // animation.
    EXPECT_EQ(*log, (SearchLog{"bar cancelButtonClicked", "setActive NO", "willEndSearch", "willHideTable",
                               "didHideTable", "bar didEndEditing", "didEndSearch"}));
    log->clear();

    // A finger on the dimmed contents ends a search too.
    PlatformTouchSimulator::tap(bar->searchField());
    // No advance() since the tap above, so the beginning is still being animated when the search
    // ends.
    PlatformTouchSimulator::tap(search->platformDimmingView());
    EXPECT_FALSE(search->isActive());
    advance(UISearchDisplayController::kAnimationDuration);
    // The end came before the beginning's animation was over: no DidBeginSearch.
    EXPECT_EQ(*log, (SearchLog{"setActive YES", "willBeginSearch", "bar didBeginEditing", "setActive NO",
                               "willEndSearch", "bar didEndEditing", "didEndSearch"}));
}

// A bar laid behind the contents (a list added after it) comes to the front
// while searching, with the dimming and the results right under it, and goes
// back to its place after.
TEST_F(SearchDisplays, TheSearchLiesOverContentsAddedAfterTheBar) {
    // Spans 64 to 667 and is added later, so it covers the bar completely.
    auto list = std::make_shared<UIView>(CGRectMake(0, 64, 375, 603));
    contents->view()->addSubview(list);
    // A second view after the bar, so that putting it back just one place from the front would not
    // restore the order.
    auto other = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    contents->view()->addSubview(other);
    // A copy, because the live list changes during the search and is compared with this one at the
    // end.
    const std::vector<std::shared_ptr<UIView>> before = contents->view()->subviews();
    search->setActive(true, false);
    type("a");
    const auto& during = contents->view()->subviews();
    // Guards the indexing below, which counts back three places from the end.
    ASSERT_GE(during.size(), 3u);
    // The last subview is drawn in front, so the bar lies on top, then the results, then the
    // dimming.
    EXPECT_EQ(during.back(), bar);
    EXPECT_EQ(during[during.size() - 2], search->searchResultsTableView());
    EXPECT_EQ(during[during.size() - 3], search->platformDimmingView());
    search->setActive(false, false);
    runUntilIdle();
    // Compares the same objects in the same order: the bar is back in its old place and neither
    // the table nor the dimming view is left behind.
    EXPECT_EQ(contents->view()->subviews(), before);
}

TEST_F(SearchDisplays, GoingAwayTakesItsViewsOffTheScreen) {
    search->setActive(true, false);
    type("a");
    // Held here so that both views can still be examined once the controller is gone.
    auto table = search->searchResultsTableView();
    auto dimming = search->platformDimmingView();
    EXPECT_EQ(table->superview(), contents->view());
    // Drops the test's pointer in the middle of a search. That the contents then report no
    // controller shows that they don't keep it alive, and its views must leave the screen without
    // a setActive(false).
    search.reset();
    EXPECT_EQ(contents->searchDisplayController(), nullptr);
    EXPECT_EQ(table->superview(), nullptr);
    EXPECT_EQ(dimming->superview(), nullptr);
    type("b");  // the bar no longer reaches the controller
}

}  // namespace
