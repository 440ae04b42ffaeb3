#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNPreviewableScreen.h"
#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UITableView.h"

class ZUNBaseGameModel;
class ZUNUISegmentedControl;
class ZUNUITableView;

// The publisher's whole game catalogue (GET "/games/", loaded once per
// screen) as a table, split by the segmented control in the navigation bar
// into mobile games ("手游", gameType 1) and PC games ("端游", gameType 2). A
// row shows the game's icon, name and introduction; mobile rows keep a
// 55-point button that opens the installed game (" 打开 ") or shows its App
// Store sheet (" 下载 "), visible only when the game has a usable store
// identifier. A tap on a row opens the game page.
//
// Each answer opens on the mobile games. A failed load leaves the list empty
// under the placeholder's failure state; the screen loads again only when
// opened again. Shown in a 3D Touch preview (previewing) the table drops the
// navigation bar's top inset. Main thread only; the request's callbacks hold
// the screen until they have run, the buttons' callbacks hold it weakly.
class ZUNGameListViewController : public ZUNUIViewController,
                                  public ZUNPreviewableScreen,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public ZUNLoadingViewDelegate {
public:
    using Games = std::vector<std::shared_ptr<ZUNBaseGameModel>>;

    static constexpr const char* kMobile = "mobile";
    static constexpr const char* kPC = "pc";
    static constexpr const char* kAll = "all";
    static constexpr const char* kMobileTitle = "手游";
    static constexpr const char* kPCTitle = "端游";
    // The game page's screen class (rows open it with {"gameId"}).
    static constexpr const char* kGamePageClass = "ZUNGameViewController";

    ZUNGameListViewController();
    ~ZUNGameListViewController() override;
    // Registers "ZUNGameListViewController" (no arguments) with the screen
    // registry. At start-up.
    static void registerScreen();

    const std::string& gameType() const { return gameType_; }
    // Shows the games of the platform and selects its segment (segment 0 for
    // "mobile", 1 for anything else).
    void setGameType(const std::string& type);
    bool hideDownloadButton = false;
    bool previewing() const { return previewing_; }
    void setPreviewing(bool previewing) override;

    const Games& originalInfo() const { return originalInfo_; }
    const Games& newestInfo() const { return newestInfo_; }
    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNUISegmentedControl>& segmentControl() const { return segmentControl_; }

    // "all": every game; "mobile" / "pc": the games of that platform; none
    // for any other text. In the catalogue's order.
    std::optional<Games> selectGameWithType(const std::string& type) const;
    // The answer's "games" as game models; none when they cannot be read.
    static std::optional<Games> processGameList(const Json& answer);
    // Opens the game's custom-scheme URL when the system can open it;
    // nothing otherwise.
    static void openGame(const ZUNBaseGameModel& game);
    // Shows the App Store sheet of the game's store identifier.
    void downloadGame(const ZUNBaseGameModel& game);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void selectedIndexPathChanged();

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void setupSegmentControl();
    void setupTableView();
    void getGamesData();
    void updateUIForPreviewing();

    std::string gameType_;
    bool previewing_ = false;
    Games originalInfo_;
    Games newestInfo_;
    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNUISegmentedControl> segmentControl_;
};
