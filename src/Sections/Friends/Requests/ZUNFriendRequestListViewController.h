#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Friends/Manager/ZUNFriendRequestPager.h"
#include "Sections/Friends/Manager/ZUNFriendsManager.h"

class NSNotification;
class ZUNFriendRequestModel;
class ZUNUserInfoModel;

// "新的朋友": the friend requests other users sent, newest first, paged by 10,
// each with an accept button; a swipe deletes one, a tap opens the
// requester's homepage, the bar button opens the find-friends page. Without
// requests the find-friends entry card stands in the list's place.
//
// The rows, their paging, accepting, deleting and the list's version belong to
// the screen's ZUNFriendRequestPager: the screen binds what the pager reports
// to its table, loading view and footer, and tells it when the top of the list
// is on screen (the pager then stores the version and clears the badge). The
// count behind the mine tab's friend-request badge and the stored versions
// are ZUNFriendsManager's; the static calls below forward to it under the
// names the launch and the push handler use.
//
// Main thread only. Blocks given to the pager, cells and the load-more footer
// hold the screen weakly.
class ZUNFriendRequestListViewController : public ZUNUIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public ZUNLoadingViewDelegate {
public:
    static constexpr std::int64_t kPageSpan = ZUNFriendRequestPager::kPageSpan;
    static constexpr std::int64_t kHeadSpan = ZUNFriendRequestPager::kHeadSpan;

    ZUNFriendRequestListViewController();
    ~ZUNFriendRequestListViewController() override;

    static void registerScreen();
    static std::shared_ptr<NSObject> friendRequestListNotificationSender() {
        return ZUNFriendsManager::friendRequestListNotificationSender();
    }
    static void checkFriendRequestCountWithCompletion(OnceBlock<void(bool)> completion) {
        ZUNFriendsManager::checkFriendRequestCountWithCompletion(std::move(completion));
    }
    static std::optional<std::string> lastVersionForCurrentUser() {
        return ZUNFriendsManager::lastVersionForCurrentUser();
    }
    static void setLastVersionForCurrentUser(const std::string& version) {
        ZUNFriendsManager::setLastVersionForCurrentUser(version);
    }
    static bool isNewerVersion(const std::string& candidate, const std::optional<std::string>& current) {
        return ZUNFriendsManager::isNewerVersion(candidate, current);
    }

    const std::shared_ptr<ZUNFriendRequestPager>& pager() const { return pager_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::vector<std::shared_ptr<ZUNFriendRequestModel>>& data() const { return pager_->requests(); }
    const std::vector<bool>& loadingFlags() const { return pager_->loadingFlags(); }
    std::int64_t start() const { return pager_->start(); }
    const std::optional<std::string>& targetVersion() const { return pager_->targetVersion(); }
    const std::shared_ptr<UIViewController>& findFriendEntryViewController() const {
        return findFriendEntryViewController_;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void setupUI();
    void loadMore();
    void update();
    std::vector<NSIndexPath> appendData(const std::vector<std::shared_ptr<ZUNFriendRequestModel>>& requests);
    void updateVersionIfAtTop();
    void updateFindFriendEntryIfNeeded();
    void friendRequestListUpdateNotification(const NSNotification& notification);
    void friendUpdateNotification(const NSNotification& notification);
    void findFriendBarButtonItemTouched();
    void didSelectUser(const std::shared_ptr<ZUNUserInfoModel>& user);

    void loadingViewDidTap(ZUNLoadingView& view) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
                                                                                 NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void bindPager();
    void firstPageLoaded(const ZUNFriendRequestPager::Page& page);
    void nextPageLoaded(const ZUNFriendRequestPager::Page& page);
    void headUpdated();
    void acceptEnded(std::size_t row, bool succeeded);
    // The table loses a row the pager removed; an emptied list asks for more.
    void rowRemoved(std::size_t row);

    std::shared_ptr<ZUNFriendRequestPager> pager_ = std::make_shared<ZUNFriendRequestPager>();
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<UIViewController> findFriendEntryViewController_;
};
