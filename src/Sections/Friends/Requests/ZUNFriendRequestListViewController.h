#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/UIKit/UITableView.h"

class NSNotification;
class ZUNFriendRequestModel;
class ZUNUserInfoModel;

// Posted by the count check, object friendRequestListNotificationSender():
// every open request screen refreshes its head.
inline constexpr const char* ZUNFriendRequestListUpdateNotification = "ZUNFriendRequestListUpdateNotification";
// The last version of the request list the user has seen is stored in user
// defaults under this prefix followed by the user id.
inline constexpr const char* ZUNFriendRequestListViewControllerVersionPrefix =
    "ZUNFriendRequestListViewControllerVersionPrefix";

// "新的朋友": the friend requests other users sent, newest first, paged by 10,
// each with an accept button; a swipe deletes one, a tap opens the
// requester's homepage, the bar button opens the find-friends page. Without
// requests the find-friends entry card stands in the list's place.
//
// The class also owns the count behind the mine tab's friend-request badge:
// the count check asks how many requests came after the last version the user
// has seen, and a screen stores the server's version once the top of its list
// is on screen. Versions only move forward: a version is taken (as target and
// when stored) only when it is newer than the one held, compared as numbers
// where they are numbers ("10" is newer than "9"), so an answer that arrives
// late with an older version never makes seen requests count again.
//
// Main thread only. Blocks given to cells, the load-more footer and the
// accept hold the screen weakly.
class ZUNFriendRequestListViewController : public ZUNUIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public ZUNLoadingViewDelegate {
public:
    static constexpr std::int64_t kPageSpan = 10;
    static constexpr std::int64_t kHeadSpan = 30;

    ZUNFriendRequestListViewController();
    ~ZUNFriendRequestListViewController() override;

    static void registerScreen();
    static std::shared_ptr<NSObject> friendRequestListNotificationSender();

    // The count check: GET "/friends/requests/new_count" from the stored
    // version; posts the update notification at once; on success, when the
    // stored version is still the one asked with (none never matches), sets
    // the badge to "count". The completion (may be empty) gets whether the
    // request succeeded.
    static void checkFriendRequestCountWithCompletion(std::function<void(bool)> completion);
    // The stored version of the current user; none without a user record or
    // a stored text.
    static std::optional<std::string> lastVersionForCurrentUser();
    // Stores the version for the current user (nothing without a user record).
    static void setLastVersionForCurrentUser(const std::string& version);
    // Whether `candidate` is newer than `current` (none or empty: anything
    // non-empty is newer); digit runs compare as numbers.
    static bool isNewerVersion(const std::string& candidate, const std::optional<std::string>& current);

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::vector<std::shared_ptr<ZUNFriendRequestModel>>& data() const { return data_; }
    const std::vector<bool>& loadingFlags() const { return loadingFlags_; }
    std::int64_t start() const { return start_; }
    const std::optional<std::string>& targetVersion() const { return targetVersion_; }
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
    // The row of the request now (none when it left the list).
    std::optional<std::size_t> rowOfRequest(const ZUNFriendRequestModel* request) const;
    void acceptRequest(const std::shared_ptr<ZUNFriendRequestModel>& request);
    void removeRow(std::size_t row);
    void takeVersion(const Json& answer);

    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::vector<std::shared_ptr<ZUNFriendRequestModel>> data_;
    std::vector<bool> loadingFlags_;
    std::set<std::string> currentRequests_;
    std::int64_t start_ = 0;
    std::shared_ptr<UIViewController> findFriendEntryViewController_;
    std::optional<std::string> targetVersion_;
};
