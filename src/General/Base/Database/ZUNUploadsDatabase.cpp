/*
 * Opens database queues on one SQLite file, creating its directory first and setting the busy
 * time-out before the caller gets the queue.
 */
#include "General/Base/Database/ZUNUploadsDatabase.h"

#include <filesystem>

#include "Platform/Foundation/NSPathUtilities.h"
#include "Support/Database/DatabaseQueue.h"

std::string ZUNUploadsDatabase::path() {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back();
    return support + "/" + kBaseName + ".db";
}

std::shared_ptr<DatabaseQueue> ZUNUploadsDatabase::openQueue() {
    return openQueue(path());
}

std::shared_ptr<DatabaseQueue> ZUNUploadsDatabase::openQueue(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    auto queue = DatabaseQueue::databaseQueueWithPath(path);
    if (!queue) return nullptr;
    bool timed = false;
    queue->inDatabase([&](Database& db) { timed = db.setBusyTimeout(kBusyTimeoutMilliseconds); });
    // A queue without the time-out is closed rather than returned, since its statements would not
    // wait for another store's lock.
    if (!timed) {
        queue->close();
        return nullptr;
    }
    return queue;
}
