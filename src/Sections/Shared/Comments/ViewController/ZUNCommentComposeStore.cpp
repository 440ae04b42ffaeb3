#include "Sections/Shared/Comments/ViewController/ZUNCommentComposeStore.h"

#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"

namespace {

class UploadsDatabaseStore final : public ZUNCommentComposeStore {
public:
    std::shared_ptr<ZUNCommentDraftLoader> draft(const std::string& userId, const std::string& targetId,
                                                 const std::string& type,
                                                 const std::optional<std::string>& parentId) override {
        return ZUNCommentModelUploaderDatabase::commentModelDraftWithUserId(userId, targetId, type, parentId);
    }
    bool saveDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) override {
        return ZUNCommentModelUploaderDatabase::saveCommentDraftModel(draft);
    }
    bool removeDraft(const std::shared_ptr<ZUNCommentDraftLoader>& draft) override {
        return ZUNCommentModelUploaderDatabase::removeCommentDraftModel(draft);
    }
    std::vector<std::shared_ptr<ZUNCommentModelUploader>> failedReplies(
        const std::string& userId, const std::string& targetId, const std::string& type,
        const std::optional<std::string>& parentId) override {
        return ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(userId, targetId, type, parentId);
    }
    bool saveFailedReply(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override {
        return ZUNCommentModelUploaderDatabase::saveCommentModelUploader(uploader);
    }
    bool removeFailedReply(const std::shared_ptr<ZUNCommentModelUploader>& uploader) override {
        return ZUNCommentModelUploaderDatabase::removeCommentModelUploader(uploader);
    }
};

}  // namespace

std::shared_ptr<ZUNCommentComposeStore> ZUNCommentComposeStore::uploadsDatabase() {
    // Stateless: one for the process, never destroyed (store calls may run at its end).
    static auto* store = new std::shared_ptr<ZUNCommentComposeStore>(std::make_shared<UploadsDatabaseStore>());
    return *store;
}
