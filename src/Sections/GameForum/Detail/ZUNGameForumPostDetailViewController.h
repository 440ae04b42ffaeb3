#pragma once
#include <memory>
#include <string>

#include "General/Web/WebPage/ZUNWebViewController.h"

class ZUNGameForumPostDetailMoreMenuManager;
class ZUNGameForumPostModel;

// A forum post shown through the local template "thread_detail.html", with
// the native comment area of forum posts under it and the more menu in the
// bar. The template gets the entry's params as its setup data, passes the
// post ("gameforum/pass_thread_detail"), reports like counts
// ("gameforum/thread/update_like_count") and asks for the comments
// ("load_comment"); the page calls its "refresh_thread_state" after an
// accepted answer and "change_tag" after an admin tag. Every value put into
// those scripts is a JSON script literal.
//
// Main thread only, but for the local view count at creation (a global
// queue). Blocks given to the comment area, the more menu and the profile
// listener hold the page weakly.
class ZUNGameForumPostDetailViewController : public ZUNWebViewController {
public:
    static constexpr const char* kTitle = "详情";
    static constexpr const char* kObjectType = "forum-thread";
    static constexpr const char* kScreenName = "ZUNGameForumPostDetailViewController";
    static constexpr const char* kTemplateName = "thread_detail.html";
    static constexpr const char* kPassThreadDetailCommand = "gameforum/pass_thread_detail";
    static constexpr const char* kUpdateLikeCountCommand = "gameforum/thread/update_like_count";
    static constexpr const char* kLoadCommentCommand = "load_comment";

    // "thread_id", a non-empty text; null otherwise.
    static std::shared_ptr<ZUNGameForumPostDetailViewController> initWithEntryParams(const Json& params);
    static void registerScreen();
    ZUNGameForumPostDetailViewController();
    ~ZUNGameForumPostDetailViewController() override;

    const std::string& postId() const { return postId_; }
    const std::shared_ptr<ZUNGameForumPostModel>& postModel() const { return postModel_; }
    const std::shared_ptr<ZUNGameForumPostDetailMoreMenuManager>& moreMenuManager() const { return moreMenuManager_; }

    void viewDidLoad() override;
    Operation bridgeOperation(const std::string& name) override;
    std::string bridgeHandlerClassName() const override { return kScreenName; }

    void gameForumPostInfo(const Json& data);
    void gameForumPostUpdateLikeCount(const Json& data);
    void loadComment(const Json& data) override;
    void commentCountChanged(unsigned long total) override;
    void updateMoreBarButtonItem();
    // After an accepted answer: the template's state, the post's reward type
    // and the more menu.
    void acceptedCommentChanged(const Json& acceptedData);
    // After an admin tag: the template shows it.
    void postTagged(const std::string& tag);

private:
    std::string postId_;
    std::shared_ptr<ZUNGameForumPostModel> postModel_;
    std::shared_ptr<ZUNGameForumPostDetailMoreMenuManager> moreMenuManager_;
};
