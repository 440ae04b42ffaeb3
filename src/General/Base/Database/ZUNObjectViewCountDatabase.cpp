/*
 * Reads and writes a small SQLite table of view counts, and reports results through main-thread
 * blocks, notifications and a one-shot completion signal. Both model updates reduce their input to
 * flat type/id pairs plus counts, hop to a global queue and go through
 * increaseViewCountForObjectTypeAndIdentifiers, which compares each count with its row. A view by
 * the user takes a shorter path that reads, adds and writes. These paths get the file from
 * databaseQueue(), which opens it lazily, so a database that cannot be opened costs the stored
 * counts but not the completion of a signal.
 */
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

constexpr const char* kViewCountDatabaseName = "ZUNObjectViewCountDatabaseName";
constexpr const char* kViewCountTableName = "ZUNObjectViewCountTableName";

std::string viewCountSelectStatement() {
    return std::string("SELECT * FROM ") + kViewCountTableName + " WHERE type = ? AND objId = ?;";
}

// Values go in the column order of CREATE TABLE in databaseQueue(). The replacing relies on that
// table's primary key (type, objId): without it, each write would add another row.
std::string viewCountInsertStatement() {
    return std::string("INSERT OR REPLACE INTO ") + kViewCountTableName + " VALUES (?, ?, ?)";
}

// The stored count of (type, id), or none when there is no row.
std::optional<std::int64_t> viewCountStored(Database& db, const std::string& type, const std::string& objId) {
    auto rows = db.executeQuery(viewCountSelectStatement(), {type, objId});
    // A query that fails gives none, just as a missing row does.
    if (!rows || !rows->next()) return std::nullopt;
    return rows->int64ForColumn("viewCount");
}

}  // namespace

void ZUNViewCountUpdateSignal::subscribeCompleted(std::function<void()> completed) {
    if (!completed) return;
    {
        std::lock_guard lock(mutex_);
        if (!completed_) {
            subscribers_.push_back(std::move(completed));
            return;
        }
    }
    // Called after the lock is released, on the subscribing thread, so the callback may use this
    // signal again without locking mutex_ twice.
    completed();
}

bool ZUNViewCountUpdateSignal::isCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void ZUNViewCountUpdateSignal::sendCompleted() {
    std::vector<std::function<void()>> subscribers;
    {
        std::lock_guard lock(mutex_);
        if (completed_) return;
        // Setting the flag and taking the list under one lock means a concurrent subscriber is
        // either in the list taken here or sees completed_ and runs itself; none is lost or run
        // twice.
        completed_ = true;
        subscribers.swap(subscribers_);
    }
    // Run outside the lock, in the order they subscribed; a subscriber may call isCompleted() or
    // subscribeCompleted() without deadlock.
    for (auto& subscriber : subscribers) subscriber();
}

std::shared_ptr<ZUNObjectViewCountDatabase> ZUNObjectViewCountDatabase::database() {
    static dispatch_once_t once;
    // Never destroyed: counts queued on worker threads reach it while the process exits.
    static auto* instance = new std::shared_ptr<ZUNObjectViewCountDatabase>();
    dispatch_once(&once, [] {
        const std::string support =
            NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
        *instance = std::make_shared<ZUNObjectViewCountDatabase>(support + "/" + kViewCountDatabaseName + ".db");
    });
    return *instance;
}

// Only keeps the path: the folder and file are not touched until databaseQueue() is first called.
ZUNObjectViewCountDatabase::ZUNObjectViewCountDatabase(std::string path) : path_(std::move(path)) {}

ZUNObjectViewCountDatabase::~ZUNObjectViewCountDatabase() = default;

std::shared_ptr<DatabaseQueue> ZUNObjectViewCountDatabase::databaseQueue() {
    // Held through the whole opening, so that threads arriving together on first use share one
    // queue instead of opening the file twice.
    std::lock_guard lock(openMutex_);
    if (queue_) return queue_;
    // An error here is not handled on its own: without the folder, the open below is what decides
    // the outcome.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    auto queue = DatabaseQueue::databaseQueueWithPath(path_);
    if (!queue) return nullptr;
    bool created = false;
    queue->inDatabase([&](Database& db) {
        created = db.executeUpdate(std::string("CREATE TABLE IF NOT EXISTS ") + kViewCountTableName +
                                   " (type TEXT, objId TEXT, viewCount INTEGER, PRIMARY KEY (type, objId))");
    });
    // queue_ is set only once the table is there. After a failure it stays null, so the next call
    // starts again from the open.
    if (!created) {
        queue->close();
        return nullptr;
    }
    queue_ = std::move(queue);
    return queue_;
}

void ZUNObjectViewCountDatabase::performBlockOnMainThread(std::function<void()> block) {
    ZUNRunBlockOnMainThread(std::move(block));
}

void ZUNObjectViewCountDatabase::postNotificationForType(const std::string& type, const std::string& identifier,
                                                         std::int64_t viewCount) {
    auto self = this->self<ZUNObjectViewCountDatabase>();
    // The strings are captured by value, so the block does not depend on the caller's arguments
    // still existing when it runs.
    performBlockOnMainThread([self, type, identifier, viewCount] {
        Json userInfo = {{ZUNObjectViewCountIncreasedNotificationTypeKey, type},
                         {ZUNObjectViewCountIncreasedNotificationIdentifierKey, identifier},
                         {ZUNObjectViewCountIncreasedNotificationViewCountKey, viewCount}};
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNObjectViewCountIncreasedNotificationName, self,
                                                                    userInfo);
    });
}

void ZUNObjectViewCountDatabase::increaseViewCountForObject(const std::string& objId, const std::string& type,
                                                            Increase increase) {
    const auto queue = databaseQueue();
    if (!queue) return;
    std::optional<std::int64_t> written;
    // Read and write share one block on the serial queue, so no other increase can slip between
    // them and be lost. With 7 stored and an amount of 1, 8 is written and posted.
    queue->inDatabase([&](Database& db) {
        const std::int64_t count = viewCountStored(db, type, objId).value_or(0) + increase.amount;
        if (db.executeUpdate(viewCountInsertStatement(), {type, objId, static_cast<long long>(count)})) written = count;
    });
    // Empty when the write failed, so observers hear only of counts that were stored.
    if (written) postNotificationForType(type, objId, *written);
}

void ZUNObjectViewCountDatabase::increaseViewCountForObject(const std::string& objId, const std::string& type,
                                                            ServerViewCount viewCount) {
    postNotificationForType(type, objId, viewCount.value);
    increaseViewCountForObjectTypeAndIdentifiers({type, objId}, {viewCount.value}, nullptr);
}

void ZUNObjectViewCountDatabase::increaseViewCountForObjectTypeAndIdentifiers(
    const std::vector<std::string>& typesAndIdentifiers, const std::vector<std::int64_t>& viewCounts,
    UpdatedViewCountsBlock updatedViewCountsBlock) {
    // Two strings per count: 4 strings need 2 counts, while 3 strings with 1 count are refused.
    // Empty or mismatched lists never open the database, and the indexing below relies on this
    // check.
    const bool valid = !typesAndIdentifiers.empty() && typesAndIdentifiers.size() == 2 * viewCounts.size();
    const auto queue = valid ? databaseQueue() : nullptr;
    // Starts as the server counts; only entries whose stored count is at least as large are
    // overwritten.
    std::vector<std::int64_t> results = viewCounts;
    if (queue) {
        std::vector<std::size_t> changed;
        queue->inDatabase([&](Database& db) {
            for (std::size_t k = 0; k < viewCounts.size(); ++k) {
                const std::string& type = typesAndIdentifiers[2 * k];
                const std::string& objId = typesAndIdentifiers[2 * k + 1];
                const auto stored = viewCountStored(db, type, objId);
                // With 12 stored, a server count of 10 or 12 writes nothing and gives 12, while 15
                // is written and gives 15. A pair listed twice sees its own earlier write: 8 then
                // 5 on a new row gives 8 and 8.
                if (stored && *stored >= viewCounts[k]) {
                    results[k] = *stored;
                    continue;
                }
                if (db.executeUpdate(viewCountInsertStatement(),
                                     {type, objId, static_cast<long long>(viewCounts[k])})) {
                    changed.push_back(k);
                }
            }
        });
        // Posted after the database block has returned, so observer code never runs inside it, and
        // handed over before the result block.
        for (const std::size_t k : changed) {
            postNotificationForType(typesAndIdentifiers[2 * k], typesAndIdentifiers[2 * k + 1], viewCounts[k]);
        }
    }
    if (!updatedViewCountsBlock) return;
    performBlockOnMainThread([updatedViewCountsBlock = std::move(updatedViewCountsBlock), typesAndIdentifiers,
                              results = std::move(results)] { updatedViewCountsBlock(typesAndIdentifiers, results); });
}

std::shared_ptr<ZUNViewCountUpdateSignal> ZUNObjectViewCountDatabase::updateForGeneralModels(
    const std::vector<std::shared_ptr<NSObject>>& models, const TypeBlock& typeBlock,
    const IdentifierBlock& identifierBlock, const ViewCountBlock& viewCountBlock, SetViewCountBlock setViewCountBlock) {
    // The type, id and count blocks run here, on the caller's thread, before the hop to the global
    // queue; only setViewCountBlock is kept for later.
    std::vector<std::string> typesAndIdentifiers;
    std::vector<std::int64_t> counts;
    for (const auto& model : models) {
        std::string type = typeBlock ? typeBlock(model) : std::string();
        std::string identifier = identifierBlock ? identifierBlock(model) : std::string();
        if (type.empty()) type = "exception type";
        if (identifier.empty()) {
            // The address gives distinct models without an id distinct keys, so they do not share
            // one row within this call.
            char address[64];
            std::snprintf(address, sizeof address, "exception identifier %p", static_cast<const void*>(model.get()));
            identifier = address;
        }
        typesAndIdentifiers.push_back(std::move(type));
        typesAndIdentifiers.push_back(std::move(identifier));
        // Without a block the count is 0, which acts as a lookup when a row exists (12 stored
        // gives 12) and stores 0 when there is none.
        counts.push_back(viewCountBlock ? viewCountBlock(model) : 0);
    }
    auto signal = std::make_shared<ZUNViewCountUpdateSignal>();
    auto self = this->self<ZUNObjectViewCountDatabase>();
    // The database work blocks its thread, so it is moved off the caller's. Capturing models keeps
    // them alive until their counts are set.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self, signal, models, typesAndIdentifiers = std::move(typesAndIdentifiers),
                    counts = std::move(counts), setViewCountBlock = std::move(setViewCountBlock)] {
                       if (models.empty()) {
                           // Nothing to record: the signal still completes, on the main thread.
                           performBlockOnMainThread([signal] { signal->sendCompleted(); });
                           return;
                       }
                       self->increaseViewCountForObjectTypeAndIdentifiers(
                           typesAndIdentifiers, counts,
                           [signal, models, setViewCountBlock](const std::vector<std::string>&,
                                                               const std::vector<std::int64_t>& results) {
                               // Each model added one pair and one count above, so results[i]
                               // belongs to models[i]. Completion comes after the loop, so
                               // subscribers find the models already set.
                               for (std::size_t i = 0; i < models.size() && i < results.size(); ++i) {
                                   if (setViewCountBlock) setViewCountBlock(models[i], results[i]);
                               }
                               signal->sendCompleted();
                           });
                   });
    return signal;
}

std::shared_ptr<ZUNViewCountUpdateSignal> ZUNObjectViewCountDatabase::updateForDiscoveryActivityModel(
    const std::string& activityId, std::int64_t viewCount) {
    auto signal = std::make_shared<ZUNViewCountUpdateSignal>();
    auto self = this->self<ZUNObjectViewCountDatabase>();
    dispatch_async(
        dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [self, signal, activityId, viewCount] {
            // The result itself is dropped: the signal completes whether the count was stored, was
            // not larger or could not be recorded, and a newly stored count is announced by the
            // notification.
            self->increaseViewCountForObjectTypeAndIdentifiers(
                {"activity", activityId}, {viewCount}, [signal](const auto&, const auto&) { signal->sendCompleted(); });
        });
    return signal;
}
