#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/UITableView.h"

class NSNotification;
class RichTextLayout;
class UITableViewCell;
class ZUNCommentModelUploader;
class ZUNImageUploaderCollectionViewDisplayController;
class ZUNInputCommentViewController;
class ZUNMessageListPager;
class ZUNMyMessageModel;
class ZUNMyMessageTableViewCell;
class ZUNUITableView;

inline constexpr const char* ZUNMyMessageViewControllerNewMessageNotification =
    "ZUNMyMessageViewControllerNewMessageNotification";

// The user's messages (comments, replies and likes by other users), the
// "回复与赞" tab of the message centre.
//
// The class side is the check for new messages and the version of the list
// the user has read. The check compares the server's version of the list with
// the read version (kept per user, "ZUNMyMessageVersion" followed by the user
// id), keeps a newer answer in the my-messages store, sets the mine tab's
// "message" badge (a flag, 1 or 0) and, when it ends with the badge up, posts
// "ZUNMyMessageViewControllerNewMessageNotification" (no object) before
// calling back. It never writes the read version.
//
// The screen shows the stored unseen messages when there are (no request),
// else asks the server with the read version. What is new is shown alone with
// the "查看更早消息" button, which switches to the full list with load-more
// paging; otherwise the full list is shown at once. When the top of the list
// is on screen while the screen is in front, the version of the newest
// messages shown becomes the read version, the stored messages are dropped and
// the badge is cleared. New messages while it lives are inserted at the top
// without moving the rows on screen (an answer whose version is not newer than
// the one shown is ignored; "10" is newer than "9"). A tap on a comment or
// reply opens the reply composer for it; a swipe deletes a message on the
// server; the bubble opens the message's entry, avatar and name the other
// user's homepage (not while the row is swiped open). The paging and reading
// are the message lists' (ZUNMessageListPager).
//
// Main thread only; page, delete and cell callbacks hold the screen weakly.
class ZUNMyMessageViewController : public ZUNUIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public ZUNLoadingViewDelegate {
public:
    using CheckCompletion = std::function<void(bool hasNew)>;
    using TextLayout = std::shared_ptr<const RichTextLayout>;
    static constexpr const char* kCellIdentifier = "ZUNMyMessageTableViewCell";

    // Without the "我的消息" function: badge 0, NO, no request. Not forcing
    // (updateDatabase false) with stored messages: badge 1, YES, no request.
    // Otherwise GET "/messages/mine/" with the read version: an answer with a
    // non-empty version that differs from the read one and brings items is
    // stored, badge 1, YES; any other answer badge 0, NO. A failed request
    // leaves the badge as it was and answers NO.
    static void checkNewMessage(CheckCompletion completion, bool updateDatabase);

    static std::string localVersionKey();
    static std::optional<std::string> getLocalVersion();
    static void setLocalVersion(const std::string& version);
    static void removeLocalVersion();
    // False for an empty version.
    static bool isSameVersion(const std::string& version);
    static void updateDataBase(const Json& answer);
    static std::optional<Json> readDataFromLocal();

    // Registers "ZUNMyMessageViewController" (no arguments).
    static void registerScreen();

    ZUNMyMessageViewController();
    ~ZUNMyMessageViewController() override;

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::vector<std::shared_ptr<ZUNMyMessageModel>>& dataSource() const { return dataSource_; }
    const std::shared_ptr<ZUNInputCommentViewController>& inputCommentViewController() const {
        return inputCommentViewController_;
    }
    const std::optional<std::string>& targetVersion() const;
    bool isAppearing() const;
    const std::shared_ptr<UIView>& buttonFooter() const;
    const std::vector<float>& heightCache() const { return heightCache_; }
    std::size_t imageUploaderDisplayControllerCount() const { return imageUploaderDisplayControllers_.size(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void loadData();
    void updateData();
    void loadMoreData();
    void insertDataSource(const Json& items, const std::optional<std::string>& version);
    void addDataSource(const std::vector<std::shared_ptr<ZUNMyMessageModel>>& models);
    void lookupPreviousMessages();
    void deleteLocal();
    void replyCommentWithCell(const std::shared_ptr<UITableViewCell>& cell);
    void configUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader);
    void pushVC(NSIndexPath indexPath);
    std::shared_ptr<ZUNMyMessageModel> myMessageModelAtIndexPath(NSIndexPath indexPath) const;
    TextLayout textLayoutForIndexPath(NSIndexPath indexPath);
    static TextLayout textLayoutForModel(const ZUNMyMessageModel& model);
    std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController> imageUploaderDisplayControllersForCell(
        const std::shared_ptr<ZUNMyMessageTableViewCell>& cell);
    void newMessegeNotification(const NSNotification& notification);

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
    void didEndDisplayingCell(UITableView& tableView, UITableViewCell& cell, NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void setupLoadingView();
    void setupTableView();
    void setupInputCommentViewController();
    void setupPager();
    std::optional<std::size_t> rowOfModel(const std::shared_ptr<ZUNMyMessageModel>& model) const;

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::vector<std::shared_ptr<ZUNMyMessageModel>> dataSource_;
    std::shared_ptr<ZUNInputCommentViewController> inputCommentViewController_;
    bool inputViewLayoutInitialized_ = false;
    std::shared_ptr<ZUNMessageListPager> pager_;
    // Keyed by the cell's identity; the cell itself is not retained.
    std::map<const UITableViewCell*, std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>>
        imageUploaderDisplayControllers_;
    std::vector<float> heightCache_;
    // A null layout stands for a message without title.
    std::vector<TextLayout> textLayoutCache_;
};
