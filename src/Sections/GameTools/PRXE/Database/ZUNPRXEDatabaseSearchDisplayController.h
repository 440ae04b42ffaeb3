#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"

class UILabel;
class UITableViewCell;
class UIView;

// What a PRXE database does around its name search: the status bar and the
// list's scroll-to-top follow the search.
class ZUNPRXEDatabaseSearchOwner {
public:
    virtual ~ZUNPRXEDatabaseSearchOwner() = default;
    virtual void willBeginSearch() = 0;
    virtual void willEndSearch() = 0;
};

// The part the general and the tactic searches share: the search over the
// database's own search bar hides the navigation bar (a strip of page
// background covers the status bar above the search bar), shows "无搜索结果"
// under a single 1-point row when nothing matches, keeps the results table
// clear of the keyboard and tells the database when a search begins and
// ends. Subclasses fill the results table.
//
// Its own search delegate and its results table's data source and delegate;
// the database (the contents controller) is held weakly. Main thread only.
class ZUNPRXEDatabaseSearchDisplayController : public UISearchDisplayController,
                                               public UISearchDisplayDelegate,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate {
public:
    static constexpr const char* kDummyCellIdentifier = "dummy";
    static constexpr const char* kKeyboardFollowingKey = "search display controller";
    static constexpr CGFloat kDummyRowHeight = 1;

    ZUNPRXEDatabaseSearchDisplayController(std::shared_ptr<UISearchBar> searchBar,
                                           const std::shared_ptr<UIViewController>& contentsController);
    ~ZUNPRXEDatabaseSearchDisplayController() override;

    const std::shared_ptr<UILabel>& emptyLabel() const { return emptyLabel_; }
    const std::shared_ptr<UITableViewCell>& dummyCell() const { return dummyCell_; }
    // Made on the first activation.
    const std::shared_ptr<UIView>& supplementaryBackgroundView() const { return supplementaryBackgroundView_; }

    void setActive(bool visible, bool animated) override;
    using UISearchDisplayController::setActive;

    void searchDisplayControllerWillBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    void searchDisplayControllerDidBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    void searchDisplayControllerWillEndSearch(const std::shared_ptr<UISearchDisplayController>&) override;

    bool shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }

protected:
    // Delegates, empty label, dummy row, the results table's look and the
    // keyboard following; subclasses run it right after construction.
    void setupSearchDisplay();
    // The footer: the empty label without results, else an empty view.
    void updateEmptyIndicator(bool hasResults);
    ZUNPRXEDatabaseSearchOwner* searchOwner() const;

private:
    std::shared_ptr<UILabel> emptyLabel_;
    std::shared_ptr<UITableViewCell> dummyCell_;
    std::shared_ptr<UIView> supplementaryBackgroundView_;
};
