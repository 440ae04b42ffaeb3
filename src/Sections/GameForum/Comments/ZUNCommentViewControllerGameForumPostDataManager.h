#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"

class ZUNGameForumPostModel;

// The comments of a forum post (type "forum-thread", objId the post's id):
// the accepted answer in "Accepted" ("最佳") above "Hot" and "New" (the
// accepted answer is never listed twice). A post whose first comments answer
// carries "comment_accepted" is a reward post: its author, logged in, gets an
// "采纳" button on other users' comments until an answer is accepted.
// Commenters wear their forum rank in the post's game; the accepted answer
// cannot be deleted, neither as a row nor as a quoted parent.
//
// Accepted-answer data is the server's {"comment", "tip", "reward_type"}.
// Each time it arrives (at set-up of a reward post, after an accept the server
// agreed to) the manager posts the accepted-answer notification of the post.
// An accept the server refused (HTTP 200, a status other than "ok") shows the
// server's message and changes nothing.
//
// Main thread only; the stored pending comments are read on a global queue.
class ZUNCommentViewControllerGameForumPostDataManager : public ZUNCommentViewControllerDataManager {
public:
    static constexpr const char* kType = "forum-thread";
    static constexpr const char* kAcceptedSectionName = "Accepted";
    static constexpr const char* kAcceptQuestion = "是否采纳为最佳评论？";
    static constexpr const char* kAcceptingMessage = "采纳中";
    static constexpr const char* kAcceptedFormat = "采纳成功，送出%ld朵鲜花";
    static constexpr const char* kAcceptFailedMessage = "采纳失败";

    using AcceptedCommentChangedBlock = std::function<void(const Json& acceptedData)>;

    ZUNCommentViewControllerGameForumPostDataManager() = default;
    ~ZUNCommentViewControllerGameForumPostDataManager() override = default;

    std::shared_ptr<ZUNGameForumPostModel> model;
    // Runs after an accept the server agreed to, with its accepted-answer data.
    AcceptedCommentChangedBlock acceptedCommentChangedBlock;

    const std::shared_ptr<ZUNCommentModel>& acceptedCommentModel() const { return acceptedCommentModel_; }
    const std::optional<std::string>& acceptedCommentTip() const { return acceptedCommentTip_; }
    bool rewardPost() const { return rewardPost_; }
    bool isAccepting() const { return accepting_; }

    void setupWithCompletion(Block completion) override;
    void prepare() override;
    std::optional<std::string> customCellReuseIdentifierForData(const std::shared_ptr<NSObject>& item) override;
    CGFloat adjustedEstimatedCellHeight(CGFloat height, const std::shared_ptr<NSObject>& item) override;
    void totalCommentCountDidChanged() override;
    void setupLoadingMore() override;
    void willSendComment(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override;
    void setupUIForCell(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item) override;

    // Accepted-answer data of an accept: stored, the title rebuilt, the
    // answer moved to "Accepted", then acceptedCommentChangedBlock. Nothing
    // unless an object.
    void updateAcceptedCommentData(const Json& data);
    // Stores the answer and the tip and posts the notification.
    void setAcceptedCommentData(const Json& data);
    void updateCommentTitleView();
    // A comment (not pending) by another user, on a reward post without an
    // accepted answer, shown to its logged-in author.
    bool showAcceptButtonForData(const std::shared_ptr<NSObject>& item) const;
    // Asks (alert), then sends the accept; one at a time.
    void acceptModel(const std::shared_ptr<ZUNCommentModel>& comment);
    // The accept request itself, after "确定".
    void sendAccept(const std::shared_ptr<ZUNCommentModel>& comment);

private:
    bool isAcceptedComment(const std::shared_ptr<ZUNCommentModel>& comment) const;
    long forumLevelOfCurrentUser() const;
    Comments commentsInSection(const std::string& name) const;

    std::shared_ptr<ZUNCommentModel> acceptedCommentModel_;
    std::optional<std::string> acceptedCommentTip_;
    bool rewardPost_ = false;
    bool accepting_ = false;
    std::shared_ptr<bool> loadingMore_;
};
