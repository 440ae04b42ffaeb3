#pragma once
#include <memory>
#include <set>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Zones/AddZones/ZUNEmptyGameViewControllerStyleSheet.h"

class NSNotification;
class UIButton;
class ZUNBaseGameModel;
class ZUNSpinningAnimationView;
class ZUNUITableView;

// The add-zones page, which a page that shows zones lays over itself while
// the account has none: a header ("此帐号未添加专区"), the recommended games
// (those of GET "/games/" whose "is_rec" is true, in the server's order) each
// with a round check mark, the confirm button "确认添加" (enabled while a row
// is selected) and the link "查看全部游戏" to the list of all games. This
// class is the dark look; ZUNMyGameEmptyViewController the light one.
//
// How a parent shows it: init(), addChildViewController, the view framed at
// (0, 0, parent's width, parent's height), added, didMoveToParentViewController.
//
// Confirming spins over the button, POSTs "/zones/" {"game_code": the
// selected codes}, then refreshes the account's zones; when that succeeds
// the tick shows and the page fades out (0.5 s) and leaves its parent. A
// failed add or refresh shows the failure's message and keeps the selection
// for another try. A failed games request shows its message and builds no
// list. The page also leaves on logout, and when a successful zones refresh
// finds zones while the page is off screen.
//
// Main thread only. The confirm chain holds the page until it ends; the
// login listener and the notification hold it weakly.
class ZUNSAEmptyGameViewController : public ZUNContainerViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public ZUNLoadingViewDelegate {
public:
    static constexpr const char* kTitle = "此帐号未添加专区";
    static constexpr const char* kSubtitle = "礼包、攻略全掌握，快添加专区吧";
    static constexpr const char* kConfirmTitle = "确认添加";
    static constexpr const char* kShowAllGamesTitle = "查看全部游戏";
    static constexpr const char* kGameListScreenClass = "ZUNGameListViewController";
    static constexpr double kFadeOutDuration = 0.5;

    ZUNSAEmptyGameViewController();
    ~ZUNSAEmptyGameViewController() override;

    // A page of class T with its view loaded, so the games request is on its way.
    template <typename T = ZUNSAEmptyGameViewController>
    static std::shared_ptr<T> init() {
        auto page = std::make_shared<T>();
        page->view();
        return page;
    }

    // A new record of this page's look.
    virtual ZUNEmptyGameViewControllerStyleSheet customCss() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void getGamesData();
    void setupTableView();
    void clickConfirmButton();
    void clickShowAllGamesButton();
    void queryZoneDone(const NSNotification& notification);
    // Fades out over 0.5 s, then leaves the parent and takes the view away.
    void removeSelfFromParentViewControllerAndRemoveViewFromSuperView();

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat estimatedHeightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<ZUNBaseGameModel>>& gameInfo() const { return gameInfo_; }
    const std::set<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<UIButton>& showAllGamesButton() const { return showAllGamesButton_; }
    // The spinner over the confirm button while an add runs; null otherwise.
    const std::shared_ptr<ZUNSpinningAnimationView>& spinner() const { return spinner_; }

private:
    std::shared_ptr<UIView> makeHeaderView(const ZUNEmptyGameViewControllerStyleSheet& css);
    std::shared_ptr<UIView> makeFooterView(const ZUNEmptyGameViewControllerStyleSheet& css);
    void updateConfirmButton();
    void addFailed(const std::optional<std::string>& message);

    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNUITableView> tableView_;
    std::vector<std::shared_ptr<ZUNBaseGameModel>> gameInfo_;
    std::set<NSIndexPath> selectedIndexPath_;
    std::shared_ptr<UIView> footerView_;
    std::shared_ptr<UIButton> confirmButton_;
    std::shared_ptr<UIButton> showAllGamesButton_;
    std::shared_ptr<ZUNSpinningAnimationView> spinner_;
};
