/*
 * Keeps one draft per conversation in a SQLite table and, once a background pass has read that
 * table, in a map in memory as well. Saving and removing change the map first, then the file, and
 * announce the change only when the file reports a changed row. File access goes through
 * databaseQueue(), which opens the file lazily and can answer null, so its callers check for that.
 * Two locks split the state: openMutex_ covers opening, draftsMutex_ covers the map and the
 * preload bookkeeping, and draftsMutex_ is not held while a statement runs.
 */
#include "Sections/Chat/Model/ZUNChatDatabase.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

std::string chatDatabaseDefaultPath() {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back();
    return support + "/" + ZUNChatDatabase::kDatabaseName + ".db";
}

// Puts the draft table's name into a statement, since SQL can bind values with ? but not table
// names. Only the first %@ is replaced, and there must be one: without it find gives npos and
// replace throws std::out_of_range.
std::string chatDatabaseStatement(const char* format) {
    std::string statement = format;
    statement.replace(statement.find("%@"), 2, ZUNChatDatabase::kDraftTableName);
    return statement;
}

}  // namespace

std::shared_ptr<ZUNChatDatabase> ZUNChatDatabase::database() {
    static dispatch_once_t once;
    static std::shared_ptr<ZUNChatDatabase> instance;
    dispatch_once(&once, [] { instance = std::make_shared<ZUNChatDatabase>(chatDatabaseDefaultPath()); });
    return instance;
}

ZUNChatDatabase::ZUNChatDatabase(std::string path) : path_(std::move(path)) {}

ZUNChatDatabase::~ZUNChatDatabase() = default;

// The lock is held for the whole opening, so two threads making the first call cannot both open
// the file. queue_ is set only after the table exists; a failed attempt leaves it null, which is
// what makes the next call try again.
std::shared_ptr<DatabaseQueue> ZUNChatDatabase::databaseQueue() {
    std::lock_guard lock(openMutex_);
    if (queue_) return queue_;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    // A new file is made without syncs: the first draft's commit syncs it.
    auto queue = DatabaseQueue::databaseQueueWithPath(path_, Database::OpenMode::ReadWriteCreateOverBlank);
    if (!queue) return nullptr;
    bool created = false;
    const std::string statement = chatDatabaseStatement(
        "CREATE TABLE IF NOT EXISTS %@ (conversationId TEXT, draft TEXT, PRIMARY KEY (conversationId))");
    queue->inDatabase([&](Database& db) {
        created = db.makeSchema(Database::Synchronous::Full, [&](bool) { return db.executeUpdate(statement); });
    });
    // A queue without its table is closed and dropped, so callers never receive one on which the
    // draft statements would fail.
    if (!created) {
        queue->close();
        return nullptr;
    }
    queue_ = std::move(queue);
    return queue_;
}

void ZUNChatDatabase::syncronize() {
    {
        std::lock_guard lock(draftsMutex_);
        if (syncronized_) return;
        // Counted before the work is dispatched, so that a save made right after syncronize()
        // returns is already recorded as pending. It is a count and not a flag because a second
        // call before the first pass ends starts another pass.
        ++preloadsRunning_;
    }
    // The queued load holds the store weakly and does nothing if the store has gone by then. Once
    // rows are read, the hop to the main queue holds it strongly, so finishPreload runs for every
    // load that got that far.
    std::weak_ptr<ZUNChatDatabase> weak = self<ZUNChatDatabase>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak] {
        auto store = weak.lock();
        if (!store) return;
        std::map<std::string, std::string> loaded;
        if (const auto queue = store->databaseQueue()) {
            const std::string statement = chatDatabaseStatement("SELECT * FROM %@");
            queue->inDatabase([&](Database& db) {
                const auto rows = db.executeQuery(statement);
                while (rows && rows->next()) {
                    loaded[rows->stringForColumn("conversationId").value_or("")] =
                        rows->stringForColumn("draft").value_or("");
                }
            });
        }
        dispatch_async(dispatch_get_main_queue(),
                       [store, loaded = std::move(loaded)]() mutable { store->finishPreload(std::move(loaded)); });
    });
}

// Makes the loaded rows the in-memory copy and replays the pending changes over them in the order
// they were made. The rows may have been read before or after such a change reached the file;
// replaying gives the same end either way. With "a" loaded as "x", then saved as "y", then
// removed, the copy ends without "a".
void ZUNChatDatabase::finishPreload(std::map<std::string, std::string> loaded) {
    std::lock_guard lock(draftsMutex_);
    --preloadsRunning_;
    // A later pass of a repeated call finds the copy already kept in step.
    if (syncronized_) return;
    syncronizedDrafts_ = std::move(loaded);
    for (auto& pending : pendingDrafts_) {
        if (pending.draft) {
            syncronizedDrafts_[pending.conversationId] = std::move(*pending.draft);
        } else {
            syncronizedDrafts_.erase(pending.conversationId);
        }
    }
    pendingDrafts_.clear();
    syncronized_ = true;
}

bool ZUNChatDatabase::syncronized() const {
    std::lock_guard lock(draftsMutex_);
    return syncronized_;
}

// The copy has three states: finished, where the change is made at once; loading, where it is
// queued for finishPreload; and not started, where nothing is kept in memory. A draft of nullopt
// means removal.
void ZUNChatDatabase::applyToCopy(const std::string& conversationId, std::optional<std::string> draft) {
    std::lock_guard lock(draftsMutex_);
    if (syncronized_) {
        if (draft) {
            syncronizedDrafts_[conversationId] = std::move(*draft);
        } else {
            syncronizedDrafts_.erase(conversationId);
        }
    } else if (preloadsRunning_ > 0) {
        pendingDrafts_.push_back({conversationId, std::move(draft)});
    }
}

std::optional<std::string> ZUNChatDatabase::draftWithConversationId(const std::string& conversationId) const {
    std::lock_guard lock(draftsMutex_);
    if (!syncronized_) return std::nullopt;
    const auto it = syncronizedDrafts_.find(conversationId);
    if (it == syncronizedDrafts_.end()) return std::nullopt;
    return it->second;
}

// All lookups share one block on the queue. Positions matter to the caller: for identifiers a, b,
// c where only b has a draft, the answer is [null, "text of b", null]. If the file cannot be
// opened the array is empty, not filled with nulls.
Json ZUNChatDatabase::drafts(const std::vector<std::string>& conversationIds) {
    Json found = Json::array();
    const auto queue = databaseQueue();
    if (!queue) return found;
    const std::string statement = chatDatabaseStatement("SELECT * FROM %@ WHERE conversationId = ?");
    queue->inDatabase([&](Database& db) {
        for (const auto& conversationId : conversationIds) {
            const auto rows = db.executeQuery(statement, {conversationId});
            std::optional<std::string> draft;
            if (rows && rows->next()) draft = rows->stringForColumn("draft");
            found.push_back(draft ? Json(*draft) : Json());
        }
    });
    return found;
}

void ZUNChatDatabase::saveDraft(const std::string& draft, const std::string& conversationId) {
    if (draft.empty() || conversationId.empty()) return;
    applyToCopy(conversationId, draft);
    const auto queue = databaseQueue();
    if (!queue) return;
    int changed = 0;
    // The primary key on conversationId makes this one row per conversation: a second save
    // replaces the first. The values are bound in the column order of the CREATE TABLE statement.
    const std::string statement = chatDatabaseStatement("INSERT OR REPLACE INTO %@ VALUES (?, ?)");
    queue->inDatabase([&](Database& db) {
        if (db.executeUpdate(statement, {conversationId, draft})) changed = db.changes();
    });
    // Posted after inDatabase has returned. On the main thread observers run inside this call and
    // may use the store again; from within the block, their statements would wait for the serial
    // queue that is still running it.
    if (changed > 0) {
        postDraftChangeNotification({{ZUNChatDatabaseDraftChangedNotificationConversationKey, conversationId},
                                     {ZUNChatDatabaseDraftChangedNotificationConversationDraftKey, draft}});
    }
}

void ZUNChatDatabase::removeDraft(const std::string& conversationId) {
    applyToCopy(conversationId, std::nullopt);
    const auto queue = databaseQueue();
    if (!queue) return;
    int changed = 0;
    const std::string statement = chatDatabaseStatement("DELETE FROM %@ WHERE conversationId = ?");
    queue->inDatabase([&](Database& db) {
        if (db.executeUpdate(statement, {conversationId})) changed = db.changes();
    });
    // Deleting a conversation that has no row changes 0 rows, so nothing is announced.
    if (changed > 0) {
        postDraftChangeNotification({{ZUNChatDatabaseDraftChangedNotificationConversationKey, conversationId},
                                     {ZUNChatDatabaseDraftChangedNotificationConversationDraftKey, ""}});
    }
}

std::vector<std::shared_ptr<ZUNUserInfoModel>> ZUNChatDatabase::allUsers() {
    std::vector<std::shared_ptr<ZUNUserInfoModel>> users;
    const auto queue = databaseQueue();
    if (!queue) return users;
    queue->inDatabase([&](Database& db) {
        const auto exists =
            db.executeQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {kUserInfoTableName});
        // A SELECT on a missing table would be an error, so sqlite_master is asked first. This
        // return leaves only the block; the caller then gets the empty list.
        if (!exists || !exists->next()) return;
        exists->close();
        const auto rows = db.executeQuery(std::string("SELECT * FROM ") + kUserInfoTableName);
        while (rows && rows->next()) {
            auto user = std::make_shared<ZUNUserInfoModel>();
            user->userId = rows->stringForColumn("userId");
            user->nickname = rows->stringForColumn("nickname");
            user->tag = rows->stringForColumn("tag");
            if (const auto avatar = rows->stringForColumn("avatar"); avatar && !avatar->empty()) {
                user->setAvatarURL(NSURL::URLWithString(*avatar));
            }
            users.push_back(std::move(user));
        }
    });
    return users;
}

void ZUNChatDatabase::postDraftChangeNotification(const Json& userInfo) {
    // A block waiting for the main queue does not keep the store alive: if the store goes first,
    // the notification is dropped. userInfo is captured by value because the caller's object is
    // gone by then.
    std::weak_ptr<ZUNChatDatabase> weak = self<ZUNChatDatabase>();
    performBlockOnMainThread([weak, userInfo] {
        if (auto store = weak.lock()) {
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNChatDatabaseDraftChangedNotificationName,
                                                                        store, userInfo);
        }
    });
}

void ZUNChatDatabase::performBlockOnMainThread(std::function<void()> block) {
    if (!block) return;
    if (NSThread::isMainThread()) {
        block();
    } else {
        dispatch_async(dispatch_get_main_queue(), std::move(block));
    }
}
