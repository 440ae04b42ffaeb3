#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class UIBarButtonItem;
class ZUNActionSheet;
class ZUNGameForumPostModel;
class ZUNUIViewController;

// The "more" button of a post page's navigation bar and the sheet behind it.
// From the logged-in user and the post it decides what the user may do: the
// author deletes the post (a post with reward flowers only once it is more
// than a day old), forum admins of the post's game pin and feature it (level
// 2) or block it (levels 1 and 2), anyone but the author reports it.
//
// Tagging and deleting wait for the server: only an answer with status "ok"
// changes the post, posts the notification (tagged, deleted) and, for
// "屏蔽" and "删除", leaves the page. A refusal (HTTP 200, another status)
// shows the server's message and changes nothing; any other failure says
// "%@失败". One request at a time.
//
// The page keeps the manager; the manager keeps the post and the page weakly.
// Main thread only.
class ZUNGameForumPostDetailMoreMenuManager : public NSObject {
public:
    static constexpr double kMinimumIntervalBeforeShowDelete = 86400.0;
    static constexpr const char* kTargetType = "forum-thread";
    static constexpr const char* kDeleteAlertTitle = "提示";
    static constexpr const char* kDeleteAlertMessage = "删除该帖后，其中的所有评论和点赞都会被删除。";

    static std::shared_ptr<ZUNGameForumPostDetailMoreMenuManager> initWithModel(
        const std::shared_ptr<ZUNGameForumPostModel>& postModel,
        const std::shared_ptr<ZUNUIViewController>& ownerViewController);
    explicit ZUNGameForumPostDetailMoreMenuManager(PassKey<ZUNGameForumPostDetailMoreMenuManager>) {}

    const std::shared_ptr<ZUNGameForumPostModel>& postModel() const { return postModel_; }
    std::shared_ptr<ZUNUIViewController> ownerViewController() const { return ownerViewController_.lock(); }
    const std::shared_ptr<UIBarButtonItem>& dotBarButtonItem() const { return dotBarButtonItem_; }
    double minimumIntevalBeforeShowDelete() const { return minimumIntevalBeforeShowDelete_; }
    // Runs after a tag the server accepted was added to the post.
    std::function<void(const std::string& tag)> taggedBlock;
    void setTaggedBlock(std::function<void(const std::string&)> block) { taggedBlock = std::move(block); }

    // Shows or hides the more button on the owner's right bar items (other
    // items keep their order).
    void update();
    // The sheet with the items the user may use now; nothing without any.
    void showActionSheet();
    // The last sheet shown.
    const std::shared_ptr<ZUNActionSheet>& actionSheet() const { return actionSheet_; }

    bool shouldShowMoreBarButtonItem() const;
    bool shouldShowReport() const;
    bool shouldShowDelete() const;
    bool shouldShowTopFeature() const;
    bool shouldShowBlock() const;

    void addAdminIfNeededToActionSheet(ZUNActionSheet& sheet);
    void addDeleteIfNeededToActionSheet(ZUNActionSheet& sheet);
    void addReportIfNeededToActionSheet(ZUNActionSheet& sheet);
    void addTagActionIfNeeded(const std::string& tag, const std::string& title, ZUNActionSheet& sheet,
                              bool goBackWhenSuccess);

    void tagPost(const std::string& tag, const std::string& title, bool goBackWhenSucceed);
    // The "删除" item: asks first.
    void confirmDelete();
    void deletePost();
    void reportQuestion();
    // A tag or delete request is on its way.
    bool isSending() const { return sending_; }

private:
    bool isAuthor() const;
    long forumLevel() const;
    void goBackOwner();

    std::shared_ptr<ZUNGameForumPostModel> postModel_;
    std::weak_ptr<ZUNUIViewController> ownerViewController_;
    std::shared_ptr<UIBarButtonItem> dotBarButtonItem_;
    std::shared_ptr<ZUNActionSheet> actionSheet_;
    double minimumIntevalBeforeShowDelete_ = kMinimumIntervalBeforeShowDelete;
    bool sending_ = false;
};
