#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Support/Database/Database.h"

// One database connection shared between threads: every block runs on the
// queue's own serial dispatch queue, one at a time, while the caller waits.
// Result sets must not leave the block that made them.
//
// Calling inDatabase or inTransaction from inside one of its own blocks
// would deadlock; the dispatch layer stops the process with a message instead.
class DatabaseQueue : public NSObject {
public:
    using DatabaseBlock = std::function<void(Database& db)>;
    using TransactionBlock = std::function<void(Database& db, bool& rollback)>;

    // Opens the file (see Database::open); none, with *error set, when it
    // cannot be opened.
    static std::shared_ptr<DatabaseQueue> databaseQueueWithPath(
        const std::string& path, Database::OpenMode mode = Database::OpenMode::ReadWriteCreate,
        NSErrorPtr* error = nullptr);
    ~DatabaseQueue() override;

    const std::string& path() const { return path_; }

    // Runs the block with the connection and returns when it has run. After
    // close() the block still runs, and every statement fails ("not open").
    void inDatabase(const DatabaseBlock& block);
    // Runs the block inside an exclusive transaction; the block sets
    // `rollback` to undo its work. True when the work was committed; false
    // when the block asked for a rollback or when the transaction could not
    // begin (the block then does not run) or commit (its work is rolled back).
    bool inTransaction(const TransactionBlock& block);
    // Closes the connection (waiting for the block that runs).
    void close();

private:
    DatabaseQueue(std::string path, std::shared_ptr<Database> database);

    const std::string path_;
    const std::shared_ptr<Database> database_;  // used only on queue_
    const dispatch_queue_t queue_;
};
