#pragma once

#include <memory>
#include <string>

class DatabaseQueue;

// The shared uploads file "ZUNUploadsDatabase.db" in Application Support. It
// holds the upload tables of several stores (pending comments and comment
// drafts, forum posts, display-wall photos, expert questions); each store
// opens its own database queue on the file and owns its own tables.
//
// Every queue opened here waits up to kBusyTimeoutMilliseconds for a lock
// another store's connection holds, so concurrent writes to the file queue up
// instead of failing with SQLITE_BUSY.
//
// Threads: any.
class ZUNUploadsDatabase {
public:
    static constexpr const char* kBaseName = "ZUNUploadsDatabase";
    static constexpr int kBusyTimeoutMilliseconds = 10000;

    // The file's path: the base name with ".db" in the user's Application
    // Support directory.
    static std::string path();
    // A new database queue on path(), its directory created when missing and
    // the busy time-out set; none when the file cannot be opened.
    static std::shared_ptr<DatabaseQueue> openQueue();
    // The same on another file (tests, stores with their own location).
    static std::shared_ptr<DatabaseQueue> openQueue(const std::string& path);
};
