/*
 * Confines one Database connection to a serial dispatch queue: each use after opening is submitted
 * with dispatch_sync, so the caller blocks until its turn has run. The captures by reference rely
 * on that wait. An instance is built only around a connection that opened; on failure the error is
 * copied out before the connection goes.
 */
#include "Support/Database/DatabaseQueue.h"

std::shared_ptr<DatabaseQueue> DatabaseQueue::databaseQueueWithPath(const std::string& path, Database::OpenMode mode,
                                                                    NSErrorPtr* error) {
    auto database = Database::databaseWithPath(path);
    if (!database->open(mode)) {
        NSErrorAssign(error, database->lastError());
        return nullptr;
    }
    return std::shared_ptr<DatabaseQueue>(new DatabaseQueue(path, std::move(database)));
}

DatabaseQueue::DatabaseQueue(std::string path, std::shared_ptr<Database> database)
    : path_(std::move(path)),
      database_(std::move(database)),
      queue_(dispatch_queue_create("DatabaseQueue " + path_, DISPATCH_QUEUE_SERIAL)) {}

DatabaseQueue::~DatabaseQueue() {
    // No block can be running: each holds the caller, who holds this queue.
    database_->close();
}

void DatabaseQueue::inDatabase(const DatabaseBlock& block) {
    dispatch_sync(queue_, [&] { block(*database_); });
}

bool DatabaseQueue::inTransaction(const TransactionBlock& block) {
    bool committed = false;
    dispatch_sync(queue_, [&] {
        Database& db = *database_;
        if (!db.beginTransaction()) return;
        bool rollback = false;
        block(db, rollback);
        if (rollback) {
            db.rollback();
            return;
        }
        if (db.commit()) {
            // A failed COMMIT, on SQLITE_BUSY for example, can leave the transaction open, and the
            // next BEGIN would then fail.
            committed = true;
        } else if (db.isInTransaction()) {
            db.rollback();
        }
    });
    return committed;
}

void DatabaseQueue::close() {
    dispatch_sync(queue_, [&] { database_->close(); });
}
