#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UISearchDisplayController.h"
#include "Platform/UIKit/UITableView.h"

class UITableViewCell;
class UIView;
class ZUNBaseGameModel;
class ZUNSpecialAreaListViewController;

// The zone list's search: finds games of the page's whole list (mobile, PC
// and any other category) on the device, by pinyin, short pinyin or name.
// Each result is a zone-list row (a tap pushes the game page; "打开专区" opens
// the zone); nothing found shows one blank 1-point row over "无搜索结果".
//
// Its own search delegate and its results table's data source and delegate.
// The page makes one per search (initWithSearchBar) and drops it when the
// search ends; the page is held weakly. Main thread only.
class ZUNSpecialAreaListSearchDisplayController : public UISearchDisplayController,
                                                  public UISearchDisplayDelegate,
                                                  public UISearchBarDelegate,
                                                  public UITableViewDataSource,
                                                  public UITableViewDelegate {
    struct PassKey {};

public:
    using Games = std::vector<std::shared_ptr<ZUNBaseGameModel>>;

    ZUNSpecialAreaListSearchDisplayController(PassKey, std::shared_ptr<UISearchBar> searchBar,
                                              const std::shared_ptr<ZUNSpecialAreaListViewController>& owner);
    ~ZUNSpecialAreaListSearchDisplayController() override;
    // Made and set up (empty view, blank row, results table) for the page's
    // bar and the page.
    static std::shared_ptr<ZUNSpecialAreaListSearchDisplayController> initWithSearchBar(
        std::shared_ptr<UISearchBar> searchBar, const std::shared_ptr<ZUNSpecialAreaListViewController>& owner);

    // The games whose pinyin, else short pinyin, else name contains the text
    // (a literal, case-sensitive substring, the text as typed), each once,
    // in the order of games. An empty text finds nothing.
    static Games gamesMatchingSearchText(const Games& games, const std::string& text);
    // What the last search found. A text that extends the last one can only
    // match among its results (containment narrows), so typing searches the
    // whole list once and then ever fewer games.
    // The last search's matches are kept as positions in the list, so a
    // keystroke copies each found game's pointer once, into its answer.
    struct SearchNarrowing {
        std::vector<const ZUNBaseGameModel*> source;
        std::string text;
        std::vector<std::uint32_t> matches;
    };
    // The same answer as above, narrowed by the last search of the same list.
    static Games gamesMatchingSearchText(const Games& games, const std::string& text, SearchNarrowing& narrowing);

    std::shared_ptr<ZUNSpecialAreaListViewController> owner() const { return owner_.lock(); }
    const Games& searchResultModels() const { return searchResultModels_; }
    std::function<void(const std::string&)> openSpecialAreaAction;
    const std::shared_ptr<UIView>& emptyView() const { return emptyView_; }
    const std::shared_ptr<UITableViewCell>& noResultDummyCell() const { return noResultDummyCell_; }
    const std::shared_ptr<UIView>& supplementaryBackgroundView() const { return supplementaryBackgroundView_; }

    void setActive(bool visible, bool animated) override;
    using UISearchDisplayController::setActive;
    // The footer: emptyView while nothing matches, else an empty view.
    void updateTableFooterView();

    bool searchDisplayControllerShouldReloadTableForSearchString(const std::shared_ptr<UISearchDisplayController>&,
                                                                 const std::string& searchString) override;
    void searchDisplayControllerWillBeginSearch(const std::shared_ptr<UISearchDisplayController>&) override;
    void searchDisplayControllerWillEndSearch(const std::shared_ptr<UISearchDisplayController>&) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void setup();

    std::weak_ptr<ZUNSpecialAreaListViewController> owner_;
    Games searchResultModels_;
    SearchNarrowing narrowing_;
    std::shared_ptr<UIView> emptyView_;
    std::shared_ptr<UITableViewCell> noResultDummyCell_;
    std::shared_ptr<UIView> supplementaryBackgroundView_;
};
