#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class DatabaseQueue;
class ZUNGameForumPostDraft;
class ZUNGameForumPostModelUploader;
class ZUNImageUploader;

// The forum posts a user has not published yet: one draft per user and game
// (what the composer held) and any number of pending posts (sends that
// failed, offered again by the newest-post list). Both are rows of the table
// "ZUNGameForumPostTableName" in the shared uploads file (ZUNUploadsDatabase);
// a pending post's identity is its row id, a draft's its user and game. Old
// tables gain the reward column on the first open (old rows read 0).
//
// Image files: the store writes the local copies of what it keeps and deletes
// them when they are no longer referenced. A file is never deleted while a
// stored row (draft or pending post, of any user) or a pending post that is
// still alive in memory (an uploader not yet published or cancelled) refers
// to it, so a draft sent as a new post hands its files over to that post.
//
// Threads: every method is synchronous and may be called from any thread but
// the main one: the SQL runs on the database queue, and the image steps
// (saving copies, loading images into memory) block the calling thread while
// their completions run on the main thread.
class ZUNGameForumPostDatabase : public NSObject {
public:
    using Uploaders = std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>>;
    static constexpr const char* kTableName = "ZUNGameForumPostTableName";

    // The shared store, created (file opened, table prepared) on first use.
    static std::shared_ptr<ZUNGameForumPostDatabase> database();
    ZUNGameForumPostDatabase();
    ~ZUNGameForumPostDatabase() override;

    // The queue on the uploads file; none when preparing the table failed
    // (then every read is empty and every write answers false).
    std::shared_ptr<DatabaseQueue> databaseQueue() const { return queue_; }

    // The user's pending posts for the game, in the order they were stored,
    // each with its row id and its images loaded (blocking).
    Uploaders uploadersWithUserId(const std::string& userId, const std::string& gameId);
    // Saves the images' local copies, then inserts the post (setting its row
    // id) or updates its row's texts, images and reward. False, and nothing
    // written, without a user id or game id.
    [[nodiscard]] bool saveUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader);
    // Deletes the post's image files (those no one else uses) and its row;
    // false without a user id or game id, or without a row.
    [[nodiscard]] bool removeUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader);

    // The stored draft of the user and game, images loaded (blocking), or none.
    std::shared_ptr<ZUNGameForumPostDraft> draftWithUserId(const std::string& userId, const std::string& gameId);
    // Replaces (or adds) the draft of its user and game; deletes the files of
    // images the stored version had and this one dropped.
    [[nodiscard]] bool saveDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft);
    // Deletes the draft row of its user and game and the stored version's
    // image files; true for none.
    [[nodiscard]] bool removeDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft);

    // A pending post alive in memory: its image files are kept while it
    // lives, until it is published or cancelled. The uploader registers itself
    // when it is made and unregisters then. Any thread; opens nothing.
    static void registerPendingUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader);
    static void unregisterPendingUploader(const ZUNGameForumPostModelUploader* uploader);

private:
    // What a file deletion leaves alone: one row (by row id, or the draft of
    // a user and game) and one uploader.
    struct Exclusion {
        std::int64_t rowId = -1;
        std::optional<std::string> draftUserId;
        std::optional<std::string> draftGameId;
        const ZUNGameForumPostModelUploader* uploader = nullptr;
    };
    // Deletes the local files of the images, except those that a stored row
    // or a live pending post, other than the excluded ones, refers to. Called
    // with filesMutex_ held.
    void deleteUnusedFiles(const std::vector<std::shared_ptr<ZUNImageUploader>>& images, const Exclusion& exclusion);
    std::set<std::string> referencedURLStrings(const Exclusion& exclusion);
    std::shared_ptr<ZUNGameForumPostDraft> readDraft(const std::string& userId, const std::string& gameId);

    std::shared_ptr<DatabaseQueue> queue_;
    // Held by every call that writes or deletes image files, so a file is
    // never deleted between another call's check and its row write.
    std::mutex filesMutex_;
};
