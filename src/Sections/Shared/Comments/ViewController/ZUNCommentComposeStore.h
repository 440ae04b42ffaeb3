#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZUNCommentDraftLoader;
class ZUNCommentModelUploader;

// Where a comment composer keeps its drafts (one per user, target, type and
// reply target) and its failed replies (the stored uploaders of a reply
// target, oldest first). uploadsDatabase() is the app's: the uploads file's
// tables (ZUNCommentModelUploaderDatabase).
//
// Threads: any; the calls block (ZUNCommentComposeManager makes them on its
// draft queue).
class ZUNCommentComposeStore {
public:
    virtual ~ZUNCommentComposeStore() = default;

    static std::shared_ptr<ZUNCommentComposeStore> uploadsDatabase();

    // The draft of that key, or null.
    virtual std::shared_ptr<ZUNCommentDraftLoader> draft(const std::string& userId, const std::string& targetId,
                                                         const std::string& type,
                                                         const std::optional<std::string>& parentId) = 0;
    // Replaces the draft of its key.
    [[nodiscard]] virtual bool saveDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) = 0;
    [[nodiscard]] virtual bool removeDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) = 0;
    // The failed replies of that user, target, type and answered comment.
    virtual std::vector<std::shared_ptr<ZUNCommentModelUploader>> failedReplies(
        const std::string& userId, const std::string& targetId, const std::string& type,
        const std::optional<std::string>& parentId) = 0;
    // Inserts the uploader (giving it a row id) or updates its row.
    [[nodiscard]] virtual bool saveFailedReply(const std::shared_ptr<ZUNCommentModelUploader>& uploader) = 0;
    [[nodiscard]] virtual bool removeFailedReply(const std::shared_ptr<ZUNCommentModelUploader>& uploader) = 0;
};
