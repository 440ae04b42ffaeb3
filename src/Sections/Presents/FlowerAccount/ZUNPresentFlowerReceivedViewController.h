#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UITableView.h"

class NSNotification;
class ZUNNewsBadgeView;
class ZUNPresentFlowerAccountHeaderView;
class ZUNPresentFlowerReceivedRecordModel;
class ZUNTabControl;
class ZUNUITableView;

// The "已收的鲜花" tab of the flower account: under a banner with the
// received total ("其他玩家送我的鲜花") two paged lists, "总榜" (the senders by
// the flowers each gave in all) and "收花记录" (each gift and thread reward),
// ten rows a page. The banner and the tab bar float over whichever table
// shows: the banner stretches when the list is pulled down and the tabs stay
// pinned under the navigation bar when it is scrolled up.
//
// Unread records: the records tab's badge is the my-space badge
// "flowerReceived". Page 1 of the records carries the newest record
// "version"; it is held in targetRecordVersion and stored per user
// ("ZUNPresentFlowerReceivedViewControllerRecordVersionPrefixKey" + user id)
// only while the records tab shows, which clears the badge everywhere.
// checkReceivedCount asks the server how many records are newer than the
// stored version and sets the badge; an answer to a version that changed
// meanwhile is dropped.
//
// The ranking loads with the screen; the records load once, the first time
// their tab is chosen; a failed records load keeps showing its failure (a tap
// on it retries) without a new request when the tab is chosen again.
// Main thread only.
class ZUNPresentFlowerReceivedViewController : public ZUNUIViewController,
                                               public ZUNLoadingViewDelegate,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate {
public:
    using Records = std::vector<std::shared_ptr<ZUNPresentFlowerReceivedRecordModel>>;
    static constexpr const char* kTitle = "收到的鲜花";
    static constexpr const char* kHeaderTitle = "其他玩家送我的鲜花";
    static constexpr const char* kEmptyTitle = "还没有收到鲜花哦";
    static constexpr const char* kRecordVersionPrefixKey =
        "ZUNPresentFlowerReceivedViewControllerRecordVersionPrefixKey";

    ZUNPresentFlowerReceivedViewController();
    ~ZUNPresentFlowerReceivedViewController() override;

    // The per-user version key; none without a current profile.
    static std::optional<std::string> recordVersionKeyForCurrentUser();
    static std::optional<std::string> recordVersionForCurrentUser();
    static void setRecordVersionForCurrentUser(const std::string& version);
    // The unread check (reports nothing to the caller).
    static void checkReceivedCount();

    const Records& countRecords() const { return countRecords_; }
    const Records& timeRecords() const { return timeRecords_; }
    const std::shared_ptr<ZUNUITableView>& countTableView() const { return countTableView_; }
    const std::shared_ptr<ZUNUITableView>& timeTableView() const { return timeTableView_; }
    const std::shared_ptr<ZUNTabControl>& tabControl() const { return tabControl_; }
    const std::shared_ptr<ZUNNewsBadgeView>& recordBadgeView() const { return recordBadgeView_; }
    const std::shared_ptr<ZUNPresentFlowerAccountHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNLoadingView>& countLoadingView() const { return countLoadingView_; }
    const std::shared_ptr<ZUNLoadingView>& timeLoadingView() const { return timeLoadingView_; }
    const std::int64_t batchCount = 10;
    const std::optional<std::string>& targetRecordVersion() const { return targetRecordVersion_; }

    void loadCountData();
    void loadMoreCountData();
    void loadTimeData();
    void loadMoreTimeData();
    void setFlowerCount(std::int64_t count);
    void updateRecordVersionIfNeeded();
    void updateRecordBadgeView();
    void tabControlValueChanged();
    void setupUIForCountTableView(bool count, bool animated);
    void adjustScrollViewContentInsets();
    void layout();
    double tabFrameMinYForOffsetY(double offsetY);
    std::shared_ptr<ZUNUITableView> currentTableView() const;
    bool timeRecordsLoaded() const;
    std::shared_ptr<ZUNPresentFlowerReceivedRecordModel> modelForTableView(const UITableView& tableView,
                                                                           NSIndexPath indexPath) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void loadingViewDidTap(ZUNLoadingView& loadingView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void createComponents();
    std::shared_ptr<ZUNUITableView> makeTableView();
    void mySpaceBadgeChangedNotification(const NSNotification& notification);
    // The next page of either list, appended to its table.
    void loadMoreRecords(bool ranking);
    // One page of either list: "ranking" or "records".
    void requestPage(bool ranking, NSInteger start, std::function<void(const Json& answer)> done,
                     std::function<void()> failed, std::shared_ptr<ZUNLoadingView> loading);
    double topGuide();

    Records countRecords_;
    Records timeRecords_;
    std::shared_ptr<ZUNUITableView> countTableView_;
    std::shared_ptr<ZUNUITableView> timeTableView_;
    std::shared_ptr<ZUNTabControl> tabControl_;
    std::shared_ptr<ZUNNewsBadgeView> recordBadgeView_;
    std::shared_ptr<ZUNPresentFlowerAccountHeaderView> headerView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNLoadingView> countLoadingView_;
    std::shared_ptr<ZUNLoadingView> timeLoadingView_;
    std::optional<std::string> targetRecordVersion_;
};
