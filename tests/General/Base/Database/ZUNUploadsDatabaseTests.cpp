#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <thread>

#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "PlatformTest.h"
#include "SQLiteLockWaits.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

class ZUNUploadsDatabaseTest : public PlatformTest {};

TEST_F(ZUNUploadsDatabaseTest, TheFileLiesInApplicationSupportAndIsCreatedWithItsDirectory) {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back();
    EXPECT_EQ(ZUNUploadsDatabase::path(), support + "/ZUNUploadsDatabase.db");
    std::filesystem::remove_all(support);

    auto queue = ZUNUploadsDatabase::openQueue();
    ASSERT_TRUE(queue);
    bool created = false;
    queue->inDatabase([&](Database& db) { created = db.executeUpdate("CREATE TABLE t (a TEXT)"); });
    EXPECT_TRUE(created);
    EXPECT_TRUE(std::filesystem::exists(ZUNUploadsDatabase::path()));
}

TEST_F(ZUNUploadsDatabaseTest, AFileThatCannotBeOpenedGivesNoQueue) {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back();
    std::filesystem::create_directories(support + "/a-directory.db");
    EXPECT_FALSE(ZUNUploadsDatabase::openQueue(support + "/a-directory.db"));
}

// Two stores' queues on the one file: a write made while the other store
// holds its transaction waits for it instead of failing. The transaction is
// held until the write was seen waiting for its lock.
TEST(ZUNUploadsDatabaseThreads, AWriteWaitsForAnotherStoresTransaction) {
    SQLiteLockWaits lockWaits;  // before the connections open
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zun-uploads-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    const std::string path = (dir / "ZUNUploadsDatabase.db").string();
    auto comments = ZUNUploadsDatabase::openQueue(path);
    auto questions = ZUNUploadsDatabase::openQueue(path);
    ASSERT_TRUE(comments && questions);
    comments->inDatabase([](Database& db) { EXPECT_TRUE(db.executeUpdate("CREATE TABLE c (a TEXT)")); });
    questions->inDatabase([](Database& db) { EXPECT_TRUE(db.executeUpdate("CREATE TABLE q (a TEXT)")); });

    std::atomic<bool> holding{false};
    std::thread holder([&] {
        comments->inTransaction([&](Database& db, bool&) {
            db.executeUpdate("INSERT INTO c VALUES ('held')");
            holding = true;
            EXPECT_TRUE(lockWaits.waitForOne()) << "the other store's write never waited for the lock";
        });
    });
    while (!holding) std::this_thread::yield();
    bool written = false;
    questions->inDatabase([&](Database& db) { written = db.executeUpdate("INSERT INTO q VALUES ('waited')"); });
    holder.join();
    EXPECT_TRUE(written);

    std::int64_t rows = 0;
    questions->inDatabase([&](Database& db) {
        auto set = db.executeQuery("SELECT (SELECT count(*) FROM c) + (SELECT count(*) FROM q) AS n");
        if (set && set->next()) rows = set->int64ForColumn("n");
    });
    EXPECT_EQ(rows, 2);
    comments->close();
    questions->close();
    std::filesystem::remove_all(dir);
}

}  // namespace
