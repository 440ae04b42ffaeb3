#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class DatabaseQueue;
class ZUNUserInfoModel;

// Posted on the main thread, object the store, when a conversation's draft
// was saved or removed.
inline constexpr const char* ZUNChatDatabaseDraftChangedNotificationName =
    "ZUNChatDatabaseDraftChangedNotificationName";
// The conversation identifier (see WrenletConversation+ZUN.h).
inline constexpr const char* ZUNChatDatabaseDraftChangedNotificationConversationKey =
    "ZUNChatDatabaseDraftChangedNotificationConversationKey";
// The new draft; "" when it was removed.
inline constexpr const char* ZUNChatDatabaseDraftChangedNotificationConversationDraftKey =
    "ZUNChatDatabaseDraftChangedNotificationConversationDraftKey";

// The unsent text of each conversation (its draft), keyed by the
// conversation identifier, in the SQLite file "ZUNChatDatabaseName.db" in
// Application Support (table "ZUNChatDatabaseDraftTableName": conversationId
// TEXT primary key, draft TEXT). The same file may hold the users table of
// earlier versions ("ZUNChatDatabaseUserInfoTableName"), only ever read.
//
// After syncronize() has finished (syncronized() true) an in-memory copy of
// every draft answers draftWithConversationId; saves and removals keep it and
// the file in step. Before that, readers use drafts(), which reads the file.
// A save or removal made while the preload runs is applied to the copy when
// the preload ends, so no change made during it is lost.
//
// Threads: any. Every statement runs on the file's serial database queue
// while the caller waits; the copy and the lazy opening are guarded by
// locks. Notifications are always posted on the main thread (asynchronously
// when the change was made on another thread).
class ZUNChatDatabase : public NSObject {
public:
    static constexpr const char* kDatabaseName = "ZUNChatDatabaseName";
    static constexpr const char* kDraftTableName = "ZUNChatDatabaseDraftTableName";
    static constexpr const char* kUserInfoTableName = "ZUNChatDatabaseUserInfoTableName";

    // The shared store on the file in Application Support, made on first call.
    static std::shared_ptr<ZUNChatDatabase> database();
    // A store on another file (tests).
    explicit ZUNChatDatabase(std::string path);
    ~ZUNChatDatabase() override;

    const std::string& path() const { return path_; }
    // The open queue: the file opened and the draft table created on first
    // use; none while that fails (the next call tries again, and every
    // operation meanwhile answers empty and changes nothing).
    std::shared_ptr<DatabaseQueue> databaseQueue();

    // Starts loading every draft into memory on a background queue, unless
    // that has finished already; syncronized() turns true on the main queue.
    void syncronize();
    bool syncronized() const;

    // From the in-memory copy; none before the preload has finished.
    std::optional<std::string> draftWithConversationId(const std::string& conversationId) const;
    // From the file: one element per identifier, in order, the draft text or
    // JSON null where that conversation has none.
    Json drafts(const std::vector<std::string>& conversationIds);
    // Stores and announces the draft; an empty draft or identifier is ignored.
    void saveDraft(const std::string& draft, const std::string& conversationId);
    // Deletes the draft and announces it when there was one.
    void removeDraft(const std::string& conversationId);
    // The rows of the earlier versions' users table, in row order; empty
    // when it does not exist.
    std::vector<std::shared_ptr<ZUNUserInfoModel>> allUsers();

    void postDraftChangeNotification(const Json& userInfo);
    // Runs the block now on the main thread, else asynchronously on the main
    // queue; an empty block is ignored.
    static void performBlockOnMainThread(std::function<void()> block);

private:
    // One change made while the preload ran (none: removed).
    struct PendingDraft {
        std::string conversationId;
        std::optional<std::string> draft;
    };
    void applyToCopy(const std::string& conversationId, std::optional<std::string> draft);
    void finishPreload(std::map<std::string, std::string> loaded);

    const std::string path_;
    std::mutex openMutex_;
    std::shared_ptr<DatabaseQueue> queue_;

    mutable std::mutex draftsMutex_;
    bool syncronized_ = false;
    int preloadsRunning_ = 0;
    std::map<std::string, std::string> syncronizedDrafts_;
    std::vector<PendingDraft> pendingDrafts_;
};
