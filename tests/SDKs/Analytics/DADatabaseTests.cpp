/*
 * Tests the store that keeps analytics records, counters and the app key in an SQLite file. A test
 * gets the store from sharedDatabase(), calls it, and checks the outcome through its getters or
 * through a second connection to the same file. A test that needs an old, damaged or locked file
 * prepares it before asking for the store, because that call opens, upgrades or creates the file.
 * The batch test shows the upload cycle: save records, take an upload number, save a head line,
 * mark the records, read everything, then delete it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "Platform/Foundation/NSFileManager.h"
#include "PlatformTest.h"
#include "SDKs/Analytics/DADatabase.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

namespace fs = std::filesystem;

// A file as an earlier release left it: schema version 1, counters, one record.
void writeVersionOneFile() {
    // Uses the store's own path, so the next sharedDatabase() call finds this file.
    auto db = Database::databaseWithPath(DADatabase::databaseFilePath());
    ASSERT_TRUE(db->open());
    ASSERT_TRUE(db->executeUpdate(
        "CREATE TABLE head_metrics (metrics_id INTEGER PRIMARY KEY AUTOINCREMENT, upload_num INTEGER, json_str "
        "TEXT)"));
    ASSERT_TRUE(db->executeUpdate(
        "CREATE TABLE events (event_id INTEGER PRIMARY KEY AUTOINCREMENT, metrics_id INTEGER, json_str TEXT NOT "
        "NULL)"));
    // There is no activated column here, unlike in the new file that the first test reads.
    ASSERT_TRUE(db->executeUpdate(
        "CREATE TABLE information (scheme_version INTEGER PRIMARY KEY, last_upload_num INTEGER, last_session_num "
        "INTEGER, last_session_start INTEGER, last_close_event_id INTEGER, last_close_event_json TEXT, app_key "
        "CHAR(64), opt_out BOOLEAN)"));
    // The counters 4 and 7 differ from each other and from zero, so an upgrade that swapped or
    // reset them would show.
    ASSERT_TRUE(
        db->executeUpdate("INSERT INTO information (scheme_version, last_upload_num, last_session_num, "
                          "opt_out, app_key) values (1, 4, 7, 0, 'K')"));
    // The record ends in a newline and has no metrics_id, so it belongs to no batch.
    ASSERT_TRUE(db->executeUpdate("INSERT INTO events (json_str) VALUES ('{\"a\":1}\n')"));
}

class DADatabaseTest : public PlatformTest {
protected:
    std::shared_ptr<DADatabase> store() {
        auto made = DADatabase::sharedDatabase();
        // The pointer can be null, as the locked file test shows. ASSERT_TRUE cannot stand here
        // because it needs a function returning void.
        EXPECT_TRUE(made);
        return made;
    }
    // Reads one value of the information row through a second connection.
    static std::int64_t informationValue(const std::string& column) {
        auto db = Database::databaseWithPath(DADatabase::databaseFilePath());
        EXPECT_TRUE(db->open());
        auto rs = db->executeQuery("SELECT " + column + " FROM information");
        // Stays -1 when the query fails or there is no row, a value no test expects.
        std::int64_t value = -1;
        if (rs && rs->next()) value = rs->int64ForColumn(0);
        return value;
    }
};

TEST_F(DADatabaseTest, ANewFileIsVersionTwoWithZeroCountersAndNotActivated) {
    auto db = store();
    EXPECT_EQ(db->path(), DADatabase::databaseFilePath());
    EXPECT_NE(db->path().find("/Library/Documentation/gaugewell.sqlite"), std::string::npos);
    EXPECT_EQ(db->schemaVersion(), 2);
    EXPECT_FALSE(db->hasAppActivated());
    // The key is optional and absent until one is set.
    EXPECT_FALSE(db->appKey());
    EXPECT_EQ(db->eventCount(), 0);
    EXPECT_EQ(db->lastSessionStartTimestamp(), 0);
    EXPECT_EQ(informationValue("last_session_num"), 0);
    EXPECT_EQ(informationValue("activated"), 0);
    EXPECT_GT(db->persistedTimestamp(), 0);
}

TEST_F(DADatabaseTest, AVersionOneFileIsUpgradedWithItsData) {
    // Must come before store(), which would otherwise make a new version 2 file.
    writeVersionOneFile();
    auto db = store();
    EXPECT_EQ(db->schemaVersion(), 2);
    EXPECT_EQ(db->eventCount(), 1);
    EXPECT_EQ(db->appKey(), "K");
    EXPECT_EQ(informationValue("last_session_num"), 7);
    EXPECT_EQ(informationValue("last_upload_num"), 4);
    EXPECT_FALSE(db->hasAppActivated());
}

TEST_F(DADatabaseTest, CloseLineIsTakenOnce) {
    auto db = store();
    EXPECT_FALSE(db->dequeueCloseEvent());
    ASSERT_TRUE(db->queueCloseEvent(std::string("{\"dataType\":\"c\"}\n")));
    // Taking the line also removes it, so the next call finds nothing.
    EXPECT_EQ(db->dequeueCloseEvent(), "{\"dataType\":\"c\"}\n");
    EXPECT_FALSE(db->dequeueCloseEvent());
}

TEST_F(DADatabaseTest, UnconfirmedBatchesAreReadInOrderAndDeletedWhole) {
    auto db = store();
    for (int batch = 1; batch <= 3; ++batch) {
        db->saveEventWithJsonString("r" + std::to_string(batch) + "a\n");
        db->saveEventWithJsonString("r" + std::to_string(batch) + "b\n");
        std::int64_t number = 0, id = 0;
        ASSERT_TRUE(db->incrementUploadNumberByOneAsNewUploadNumber(&number));
        EXPECT_EQ(number, batch);
        // The id filled in here is that of the head line's row, and marking ties the waiting
        // records to it.
        ASSERT_TRUE(db->saveMetricsWithJsonString("h" + std::to_string(batch) + "\n", number, &id));
        // Marks only records that have no batch yet. Without this call in each round, r1a and r1b
        // would still be waiting and would join the second batch.
        ASSERT_TRUE(db->markEventsForUpload(id));
    }
    db->saveEventWithJsonString("later\n");  // unmarked: belongs to no batch yet
    EXPECT_EQ(db->metricsCount(), 3);
    EXPECT_EQ(db->unmarkEventCount(), 1);
    // Each head line is followed by its own records, oldest batch first, and the unmarked record
    // is left out.
    EXPECT_EQ(db->jsonStringForUploading(), "h1\nr1a\nr1b\nh2\nr2a\nr2b\nh3\nr3a\nr3b\n");
    ASSERT_TRUE(db->deleteUploadedData());
    EXPECT_EQ(db->metricsCount(), 0);
    // The record left is the unmarked one, which is not uploaded until a batch takes it.
    EXPECT_EQ(db->eventCount(), 1);
    EXPECT_EQ(db->jsonStringForUploading(), "");
}

TEST_F(DADatabaseTest, ResetKeepsTheKeyAndTheActivation) {
    auto db = store();
    db->setAppKey("KEY");
    db->markAppAsActivated();
    std::int64_t number = 0;
    db->incrementSessionNumberByOneAsNewSessionNumber(&number);
    db->setLastSessionStartTimestamp(123.5);
    db->queueCloseEvent(std::string("c\n"));
    db->saveEventWithJsonString("e\n");
    ASSERT_TRUE(db->resetDatabase());
    EXPECT_EQ(db->appKey(), "KEY");
    EXPECT_TRUE(db->hasAppActivated());
    EXPECT_EQ(db->eventCount(), 0);
    EXPECT_EQ(db->lastSessionStartTimestamp(), 0);
    EXPECT_FALSE(db->dequeueCloseEvent());
    db->incrementSessionNumberByOneAsNewSessionNumber(&number);
    // The counter had already reached 1 before the reset, so without a restart from 0 this would
    // be 2.
    EXPECT_EQ(number, 1);
}

TEST_F(DADatabaseTest, RollbackUndoesAndLeavesNoTransactionOpen) {
    auto db = store();
    ASSERT_TRUE(db->beginTransaction("open_session"));
    db->saveEventWithJsonString("gone\n");
    std::int64_t number = 0;
    ASSERT_TRUE(db->incrementSessionNumberByOneAsNewSessionNumber(&number));  // nested savepoint
    ASSERT_TRUE(db->rollbackTransaction("open_session"));
    EXPECT_EQ(db->eventCount(), 0);
    // If the rollback had left a transaction open, this insert would be part of it and the second
    // connection would count 0.
    db->saveEventWithJsonString("kept\n");
    // A second connection sees the statement committed on its own.
    auto other = Database::databaseWithPath(db->path());
    ASSERT_TRUE(other->open());
    auto rs = other->executeQuery("SELECT count(*) FROM events");
    ASSERT_TRUE(rs && rs->next());
    EXPECT_EQ(rs->int64ForColumn(0), 1);
    // The nested increment had succeeded, yet rolling back the outer transaction undoes it too.
    EXPECT_EQ(informationValue("last_session_num"), 0);
}

TEST_F(DADatabaseTest, IncrementWithoutTheInformationRowFailsAndLeavesTheValue) {
    auto db = store();
    auto other = Database::databaseWithPath(db->path());
    ASSERT_TRUE(other->open());
    ASSERT_TRUE(other->executeUpdate("DELETE FROM information"));
    // A marker value: a failed increment must not write to the output.
    std::int64_t number = 42;
    EXPECT_FALSE(db->incrementSessionNumberByOneAsNewSessionNumber(&number));
    EXPECT_EQ(number, 42);
    EXPECT_FALSE(db->hasAppActivated());
}

TEST_F(DADatabaseTest, ADamagedFileIsSetAsideAndAFreshStoreMade) {
    const std::string path = DADatabase::databaseFilePath();
    {
        // The inner block closes the stream, so the bytes are on disk before the store opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        // An SQLite file begins with a fixed header, so a run of x is not taken for a database.
        out << std::string(4096, 'x');
    }
    auto db = store();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->schemaVersion(), 2);
    ASSERT_TRUE(db->setAsideFile());
    std::ifstream kept(*db->setAsideFile(), std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, std::string(4096, 'x'));  // kept as it was, for a look later
}

TEST_F(DADatabaseTest, ALockedFileIsNeitherDeletedNorOpenedAndTheNextAttemptWorks) {
    writeVersionOneFile();
    auto other = Database::databaseWithPath(DADatabase::databaseFilePath());
    ASSERT_TRUE(other->open());
    ASSERT_TRUE(other->beginTransaction());  // exclusive: every other connection is busy
    ASSERT_TRUE(other->executeUpdate("INSERT INTO events (json_str) VALUES ('second')"));
    // A busy file gives null and is left in place, so the caller can try again later.
    EXPECT_FALSE(DADatabase::sharedDatabase());
    ASSERT_TRUE(other->commit());
    other->close();
    auto db = DADatabase::sharedDatabase();
    ASSERT_TRUE(db);
    // One record from the version 1 file and one from the other connection.
    EXPECT_EQ(db->eventCount(), 2);  // nothing unsent was lost
    EXPECT_EQ(db->schemaVersion(), 2);
    // Nothing was set aside, so the lock was not taken for damage.
    EXPECT_FALSE(db->setAsideFile());
}

TEST_F(DADatabaseTest, DroppingOldestRecordsFitsTheFileAndKeepsTheNewest) {
    auto db = store();
    const std::string payload(200, 'p');
    // Each record is a little over 200 bytes, so 3000 of them come to more than 600,000, well
    // above both sizes used below.
    for (int i = 0; i < 3000; ++i) db->saveEventWithJsonString(std::to_string(i) + payload + "\n");
    ASSERT_GT(db->databaseSize(), 300000u);
    const std::int64_t dropped = db->dropOldestRecordsToFit(200000);
    EXPECT_GT(dropped, 0);
    EXPECT_LE(db->databaseSize(), 200000u);
    EXPECT_EQ(db->eventCount(), 3000 - dropped);
    auto other = Database::databaseWithPath(db->path());
    ASSERT_TRUE(other->open());
    auto rs = other->executeQuery("SELECT json_str FROM events ORDER BY event_id LIMIT 1");
    ASSERT_TRUE(rs && rs->next());
    // Records are numbered from 0, so the count dropped is also the number of the oldest one left:
    // after dropping 2000, records 0 to 1999 are gone and 2000 comes first.
    EXPECT_EQ(rs->stringForColumn(0), std::to_string(dropped) + payload + "\n");
}

}  // namespace
