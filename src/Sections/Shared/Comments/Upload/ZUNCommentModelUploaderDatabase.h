#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSNotificationCenter.h"

class DatabaseQueue;
class ZUNCommentDraftLoader;
class ZUNCommentModel;
class ZUNCommentModelUploader;

// Posted on the main thread when pending comments were stored or deleted
// (object: ZUNCommentModelUploaderDatabase::notificationSender()). The user
// info holds the two keys with the counts; the uploaders themselves are in
// savedModels / deletedModels of the ZUNCommentModelUploaderDatabaseNotification
// (one of the two lists is empty).
inline constexpr const char* ZUNCommentModelUploaderDatabaseNotificationName =
    "ZUNCommentModelUploaderDatabaseNotificationName";
inline constexpr const char* ZUNCommentModelUploaderDatabaseSavedModelsKey =
    "ZUNCommentModelUploaderDatabaseSavedModelsKey";
inline constexpr const char* ZUNCommentModelUploaderDatabaseDeletedModelsKey =
    "ZUNCommentModelUploaderDatabaseDeletedModelsKey";

class ZUNCommentModelUploaderDatabaseNotification : public NSNotification {
public:
    using Uploaders = std::vector<std::shared_ptr<ZUNCommentModelUploader>>;
    ZUNCommentModelUploaderDatabaseNotification(Uploaders saved, Uploaders deleted);
    ~ZUNCommentModelUploaderDatabaseNotification() override;

    const Uploaders savedModels;
    const Uploaders deletedModels;
};

// The pending comments (sends that failed, kept for resending) and the comment
// drafts, in the shared uploads file (ZUNUploadsDatabase), tables
// "ZUNCommentModelUploader" and "ZUNCommentModelDraft". Picture files are the
// image uploaders' local copies under Application Support; a row's files go
// with the row, and a draft save deletes the copies its new version dropped.
//
// Threads: every method is synchronous and may be called from any thread;
// the SQL runs on this store's database queue, and the picture steps (saving
// copies, loading them into memory) block the calling thread, so callers that
// load or save pictures do it off the main thread. The change notification is
// posted after the database queue was released: on the main thread before the
// call returns when called there, else queued to the main thread. An observer
// may call the store from its handler.
class ZUNCommentModelUploaderDatabase {
public:
    using Uploaders = std::vector<std::shared_ptr<ZUNCommentModelUploader>>;
    static constexpr const char* kUploaderTableName = "ZUNCommentModelUploader";
    static constexpr const char* kDraftTableName = "ZUNCommentModelDraft";

    ZUNCommentModelUploaderDatabase() = delete;

    // The store's queue on the uploads file, opened once (tables created and
    // missing columns added); none when the pending-comment table could not
    // be created (then never tried again in this process).
    static std::shared_ptr<DatabaseQueue> database();
    // The object the change notification is posted with.
    static std::shared_ptr<NSObject> notificationSender();

    // The stored uploaders of the user, target id and type, their pictures
    // loaded into memory (blocking); empty for an empty user id.
    static Uploaders commentModelUploadersWithUserId(const std::string& userId, const std::string& targetId,
                                                     const std::string& type);
    // Those whose parent comment's identifier is parentId (none matches none).
    static Uploaders commentModelUploadersWithUserId(const std::string& userId, const std::string& targetId,
                                                     const std::string& type,
                                                     const std::optional<std::string>& parentId);

    // Inserts the uploader (setting its row id; posts the notification) or
    // updates its row, pictures included; saves picture copies first.
    [[nodiscard]] static bool saveCommentModelUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader);
    // Deletes the picture copies and the row (posts the notification); true
    // at once without a row.
    [[nodiscard]] static bool removeCommentModelUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader);
    static void notifySavedCommentModelUploaders(const Uploaders& saved, const Uploaders& deleted);

    // The stored draft of that key, pictures loaded (blocking), or null.
    static std::shared_ptr<ZUNCommentDraftLoader> commentModelDraftWithUserId(
        const std::string& userId, const std::string& targetId, const std::string& type,
        const std::optional<std::string>& parentId);
    // Replaces the draft of its key; deletes the copies of pictures the stored
    // version had and this one dropped.
    [[nodiscard]] static bool saveCommentDraftModel(const std::shared_ptr<ZUNCommentDraftLoader>& draft);
    // Deletes the draft of its key and the stored version's picture copies.
    [[nodiscard]] static bool removeCommentDraftModel(const std::shared_ptr<ZUNCommentDraftLoader>& draft);

    // The stored form of a parent comment: its JSON object as compact text in
    // Base64; the empty text without parent. parentFromText gives null for
    // anything it cannot read back.
    static std::string textFromParent(const std::shared_ptr<ZUNCommentModel>& parent);
    static std::shared_ptr<ZUNCommentModel> parentFromText(const std::optional<std::string>& text);
};
