#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"

class NSNotification;
class NSObject;
class ZUNMessageListPager;
class ZUNSystemNotificationModel;

inline constexpr const char* ZUNNewSystemNotificationNotificationName = "ZUNNewSystemNotificationNotificationName";

// The system notifications: announcements the server keeps for each user,
// newest first, one ZUNSystemNotificationTableViewCell each. The third tab of
// the message centre, and opened on its own by the "system_notification"
// entry.
//
// The class side is the check for new notifications and the version of the
// list the user has read (per user, "ZUNSystemNotificationVersion" followed
// by the user id). The check raises the mine tab's "systemNotification" badge
// (a flag, 1 or 0) when the server's version is non-empty, differs from the
// read one and comes with items; it then posts
// "ZUNNewSystemNotificationNotificationName" with notificationSender() as
// sender. Every other outcome, a failed request included, clears the badge.
//
// The screen asks for the first page with the read version: when there is
// something new it shows only that, with the "查看更早消息" button that
// switches to the full list with load-more paging (old-message mode);
// otherwise it shows the full list at once. The version of the newest
// notifications shown becomes the read version when the top of the list is
// on screen while the screen is in front; the badge is then cleared. A new
// notification while it lives is inserted at the top without moving the rows
// on screen; an answer whose version is not newer than the one shown ("10" is
// newer than "9") is ignored. A swipe deletes a notification on the server;
// a tap on the bubble opens the notification's entry. The paging and reading
// are the message lists' (ZUNMessageListPager).
//
// Main thread only; the page callbacks hold the screen weakly.
class ZUNSystemNotificationViewController : public ZUNUITableViewController, public ZUNLoadingViewDelegate {
public:
    using CheckCompletion = std::function<void(bool hasNew)>;
    static constexpr const char* kCellIdentifier = "ZUNSystemNotificationTableViewCell";

    static void checkNewSystemNotificationWithCompletion(CheckCompletion completion);

    // Stands for the class as the sender of the notification.
    static std::shared_ptr<NSObject> notificationSender();

    static std::string localVersionKey();
    static std::optional<std::string> getLocalVersion();
    static void setLocalVersion(const std::string& version);
    // False for an empty version.
    static bool isSameVersion(const std::string& version);

    // Registers "ZUNSystemNotificationViewController" ({"style": "plain"} or
    // nothing: the plain table).
    static void registerScreen();

    explicit ZUNSystemNotificationViewController(UITableViewStyle style = UITableViewStylePlain);
    ~ZUNSystemNotificationViewController() override;

    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::vector<std::shared_ptr<ZUNSystemNotificationModel>>& dataSource() const { return dataSource_; }
    const std::optional<std::string>& targetVersion() const;
    bool isAppearing() const;
    const std::shared_ptr<UIView>& buttonFooter() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void loadData();
    void updateData();
    void loadMoreData();
    void lookupPreviousMessages();
    void pushVC(NSIndexPath indexPath);
    void newSystemNotification(const NSNotification& notification);

    void loadingViewDidTap(ZUNLoadingView& view) override;

    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView& tableView,
                                                                                 NSIndexPath indexPath) override;
    void commitEditingStyle(UITableView& tableView, UITableViewCellEditingStyle style, NSIndexPath indexPath) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void setupTableView();
    void setupPager();
    void deleteRow(std::size_t row);

    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::vector<std::shared_ptr<ZUNSystemNotificationModel>> dataSource_;
    std::shared_ptr<ZUNMessageListPager> pager_;
};
