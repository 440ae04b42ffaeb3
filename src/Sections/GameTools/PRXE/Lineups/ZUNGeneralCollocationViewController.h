#pragma once
// The PRXE line-up home ("lineup_g10"): top tabs recommended ("推荐配将"),
// players' ("玩家配将", group tabs "最新" and "最热") and mine ("我的配将",
// after a login), one sub-page with its list per tab, a search over the
// published line-ups and a floating add button that starts a new line-up.
// The first opening ever shows the recommended tab, later ones the newest
// players' line-ups. While visible the page offers screenshots for sharing.
// The search bar lies under the navigation bar until the search button
// starts a search (ZUNPRXEListSearchDisplayController); while it is active
// the page shows no navigation bar and the default status bar. Main thread
// only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/SegmentedViewController/ZUNSegmentedViewController.h"
#include "Platform/Foundation/Json.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"
#include "Sections/GameTools/PRXE/Publish/ZUNPRXELineupHome.h"

class UIButton;
class UISearchBar;
class ZUNDeployGeneralTableViewController;
class ZUNPRXEListSearchDisplayController;
class ZUNScreenShotManager;
class ZUNStyleSheet;

// List types: 0 recommended, 1 hottest, 2 newest, 3 mine.
enum ZUNPRXELineupListType : std::uint64_t {
    ZUNPRXELineupListRecommand = 0,
    ZUNPRXELineupListHotest = 1,
    ZUNPRXELineupListLatest = 2,
    ZUNPRXELineupListMine = 3,
};

// The sub-page under one tab: its list and the floating add button.
class ZUNGeneralCollocationSubViewController : public ZUNUIViewController, public ZUNLineupViewControllerDelegate {
public:
    static constexpr const char* kAddNormalImage = "fab_pj_normal";
    static constexpr const char* kAddPressedImage = "fab_pj_pressed";

    explicit ZUNGeneralCollocationSubViewController(std::uint64_t type);
    ~ZUNGeneralCollocationSubViewController() override;
    static std::shared_ptr<ZUNGeneralCollocationSubViewController> initWithType(std::uint64_t type);
    // The list of a type. The player's own list (type 3) is made by the
    // factory the launch installs; without one, a plain list of "mine".
    static std::shared_ptr<ZUNDeployGeneralTableViewController> makeList(std::uint64_t type);
    using ListFactory = std::function<std::shared_ptr<ZUNDeployGeneralTableViewController>()>;
    static void setMineListFactory(ListFactory factory);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override;

    std::uint64_t type() const { return type_; }
    const std::shared_ptr<ZUNDeployGeneralTableViewController>& deployGeneralTableViewController() const {
        return list_;
    }
    const std::shared_ptr<UIButton>& addLineupButton() const { return addLineupButton_; }
    // Login check, then the army configuration page.
    void addLineupButtonAction();
    void showAddButton();
    void hideAddButton();

private:
    std::uint64_t type_;
    std::shared_ptr<ZUNDeployGeneralTableViewController> list_;
    std::shared_ptr<UIButton> addLineupButton_;
    ZUNStyleSheet* css_ = nullptr;
};

class ZUNGeneralCollocationViewController : public ZUNSegmentedViewController,
                                            public ZUNLineupViewControllerDelegate,
                                            public ZUNPRXELineupHome {
public:
    static constexpr const char* kScreenName = "ZUNGeneralCollocationViewController";

    // The start tab from the first-launch flag (recorded here).
    ZUNGeneralCollocationViewController();
    explicit ZUNGeneralCollocationViewController(std::uint64_t startType);
    ~ZUNGeneralCollocationViewController() override;
    static std::shared_ptr<ZUNGeneralCollocationViewController> initWithType(std::uint64_t startType);
    // Registers "ZUNGeneralCollocationViewController" (plain creation).
    static void registerScreen();
    // The list type of a selection (section 2: 3; section 1: row 1 → 1, else 2;
    // anything else: 0).
    static std::uint64_t listTypeForIndexPath(NSIndexPath indexPath);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) override;

    // Selects the path's top tab as a tap would.
    void switchToIndePath(NSIndexPath indexPath) override;
    void showDetail(const Json& lineup, long index);
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    // The navigation bar's search button: makes the search when there is
    // none, activates it and gives the search bar the keyboard.
    void startSearch();
    // Told by the search: the status bar follows, and the shown list leaves
    // (then takes back) the scroll to top on a status-bar tap; the search's
    // end drops it.
    void willBeginSearch();
    void willEndSearch();
    bool searchActive() const;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override;

    std::uint64_t startType() const { return startType_; }
    const std::vector<std::shared_ptr<ZUNGeneralCollocationSubViewController>>& generalCollocationSubViewControllers()
        const {
        return subViewControllers_;
    }
    const std::shared_ptr<ZUNGeneralCollocationSubViewController>& currentHeroCollectionViewController() const {
        return current_;
    }
    const std::shared_ptr<ZUNScreenShotManager>& screenshotManager() const { return screenshotManager_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    // Only while a search is open.
    const std::shared_ptr<ZUNPRXEListSearchDisplayController>& listSearchDisplayController() const {
        return listSearchDisplayController_;
    }

private:
    void showSubViewControllerForIndexPath(NSIndexPath indexPath);
    void setupSearchBar();
    void setCurrentListScrollsToTop(bool scrolls);

    std::uint64_t startType_ = ZUNPRXELineupListLatest;
    std::vector<std::shared_ptr<ZUNGeneralCollocationSubViewController>> subViewControllers_;
    std::shared_ptr<ZUNGeneralCollocationSubViewController> current_;
    std::shared_ptr<ZUNScreenShotManager> screenshotManager_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<ZUNPRXEListSearchDisplayController> listSearchDisplayController_;
};
