#include "Sections/Shared/Discovery/Model/ZUNDiscoveryModelReadState.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

constexpr unsigned long kNotVisited = 1;
constexpr unsigned long kVisited = 2;

std::string table() {
    return ZUNDiscoveryModelReadStateStore::kTableName;
}

// Today's local date: current calendar, the device's time zone and locale.
std::string todayText() {
    NSDateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd");
    return formatter.stringFromDate(NSDate::date());
}

std::shared_ptr<ZUNDiscoveryModelReadStateStore> storeOrShared(std::shared_ptr<ZUNDiscoveryModelReadStateStore> s) {
    return s ? std::move(s) : ZUNDiscoveryModelReadStateStore::sharedStore();
}

}  // namespace

std::shared_ptr<ZUNDiscoveryModelReadStateStore> ZUNDiscoveryModelReadStateStore::sharedStore() {
    // Never destroyed: closing its queue at exit would dispatch after the
    // exiting thread's dispatch state is gone (every write was already sent
    // to the queue; SQLite keeps what it committed).
    static const auto* const store =
        new std::shared_ptr<ZUNDiscoveryModelReadStateStore>(std::make_shared<ZUNDiscoveryModelReadStateStore>(
            NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back() + "/" +
            kTableName + ".db"));
    return *store;
}

ZUNDiscoveryModelReadStateStore::ZUNDiscoveryModelReadStateStore(std::string path) : path_(std::move(path)) {}

ZUNDiscoveryModelReadStateStore::~ZUNDiscoveryModelReadStateStore() {
    if (queue_) queue_->close();
}

std::shared_ptr<DatabaseQueue> ZUNDiscoveryModelReadStateStore::visitedStateDataBase() {
    std::call_once(openOnce_, [this] {
        auto queue = DatabaseQueue::databaseQueueWithPath(path_);
        if (!queue) return;
        bool created = false;
        queue->inDatabase([&](Database& db) {
            created =
                db.executeUpdate("CREATE TABLE if not exists " + table() + " (uniqueID TEXT UNIQUE, visitedDate DATE)");
        });
        if (!created) {
            queue->close();
            return;
        }
        queue_ = std::move(queue);
    });
    return queue_;
}

bool ZUNDiscoveryModelReadStateStore::visitedForUniqueId(const std::string& uniqueId) {
    if (uniqueId.empty()) return false;
    const auto queue = visitedStateDataBase();
    if (!queue) return false;
    long long count = 0;
    queue->inDatabase([&](Database& db) {
        auto rows = db.executeQuery("SELECT COUNT(*) FROM " + table() + " WHERE uniqueID = ?;", {uniqueId});
        if (rows && rows->next()) count = rows->int64ForColumn(0);
        if (rows) rows->close();
    });
    return count == 1;
}

bool ZUNDiscoveryModelReadStateStore::setVisitedStateForUniqueId(const std::string& uniqueId) {
    if (uniqueId.empty()) return false;
    const auto queue = visitedStateDataBase();
    if (!queue) return false;
    const bool exists = visitedForUniqueId(uniqueId);
    bool ok = false;
    queue->inDatabase([&](Database& db) {
        const std::string date = todayText();
        ok = exists
                 ? db.executeUpdate("UPDATE " + table() + " SET visitedDate = ? WHERE uniqueID = ?;", {date, uniqueId})
                 : db.executeUpdate("INSERT INTO " + table() + " VALUES (?, ?);", {uniqueId, date});
    });
    return ok;
}

void ZUNDiscoveryModelReadStateStore::fetchVisitedStateForUniqueId(const std::string& uniqueId,
                                                                   std::function<void(bool)> completion) {
    auto self = shared_from_this();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self, uniqueId, completion = std::move(completion)]() mutable {
                       const bool visited = self->visitedForUniqueId(uniqueId);
                       if (!completion) return;
                       dispatch_async(dispatch_get_main_queue(),
                                      [visited, completion = std::move(completion)] { completion(visited); });
                   });
}

void ZUNDiscoveryModelReadStateStore::setVisitedStateForUniqueId(const std::string& uniqueId,
                                                                 std::function<void(bool)> completion) {
    auto self = shared_from_this();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self, uniqueId, completion = std::move(completion)]() mutable {
                       const bool ok = self->setVisitedStateForUniqueId(uniqueId);
                       if (!completion) return;
                       dispatch_async(dispatch_get_main_queue(),
                                      [ok, completion = std::move(completion)] { completion(ok); });
                   });
}

void ZUNDiscoveryModelFetchVisitedState(const std::shared_ptr<ZUNDiscoveryModel>& model,
                                        std::function<void(bool)> completion,
                                        std::shared_ptr<ZUNDiscoveryModelReadStateStore> store) {
    if (!model) return;
    if (model->visitedState != 0) {
        if (completion) completion(model->visitedState == kVisited);
        return;
    }
    storeOrShared(std::move(store))
        ->fetchVisitedStateForUniqueId(model->target.value_or(std::string()),
                                       [model, completion = std::move(completion)](bool visited) {
                                           // A mark made while the lookup ran wins: never lower the state.
                                           if (model->visitedState != kVisited) {
                                               model->visitedState = visited ? kVisited : kNotVisited;
                                           }
                                           if (completion) completion(model->visitedState == kVisited);
                                       });
}

void ZUNDiscoveryModelSetVisitedStateWithCompletion(const std::shared_ptr<ZUNDiscoveryModel>& model,
                                                    std::function<void(bool)> completion,
                                                    std::shared_ptr<ZUNDiscoveryModelReadStateStore> store) {
    if (!model) return;
    model->visitedState = kVisited;
    storeOrShared(std::move(store))
        ->setVisitedStateForUniqueId(model->target.value_or(std::string()), std::move(completion));
}
