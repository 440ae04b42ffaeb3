#pragma once
#include <memory>
#include <vector>

#include "Sections/Shared/Comments/ViewController/ZUNCommentViewControllerDataManager.h"

class NSNotification;

// The comments of an object set up by id and type (articles and web pages,
// videos, albums, wall images, line-ups): the hot comments in "Hot" above the
// newest in "New", the current user's pending and failed comments at the top
// of "New", further pages by cursor as the list scrolls, the title "相关评论"
// and the total "共%@条评论". The target has no side tag.
//
// Set-up reads the current user's stored pending comments of this target on a
// global queue while the first page loads; the table is filled once both are
// in, and the stored comments are sent again at once (a refusal not shown).
// Comments stored later (an area of the same target closed with a failed
// send) reach an open manager through the store's notification; it takes only
// the current user's comments of its own target id and type, each once.
//
// Main thread only; registered with the store's notification from set-up until
// destroyed.
class ZUNCommentViewControllerRegularDataManager : public ZUNCommentViewControllerDataManager {
public:
    using Uploaders = std::vector<std::shared_ptr<ZUNCommentModelUploader>>;

    ZUNCommentViewControllerRegularDataManager() = default;
    ~ZUNCommentViewControllerRegularDataManager() override;

    void setupWithCompletion(Block completion) override;
    void totalCommentCountDidChanged() override;
    void setupLoadingMore() override;
    void willSendComment(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override;

    // The rows of "Hot"; setting replaces them.
    Comments hotCommentModels() const;
    void setHotCommentModels(const Comments& models);
    // The comments of "New" without its pending rows; setting keeps the
    // pending rows, in their order, above the given comments.
    Comments commentModels() const;
    void setCommentModels(const Comments& models);

    void addCommentModels(const Comments& models);
    // At the top of "New", each started (those already listed are not
    // started again).
    void insertCommentUploaders(const Uploaders& uploaders);
    void scrollToCommentModelUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader);
    void commentModelUploaderDatabaseChanged(const NSNotification& notification);

    // Whether a stored uploader belongs in this list: the current user's, of
    // this target id and type.
    bool takesStoredUploader(const ZUNCommentModelUploader& uploader) const;

private:
    // One per installation of the load-more handler.
    std::shared_ptr<bool> loadingMore_;
};
