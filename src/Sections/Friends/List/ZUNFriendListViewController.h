#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Friends/Manager/ZUNFriendsManager.h"
#include "Sections/Friends/Search/ZUNFriendListViewControllerSearchDelegate.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

class NSNotification;
class UISearchBar;
class ZUNFriendListRequestTableViewCell;
class ZUNFriendListSearchDisplayController;
class ZUNFriendModel;
class ZUNLoadingView;
class ZUNUserInfoModel;

// "朋友列表": the logged-in user's friends in sections by the initial the
// server chose ("#" for none, before every letter), each sorted by nickname
// ignoring case, under a fixed search bar and a "新的朋友" row that opens the
// friend requests. A friend opens its homepage. Without friends the
// find-friends entry card shows below the requests row.
//
// In picker mode (pickFriendFromViewController) there is no requests row, a
// "取消" button, and a choice ends the presented picker.
//
// The friends and their sections are the screen's ZUNFriendsManager's: it
// loads them through the permanent URL cache when the view loads (the stored
// answer, then the network's) and again from the network on every friend-list
// update notification; the screen binds the sections to its table. The class
// also carries the friendship operations of ZUNFriendRelations under their
// usual names.
//
// Main thread only; the manager's blocks hold the screen weakly.
class ZUNFriendListViewController : public ZUNUIViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public ZUNFriendListSearchOwner {
public:
    using SelectedBlock = std::function<void(const std::shared_ptr<ZUNUserInfoModel>&)>;
    using Friends = std::vector<std::shared_ptr<ZUNFriendModel>>;

    explicit ZUNFriendListViewController(bool selectionMode = false);
    ~ZUNFriendListViewController() override;

    // "ZUNFriendListViewController" (normal mode) for the entry router.
    static void registerScreen();

    static void notifyUpdate() { ZUNFriendRelations::notifyUpdate(); }
    static void requestFriendWithUser(const std::string& userId, const std::shared_ptr<NSObject>& object,
                                      ZUNFriendRelations::Completion completion) {
        ZUNFriendRelations::requestFriendWithUser(userId, object, std::move(completion));
    }
    static void deleteFriendWithUser(const std::string& userId, const std::shared_ptr<NSObject>& object,
                                     ZUNFriendRelations::Completion completion) {
        ZUNFriendRelations::deleteFriendWithUser(userId, object, std::move(completion));
    }
    // Presents a picker-mode list in its own navigation controller; the block
    // (may be empty) gets the chosen user, or null on cancel, once the picker
    // has been dismissed.
    static void pickFriendFromViewController(const std::shared_ptr<UIViewController>& from,
                                             SelectedBlock selectedBlock);

    bool selectionMode() const { return selectionMode_; }
    SelectedBlock selectedBlock;
    NSInteger minimumFriendCountToShowSectionIndexes = 20;
    const std::shared_ptr<ZUNFriendsManager>& friendsManager() const { return friendsManager_; }
    const std::vector<std::string>& sectionTitles() const { return friendsManager_->sectionTitles(); }
    NSInteger friendTotalCount() const { return static_cast<NSInteger>(friendsManager_->friendTotalCount()); }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ZUNFriendListSearchDisplayController>& searchController() const { return searchController_; }
    const std::shared_ptr<ZUNFriendListViewControllerSearchDelegate>& searchDelegate() const { return searchDelegate_; }
    const std::shared_ptr<ZUNFriendListRequestTableViewCell>& friendRequestCell() const { return friendRequestCell_; }
    const std::shared_ptr<UIViewController>& findFriendEntryViewController() const {
        return findFriendEntryViewController_;
    }
    const std::shared_ptr<UIView>& findFriendEntryContainerView() const { return findFriendEntryContainerView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;
    std::uint8_t preferredNavigationBarStyle() const override;

    // Asks the manager for the friends (once the view is loaded).
    void setupUIUsingCache(bool usingCache);
    // Gives the manager these friends and shows its sections.
    void setupData(const Friends& friends);
    void updateSearchBar();
    void updateTableViewContentInsets();
    void updateUIForEmptyView();
    void updateFriendRequestBadge();
    bool haveNoFriend() const { return friendsManager_->haveNoFriend(); }
    static std::string sectionTitle(const ZUNFriendModel& friendModel) {
        return ZUNFriendsManager::sectionTitle(friendModel);
    }

    // ZUNFriendListSearchOwner.
    const DataMap& dataMap() const override { return friendsManager_->friendSections(); }
    std::shared_ptr<UIViewController> searchOwnerViewController() override;
    void didSelectUser(const std::shared_ptr<ZUNUserInfoModel>& user) override;

    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath) override { return false; }
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView& tableView) override;
    NSInteger sectionForSectionIndexTitle(UITableView& tableView, const std::string& title, NSInteger index) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, NSInteger section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

private:
    void createComponents();
    void bindFriendsManager();
    // The table and the search bar show the manager's sections.
    void showFriends();
    void setupNavigationItem();
    void showFindFriendEntryIfNeeded();
    const Friends* friendsInSection(NSInteger section) const;
    void friendListUpdate(const NSNotification& notification);
    void badgeChanged(const NSNotification& notification);

    bool selectionMode_ = false;
    std::shared_ptr<ZUNFriendsManager> friendsManager_ = std::make_shared<ZUNFriendsManager>();
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UISearchBar> searchBar_;
    std::shared_ptr<ZUNFriendListSearchDisplayController> searchController_;
    std::shared_ptr<ZUNFriendListViewControllerSearchDelegate> searchDelegate_;
    std::shared_ptr<ZUNFriendListRequestTableViewCell> friendRequestCell_;
    std::shared_ptr<UIViewController> findFriendEntryViewController_;
    std::shared_ptr<UIView> findFriendEntryContainerView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
};
