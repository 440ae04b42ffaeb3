#pragma once
// The KDLW line-up page ("lineup_g3"): a segmented control in the navigation
// bar switches between recommended line-ups, players' line-ups (tabs latest
// and hottest) and the user's own line-ups. Each list pages from the server
// ten at a time and is kept while the page lives, so a list loaded once shows
// again at once. The floating add button starts publishing; the upload form
// hands the formation back here, where it is sent with a placeholder row at
// the top of the user's own list (retry and cancel after a failure) and the
// list reloads once the server has it. The user's own line-ups can be deleted.
//
// The next page starts after the rows the server sent for the list, never
// counting upload placeholders. Main thread only; answers hold the page
// weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/Lineup/ZUNLineupOperationView.h"
#include "Sections/GameTools/Lineup/ZUNUploadHeroFormViewController.h"

class UIButton;
class ZUNHeroFormModel;
class ZUNHTTPInterfaceManager;
class ZUNKDLWLineupHeaderView;
class ZUNKDLWLineupModel;
class ZUNKDLWLineupStyleSheet;
class ZUNLoginManager;
class ZUNUISegmentedControl;
class ZUNUserInfoManager;
class ZUNUserInfoModel;

// One publish of a line-up, for the life of the page (nothing is stored).
class ZUNKDLWLineupRaidersUploadTask : public NSObject {
public:
    enum State : std::uint64_t { Uploading = 0, Failed = 1 };

    std::shared_ptr<ZUNHeroFormModel> heroFormModel;  // its lineup holds the slots
    std::string title;
    std::string desc;
    std::uint64_t state = Uploading;
    std::shared_ptr<ZUNUserInfoModel> player;  // the publishing user
    std::int64_t sendTimeSeconds = 0;          // server seconds since 1970
    bool taskFirstTimeUploadFlag = true;       // true until the first attempt failed
};

class ZUNKDLWLineupRaidersViewController : public ZUNUIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public ZUNLoadingViewDelegate,
                                           public ZUNLineupViewControllerDelegate,
                                           public ZUNHeroFormUploadReceiver {
public:
    // The lists (type); their server strings are "system", "hotest", "latest", "mine".
    enum ListType : std::uint64_t { System = 0, Hotest = 1, Latest = 2, Mine = 3 };
    static constexpr const char* kFirstTimeKey = "FirstTimeToLineup";
    static constexpr const char* kEmptyTitle = "众将随时听命，望您指点江山";
    static constexpr long kSpan = 10;

    ZUNKDLWLineupRaidersViewController();
    ~ZUNKDLWLineupRaidersViewController() override;
    // Registers "ZUNKDLWLineupRaidersViewController" (arguments {"game_code": text or null}).
    static void registerScreen();
    static std::string serverStringForType(std::uint64_t type);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIButton>& addButton() const { return addButton_; }
    const std::shared_ptr<ZUNKDLWLineupHeaderView>& headerView() const { return headerView_; }
    const std::string& gameId() const { return gameId_; }
    void setGameId(std::string gameId) { gameId_ = std::move(gameId); }
    const std::vector<std::shared_ptr<ZUNKDLWLineupModel>>& lineupModelArray() const { return lineupModelArray_; }
    std::uint64_t type() const { return type_; }
    const std::shared_ptr<ZUNUISegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const std::vector<std::shared_ptr<ZUNKDLWLineupRaidersUploadTask>>& lineupRaidersUploadTasks() const {
        return lineupRaidersUploadTasks_;
    }
    std::int64_t startCount() const { return startCount_; }
    std::uint64_t loadType() const { return loadType_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::string& idForOperation() const { return idForOperation_; }
    // The records loaded for a list type.
    const std::vector<std::shared_ptr<ZUNKDLWLineupModel>>& lineupArrayForType(std::uint64_t type) const;

    void viewDidLoad() override;

    // The next page's start: the rows of the current list that came from the
    // server (upload placeholders left out).
    std::int64_t nextPageStart() const;
    void getDataFromNetwork();
    // Runs after the current event: the shown list from the current type's
    // list, placeholders added, layouts computed, the table reloaded.
    void refreshTableView(std::int64_t start);
    // Placeholders of the upload tasks (own list only), then every shown
    // record's type and layout.
    void updateData();
    // The segmented control's change.
    void changeLineupType();
    void expandDisplayCell(NSIndexPath indexPath);
    void addButtonClickAction();
    void resetAddButton();
    void doUploadTask(const std::shared_ptr<ZUNKDLWLineupRaidersUploadTask>& task);

    void uploadHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& heroFormModel, const std::string& title,
                             const std::string& description) override;
    void reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) override;
    void loadingViewDidTap(ZUNLoadingView& view) override;
    // The delete sheet's answer: 0 deletes the line-up of idForOperation.
    void actionSheetClickedButtonAtIndex(long buttonIndex);

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(UIScrollView& scrollView) override;

private:
    void setupData();
    void setupView();
    void resetPaging();
    void loadWithLoadingView();
    void showEmptyState();
    void switchToList(std::uint64_t type);
    std::vector<std::shared_ptr<ZUNKDLWLineupModel>>& listForType(std::uint64_t type);
    std::shared_ptr<ZUNKDLWLineupRaidersUploadTask> taskForRecord(const ZUNLineupModel& record) const;
    void configureUploadState(const std::shared_ptr<UITableViewCell>& cell,
                              const std::shared_ptr<ZUNKDLWLineupModel>& record);
    void cancelTask(const std::shared_ptr<ZUNKDLWLineupRaidersUploadTask>& task);
    void deleteLineupWithId(const std::string& lineupId);

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIButton> addButton_;
    std::shared_ptr<ZUNKDLWLineupHeaderView> headerView_;
    std::string gameId_;
    std::vector<std::shared_ptr<ZUNKDLWLineupModel>> lineupModelArray_;
    std::uint64_t type_ = Latest;
    std::shared_ptr<ZUNUISegmentedControl> segmentedControl_;
    double lastPosition_ = 0;
    std::shared_ptr<ZUNHTTPInterfaceManager> httpManager_;
    std::shared_ptr<ZUNLoginManager> loginManager_;
    std::shared_ptr<ZUNUserInfoManager> userInfoManager_;
    std::vector<std::shared_ptr<ZUNKDLWLineupRaidersUploadTask>> lineupRaidersUploadTasks_;
    ZUNKDLWLineupStyleSheet* css_ = nullptr;
    std::int64_t startCount_ = 0;
    std::uint64_t loadType_ = 0;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::string idForOperation_;
    std::vector<std::shared_ptr<ZUNKDLWLineupModel>> systemLineupArray_;
    std::vector<std::shared_ptr<ZUNKDLWLineupModel>> hotestLineupArray_;
    std::vector<std::shared_ptr<ZUNKDLWLineupModel>> latestLineupArray_;
    std::vector<std::shared_ptr<ZUNKDLWLineupModel>> myLineupArray_;
};
