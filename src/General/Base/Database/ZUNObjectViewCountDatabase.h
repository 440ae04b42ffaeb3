#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class DatabaseQueue;

inline constexpr const char* ZUNObjectViewCountIncreasedNotificationName =
    "ZUNObjectViewCountIncreasedNotificationName";
inline constexpr const char* ZUNObjectViewCountIncreasedNotificationTypeKey =
    "ZUNObjectViewCountIncreasedNotificationTypeKey";
inline constexpr const char* ZUNObjectViewCountIncreasedNotificationIdentifierKey =
    "ZUNObjectViewCountIncreasedNotificationIdentifierKey";
inline constexpr const char* ZUNObjectViewCountIncreasedNotificationViewCountKey =
    "ZUNObjectViewCountIncreasedNotificationViewCountKey";

// A signal that sends no values and completes once (on the main thread for
// the view-count updates). A subscriber added after completion is called at
// once.
class ZUNViewCountUpdateSignal : public NSObject {
public:
    void subscribeCompleted(std::function<void()> completed);
    bool isCompleted() const;
    void sendCompleted();

private:
    mutable std::mutex mutex_;
    bool completed_ = false;
    std::vector<std::function<void()>> subscribers_;
};

// Per object type and id, the highest view count seen, in the SQLite file
// "ZUNObjectViewCountDatabaseName.db" (Application Support), table
// "ZUNObjectViewCountTableName". Counts only grow: a server count below the
// stored one never replaces it; the user's own views add to it. Every change
// of a stored count posts ZUNObjectViewCountIncreasedNotificationName on the
// main thread (object: this database); an unchanged count posts nothing.
//
// Threads: any. Statements run on the file's serial database queue,
// synchronously for the caller; models are updated on the main thread.
class ZUNObjectViewCountDatabase : public NSObject {
public:
    // The amount a user's views add, and a count the server sent.
    struct Increase {
        std::int64_t amount;
    };
    struct ServerViewCount {
        std::int64_t value;
    };
    using UpdatedViewCountsBlock = std::function<void(const std::vector<std::string>& typesAndIdentifiers,
                                                      const std::vector<std::int64_t>& counts)>;
    using TypeBlock = std::function<std::string(const std::shared_ptr<NSObject>& model)>;
    using IdentifierBlock = std::function<std::string(const std::shared_ptr<NSObject>& model)>;
    using ViewCountBlock = std::function<std::int64_t(const std::shared_ptr<NSObject>& model)>;
    using SetViewCountBlock = std::function<void(const std::shared_ptr<NSObject>& model, std::int64_t viewCount)>;

    static std::shared_ptr<ZUNObjectViewCountDatabase> database();
    explicit ZUNObjectViewCountDatabase(std::string path);
    ~ZUNObjectViewCountDatabase() override;

    // Opened, and the table created, on first use; none when that fails.
    std::shared_ptr<DatabaseQueue> databaseQueue();

    // Adds the amount to the stored count (0 when there is none), stores it
    // and posts the new count. Nothing when the database is not available.
    void increaseViewCountForObject(const std::string& objId, const std::string& type, Increase increase);
    // Posts the count, then records it as a server count.
    void increaseViewCountForObject(const std::string& objId, const std::string& type, ServerViewCount viewCount);
    // typesAndIdentifiers: type, id, type, id, ...; viewCounts: one server
    // count per pair. For each pair the result is the larger of the stored and
    // the server count; a larger server count is stored and posted. The block
    // runs on the main thread with the pairs and the results (the server
    // counts unchanged when the lists do not match or the database is not
    // available).
    void increaseViewCountForObjectTypeAndIdentifiers(const std::vector<std::string>& typesAndIdentifiers,
                                                      const std::vector<std::int64_t>& viewCounts,
                                                      UpdatedViewCountsBlock updatedViewCountsBlock);
    static void performBlockOnMainThread(std::function<void()> block);
    void postNotificationForType(const std::string& type, const std::string& identifier, std::int64_t viewCount);

    // Models: each model ends up showing the larger of its server count and
    // the stored one. The key of a model with no type is "exception type",
    // with no id "exception identifier <address>". The signal completes on the
    // main thread right after the models were set.
    std::shared_ptr<ZUNViewCountUpdateSignal> updateForGeneralModels(
        const std::vector<std::shared_ptr<NSObject>>& models, const TypeBlock& typeBlock,
        const IdentifierBlock& identifierBlock, const ViewCountBlock& viewCountBlock,
        SetViewCountBlock setViewCountBlock);
    // Records a server count of the activity with this id (type "activity").
    std::shared_ptr<ZUNViewCountUpdateSignal> updateForDiscoveryActivityModel(const std::string& activityId,
                                                                              std::int64_t viewCount);

private:
    const std::string path_;
    std::mutex openMutex_;
    std::shared_ptr<DatabaseQueue> queue_;
};
