#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTest.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

class DatabaseQueueTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path = (sandboxRoot() / "queue.db").string();
        NSErrorPtr error;
        queue = DatabaseQueue::databaseQueueWithPath(path, Database::OpenMode::ReadWriteCreate, &error);
        ASSERT_TRUE(queue) << (error ? error->localizedDescription() : "");
    }

    long long scalar(const std::string& sql) {
        long long value = -1;
        queue->inDatabase([&](Database& db) {
            auto rs = db.executeQuery(sql);
            if (rs && rs->next()) value = rs->int64ForColumn(0);
        });
        return value;
    }

    std::string path;
    std::shared_ptr<DatabaseQueue> queue;
};

TEST_F(DatabaseQueueTest, TransactionsCommitRollBackAndReportWhichHappened) {
    queue->inDatabase([](Database& db) { ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v)")); });

    EXPECT_TRUE(queue->inTransaction([](Database& db, bool&) { db.executeUpdate("INSERT INTO t VALUES (1)"); }));
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 1);

    EXPECT_FALSE(queue->inTransaction([](Database& db, bool& rollback) {
        db.executeUpdate("INSERT INTO t VALUES (2)");
        db.executeUpdate("DELETE FROM t WHERE v = 1");
        rollback = true;
    }));
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 1);

    // A transaction that cannot begin does not run its block.
    bool ran = false;
    queue->inDatabase([](Database& db) { ASSERT_TRUE(db.beginTransaction()); });
    EXPECT_FALSE(queue->inTransaction([&](Database&, bool&) { ran = true; }));
    EXPECT_FALSE(ran);
    queue->inDatabase([](Database& db) { ASSERT_TRUE(db.rollback()); });

    // Savepoints nest inside the queue's transaction.
    EXPECT_TRUE(queue->inTransaction([](Database& db, bool&) {
        ASSERT_TRUE(db.beginSavepoint("prepare_uploading"));
        db.executeUpdate("INSERT INTO t VALUES (3)");
        ASSERT_TRUE(db.beginSavepoint("delete_upload_data"));
        db.executeUpdate("DELETE FROM t");
        ASSERT_TRUE(db.rollbackSavepoint("delete_upload_data"));
        ASSERT_TRUE(db.releaseSavepoint("prepare_uploading"));
    }));
    EXPECT_EQ(scalar("SELECT count(*) FROM t"), 2);
}

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using DatabaseQueueThreads = DatabaseQueueTest;

TEST_F(DatabaseQueueThreads, BlocksFromManyThreadsRunOneAtATime) {
    queue->inDatabase([](Database& db) {
        // No waiting for the disk on each commit: the test is about order, not durability.
        ASSERT_TRUE(db.executeUpdate("PRAGMA synchronous = OFF"));
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE counter (n INTEGER)"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO counter VALUES (0)"));
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE log (thread INTEGER, i INTEGER)"));
    });
    constexpr int kThreads = 8, kRounds = 40;
    std::atomic<int> inside{0}, overlaps{0}, failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                // Read, then write: lost updates would show if two blocks overlapped.
                const bool committed = queue->inTransaction([&](Database& db, bool&) {
                    if (inside.fetch_add(1) != 0) ++overlaps;
                    long long n = -1;
                    if (auto rs = db.executeQuery("SELECT n FROM counter"); rs && rs->next()) n = rs->int64ForColumn(0);
                    if (!db.executeUpdate("UPDATE counter SET n = ?", {n + 1})) ++failures;
                    inside.fetch_sub(1);
                });
                if (!committed) ++failures;
                queue->inDatabase([&](Database& db) {
                    if (!db.executeUpdate("INSERT INTO log VALUES (?, ?)", {t, i})) ++failures;
                });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(scalar("SELECT n FROM counter"), kThreads * kRounds);
    EXPECT_EQ(scalar("SELECT count(*) FROM log"), kThreads * kRounds);
}

TEST_F(DatabaseQueueTest, OpeningFailuresAndClosing) {
    queue->inDatabase([](Database& db) {
        ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (v)"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (?)", {"kept"}));
    });
    queue->close();
    bool ran = false;
    queue->inDatabase([&](Database& db) {
        ran = true;
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.executeUpdate("INSERT INTO t VALUES (1)"));
        EXPECT_NE(db.lastErrorMessage().find("not open"), std::string::npos);
    });
    EXPECT_TRUE(ran);
    queue.reset();

    NSErrorPtr error;
    auto readOnly = DatabaseQueue::databaseQueueWithPath(path, Database::OpenMode::ReadOnly, &error);
    ASSERT_TRUE(readOnly);
    readOnly->inDatabase([](Database& db) {
        EXPECT_FALSE(db.executeUpdate("DELETE FROM t"));
        EXPECT_EQ(db.lastErrorCode(), 8);
        auto rs = db.executeQuery("SELECT v FROM t");
        ASSERT_TRUE(rs && rs->next());
        EXPECT_EQ(rs->stringForColumn(0), "kept");
    });

    const std::string missing = (sandboxRoot() / "missing.db").string();
    EXPECT_FALSE(DatabaseQueue::databaseQueueWithPath(missing, Database::OpenMode::ReadOnly, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), DatabaseErrorDomain);
    EXPECT_EQ(error->code(), 14);
}

}  // namespace
