#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListTableViewController.h"

class ZUNRemoteParamsManager;
class ZUNUISegmentedControl;

// The flower ranking: three boards ("周新增榜" weekly, "月新增榜" monthly,
// "总榜" totally) chosen in the navigation bar, each a list of its own
// (ZUNPresentFlowerRankingListTableViewController, kept as child controllers
// while the screen lives, one per board and parameter set). Every answer
// describes the boards the server offers and its filters; the parameter
// manager then supplies the title control (two or more boards) and the
// filter bar under the navigation bar, whose height every list keeps clear.
// The right bar button opens the reward details page. A memory warning frees
// the hidden lists. Opened from the entry "flower-ranking" (with "game_id"
// when it is a non-empty text) and from the discovery feed. Main thread only.
class ZUNPresentFlowerRankingListViewController : public ZUNUIViewController {
public:
    using Params = ZUNPresentFlowerRankingListTableViewController::Params;
    static constexpr const char* kScreenName = "ZUNPresentFlowerRankingListViewController";
    static constexpr const char* kRewardDetailURL = "html://html/ps/html/reward_detail.html";

    explicit ZUNPresentFlowerRankingListViewController(std::optional<std::string> gameId = std::nullopt);
    ~ZUNPresentFlowerRankingListViewController() override;
    static std::shared_ptr<ZUNPresentFlowerRankingListViewController> initWithGameId(
        const std::optional<std::string>& gameId);
    // By name: {"game_id": a text or null}.
    static void registerScreen();

    const std::optional<std::string>& initialGameId() const { return initialGameId_; }
    const std::shared_ptr<ZUNRemoteParamsManager>& paramManager() const { return paramManager_; }
    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<UIView> view);
    bool hasAppear() const { return hasAppear_; }
    // The child lists, oldest first.
    std::vector<std::shared_ptr<ZUNPresentFlowerRankingListTableViewController>> lists() const;

    void switchToCategory(const std::optional<std::string>& category, const std::optional<Params>& params);
    std::shared_ptr<ZUNPresentFlowerRankingListTableViewController> childViewControllerForCategory(
        const std::optional<std::string>& category, const std::optional<Params>& params);
    double topInsetOfTableView();
    void updateTableViewContentInsets();
    void lastWeekRankingBarButtonTouched();
    void titleViewBlinkProblemWorkAround();
    void cleanup();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void didReceiveMemoryWarning() override;

private:
    void createComponents();
    // The filter bar's top on the bottom of the top layout guide.
    void pinFilterBar();

    std::optional<std::string> initialGameId_;
    std::shared_ptr<ZUNRemoteParamsManager> paramManager_;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<ZUNUISegmentedControl> fixedTitleControl_;
    bool hasAppear_ = false;
    double pinnedGuideLength_ = -1;
};
