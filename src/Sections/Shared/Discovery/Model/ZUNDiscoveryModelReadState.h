#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class DatabaseQueue;
class ZUNDiscoveryModel;

// Read state of feed items: one SQLite file, table
// "ZUNDiscoveryModelVisitedState" (uniqueID TEXT UNIQUE, visitedDate DATE),
// one row per item ever marked visited on this device, keyed by the item's
// `target`; visitedDate is the local date of the last visit ("yyyy-MM-dd").
// Rows are never deleted.
//
// Threads: the synchronous calls may run on any thread and block it while the
// store's serial database queue works, so the main thread uses the callback
// variants: they run on the global default-priority queue and hand the answer
// to the callback on the main queue. The database opens once, on first use;
// when the file cannot be opened or the table cannot be made, the store stays
// unavailable: every lookup answers false and every write false.
class ZUNDiscoveryModelReadStateStore : public std::enable_shared_from_this<ZUNDiscoveryModelReadStateStore> {
public:
    static constexpr const char* kTableName = "ZUNDiscoveryModelVisitedState";

    // The store of the app: "<table name>.db" in Application Support (the
    // last directory the system lists for the user's domain). The directory
    // is not created here. Made once per process.
    static std::shared_ptr<ZUNDiscoveryModelReadStateStore> sharedStore();

    explicit ZUNDiscoveryModelReadStateStore(std::string path);
    ~ZUNDiscoveryModelReadStateStore();
    ZUNDiscoveryModelReadStateStore(const ZUNDiscoveryModelReadStateStore&) = delete;
    ZUNDiscoveryModelReadStateStore& operator=(const ZUNDiscoveryModelReadStateStore&) = delete;

    // The database queue, opened on the first call; none when unavailable
    // (then for the store's whole life).
    std::shared_ptr<DatabaseQueue> visitedStateDataBase();

    // Whether a row exists for the id; false for an empty id.
    bool visitedForUniqueId(const std::string& uniqueId);
    // Records a visit today (updates the row's date when there is one);
    // true when the statement succeeded; false for an empty id.
    bool setVisitedStateForUniqueId(const std::string& uniqueId);

    void fetchVisitedStateForUniqueId(const std::string& uniqueId, std::function<void(bool visited)> completion);
    // No completion: the result is dropped.
    void setVisitedStateForUniqueId(const std::string& uniqueId, std::function<void(bool success)> completion);

private:
    std::string path_;
    std::once_flag openOnce_;
    std::shared_ptr<DatabaseQueue> queue_;
};

// Per item, on the main thread (visitedState: 0 not looked up, 1 not visited,
// 2 visited). Each model reads the store at most once after an answer: a known
// state is answered at once, synchronously. While a lookup is under way, a
// second fetch starts its own lookup; both callbacks are answered. An answer
// never lowers the state: an item marked visited while its lookup was under
// way stays visited (and the callback is told so). The store is the shared
// one unless given.
void ZUNDiscoveryModelFetchVisitedState(const std::shared_ptr<ZUNDiscoveryModel>& model,
                                        std::function<void(bool visited)> completion,
                                        std::shared_ptr<ZUNDiscoveryModelReadStateStore> store = nullptr);

// Marks the item visited at once (state 2) and records the visit in the
// background; completion (optional) gets the write's success on the main queue.
void ZUNDiscoveryModelSetVisitedStateWithCompletion(const std::shared_ptr<ZUNDiscoveryModel>& model,
                                                    std::function<void(bool success)> completion,
                                                    std::shared_ptr<ZUNDiscoveryModelReadStateStore> store = nullptr);
