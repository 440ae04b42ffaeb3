#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

class UISearchBar;
class UITableView;
class ZUNBaseGameModel;
class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNSpecialAreaListHeadView;
class ZUNSpecialAreaListSearchDisplayController;
class ZUNSpecialAreaListTableViewController;
class ZUNTabControl;

// The zone list ("专区列表"): every game the server lists (GET "/games/"),
// the mobile games under the tab "手游" and the PC games under "端游", each in
// server order; the recently played games in the head above them; a search
// over all games behind the navigation bar's search button. A row opens the
// game page; "打开专区" opens the zone by posting "ZUNGoToZoneNotification"
// with the game's code (and no set-first key), then goes back (nothing more
// when it is the root of its tab: the tab bar rebuilds the zone tab on the
// notification).
//
// It loads on every appearance: the game list and the recent games together;
// once both have answered the head shows the recent games found in the game
// list (in the recent list's order, the others left out) and is hidden when
// there is none. An answer whose "games" is not a non-empty array of games
// changes nothing. A failed game list shows the placeholder's failure with a
// retry while no game list has loaded yet; later failures keep the lists
// shown. Made with plain init; it writes no user defaults. Main thread only;
// the answers hold the page weakly.
class ZUNSpecialAreaListViewController : public ZUNUIViewController, public ZUNLoadingViewDelegate {
public:
    using Games = std::vector<std::shared_ptr<ZUNBaseGameModel>>;

    ZUNSpecialAreaListViewController();
    ~ZUNSpecialAreaListViewController() override;
    // Registers "ZUNSpecialAreaListViewController" (no arguments) with the
    // screen registry. At start-up.
    static void registerScreen();

    const Games& originalInfo() const { return originalInfo_; }
    const std::shared_ptr<ZUNSpecialAreaListTableViewController>& mobileVC() const { return mobileVC_; }
    const std::shared_ptr<ZUNSpecialAreaListTableViewController>& pcVC() const { return pcVC_; }
    std::shared_ptr<ZUNSpecialAreaListTableViewController> currentSubVC() const { return currentSubVC_.lock(); }
    const Games& recentGames() const { return recentGames_; }
    const std::shared_ptr<ZUNSpecialAreaListHeadView>& headView() const { return headView_; }
    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ZUNSpecialAreaListSearchDisplayController>& listSearchDisplayController() const {
        return listSearchDisplayController_;
    }

    void openSpecialAreaWithGameCode(const std::string& gameCode);
    void willBeginSearch();
    void willEndSearch();
    // The navigation bar's search button.
    void search();
    // The table of the list the tab control selects (0 mobile, else PC).
    std::shared_ptr<UITableView> currentTableView() const;
    // Places the head and the tab control in the shown table for its offset.
    void layout();
    // Top insets of both tables: the tab control's height, plus the head's
    // while it is shown.
    void adjustScrollViewContentInsets();
    CGFloat tabFrameMinYForOffsetY(CGFloat offsetY) const;
    void setupUIForMobileTableView(bool mobile, bool animated);
    std::shared_ptr<ZUNSpecialAreaListTableViewController> createSubVC();
    void loadData();
    // The games of an answer's "games": none when it is not a non-empty
    // array or holds something that is not a game.
    static std::optional<Games> gameListOfAnswer(const Json& games);
    // The games of one category (1 mobile, 2 PC), in list order.
    static Games gamesOfType(const Games& games, std::uint64_t gameType);
    void processGameList(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override;
    void loadingViewDidTap(ZUNLoadingView& view) override;

private:
    void finishLoad(bool gameListFailed, const std::vector<std::string>& recentCodes);

    Games originalInfo_;
    bool gameListLoaded_ = false;
    std::shared_ptr<ZUNSpecialAreaListTableViewController> mobileVC_;
    std::shared_ptr<ZUNSpecialAreaListTableViewController> pcVC_;
    std::weak_ptr<ZUNSpecialAreaListTableViewController> currentSubVC_;
    Games recentGames_;
    std::shared_ptr<ZUNSpecialAreaListHeadView> headView_;
    std::shared_ptr<ZUNTabControl> tabControl_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<ZUNSpecialAreaListSearchDisplayController> listSearchDisplayController_;
};
