#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Sections/Shared/Comments/View/ZUNNextResponderDelegatedView.h"

class UIScrollView;
class UITableView;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNCommentTableViewController;
class ZUNCommentViewControllerDataManager;
class ZUNInputCommentViewController;

// The kinds of comment lists an area shows; each is driven by its own data
// manager, made by the maker registered for the kind.
enum class ZUNCommentAreaKind {
    Regular,    // an object by id and type: "Hot" and "New" (built in)
    PKArticle,  // a two-sided article ("article-pk"): the groups of both sides
    ForumPost,  // a forum post ("forum-thread"), with its accepted answer
};

// The comment area of any object: the comment table with the composer at its
// bottom, driven by one data manager chosen by the set-up call. Embedding
// screens put it under their own content (setContentTableViewHeader) or push
// it as a page of its own (setStandalone). The area wires the table, the
// composer and the manager together, lays them out, and carries out sending,
// replying and deleting.
//
// Managers are chosen through makers registered per kind (the regular one is
// built in; the others register when their sections are installed). A set-up
// of a kind without a maker changes nothing and says so: an error HUD "not
// available: ...", a app-event-log line ("comments") and a placeholder line in
// the list, never an empty list that looks loaded.
//
// Main thread only. The area owns its table, composer and manager; the manager
// holds the table and composer weakly.
class ZUNCommentViewController : public ZUNUIViewController, public ZUNNextResponderDelegateEligible {
public:
    using DataManagerMaker = std::function<std::shared_ptr<ZUNCommentViewControllerDataManager>()>;
    using CommentBlock = std::function<void(const std::shared_ptr<ZUNCommentModel>&)>;
    using UploaderBlock = std::function<void(const std::shared_ptr<ZUNCommentModelUploader>&)>;

    static constexpr const char* kTitle = "相关评论";
    static constexpr const char* kPKArticleType = "article-pk";
    static constexpr const char* kForumPostType = "forum-thread";
    // Posted after a deletion the server confirmed.
    static constexpr const char* kHandleRecordSuccessNotification = "ZUNHandleRecordSuccessNotification";

    // The maker of a kind's data manager (null removes it). The regular kind
    // has one from the start.
    static void setDataManagerMaker(ZUNCommentAreaKind kind, DataManagerMaker maker);
    static bool hasDataManagerMaker(ZUNCommentAreaKind kind);

    ZUNCommentViewController();
    ~ZUNCommentViewController() override;

    // Set-up entry points; an empty id or type is ignored (the manager in
    // place stays). Before the view loads they take effect in viewDidLoad.
    // false: ignored, or the kind is not available.
    bool setObjId(const std::string& objId, const std::string& type);
    bool setPKArticleId(const std::string& articleId);
    // Any kind by id and type (the forum-post and expert entry points come
    // through here with their own managers).
    bool setupWithKind(ZUNCommentAreaKind kind, const std::string& objId, const std::string& type);
    // Installs a manager made by the caller (entry points of other sections,
    // which make their own managers with their own settings) and sets it up:
    // in viewDidLoad before the view loads, else at once. It replaces the
    // manager in place; null is ignored (false).
    bool setDataManager(const std::shared_ptr<ZUNCommentViewControllerDataManager>& manager);
    // The kind whose set-up was refused as not available, if any.
    const std::optional<ZUNCommentAreaKind>& unavailableKind() const { return unavailableKind_; }

    const std::shared_ptr<ZUNCommentTableViewController>& commentTableViewController() const {
        return commentTableViewController_;
    }
    const std::shared_ptr<ZUNInputCommentViewController>& inputCommentViewController() const {
        return inputCommentViewController_;
    }
    const std::shared_ptr<ZUNCommentViewControllerDataManager>& dataManager() const { return dataManager_; }
    std::shared_ptr<UITableView> commentTableView() const;
    std::shared_ptr<UIView> inputCommentView() const;
    std::uint64_t totalCommentCount() const;

    bool standalone() const { return standalone_; }
    // Embedded areas show the manager's title view above the comments.
    void setStandalone(bool standalone);
    void setContentTableViewHeader(const std::shared_ptr<UIView>& header);
    bool canSendImage() const;
    void setCanSendImage(bool canSend);
    bool presentImageWithImageZoomTransition() const { return presentImageWithImageZoomTransition_; }
    // Handed to the table's image grids.
    void setPresentImageWithImageZoomTransition(bool zoom);
    // Passed to the composer (two-sided articles).
    void setTagIfNotChangedByUser(const std::optional<std::string>& tag);
    void commentForPKWithTag(const std::optional<std::string>& tag);

    std::function<void()> totalCommentCountChangedBlock;
    CommentBlock commentModelUploadedBlock;
    CommentBlock commentModelDeletedBlock;
    UploaderBlock commentModelWillBeUploadedBlock;

    // The section of the comment being answered; none without a reply target.
    const std::optional<std::string>& targetCommentModelSection() const { return targetCommentModelSection_; }

    // Sends through the manager (a refusal shown) and forgets the reply
    // section.
    void sendComment(const std::shared_ptr<ZUNCommentModelUploader>& uploader);
    // Asks the server first; only a confirmed deletion removes the comment's
    // rows (the table's deleteComment), drops a reply to it from the
    // composer, tells the manager, takes the answer's "count", runs
    // commentModelDeletedBlock and posts "ZUNHandleRecordSuccessNotification".
    // A refused or failed one leaves the rows and shows the server's refusal
    // message (a transport failure: "删除失败"). The table's delete action
    // comes here.
    void deleteComment(const std::shared_ptr<ZUNCommentModel>& comment);
    // Answers a comment shown in a section (the row it was answered from:
    // reference), then opens the composer for it.
    void replyToComment(const std::shared_ptr<ZUNCommentModel>& comment, const std::shared_ptr<NSObject>& reference,
                        const std::string& section);
    void replyComment();
    // A standalone, empty list opens the composer for a logged-in user.
    void commentIfNeeded();
    bool isOwnComment(const std::shared_ptr<ZUNCommentModel>& comment) const;

    // View life cycle.
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::optional<bool> pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    void createComponents();
    void createCommentTableViewController();
    void createInputViewController();
    void setupUI();
    void setupFinished(const std::shared_ptr<ZUNCommentViewControllerDataManager>& manager);
    void inputHeightChanged(CGFloat height);
    void showNotAvailable(ZUNCommentAreaKind kind);
    void commentDeleted(const std::shared_ptr<ZUNCommentModel>& comment);
    std::optional<std::string> sectionNamed(const std::string& name) const;

    std::shared_ptr<ZUNCommentTableViewController> commentTableViewController_;
    std::shared_ptr<ZUNInputCommentViewController> inputCommentViewController_;
    std::shared_ptr<ZUNCommentViewControllerDataManager> dataManager_;
    std::optional<ZUNCommentAreaKind> unavailableKind_;
    std::optional<std::string> targetCommentModelSection_;
    bool standalone_ = false;
    bool inputCommentViewLayouted_ = false;
    bool presentImageWithImageZoomTransition_ = true;
    bool componentsCreated_ = false;
};
