#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "FakeApplicationServer.h"
#include "General/Base/Database/ZUNSharedDatabase.h"
#include "General/Base/Database/ZUNUserInfoModel+ModelDatabaseAdapter.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "PlatformTest.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"
#include "TestUserInfoRecord.h"

namespace {

using Record = ZUNSharedDatabase::Record;

std::shared_ptr<TestUserInfoRecord> fullRecord(const std::string& userId) {
    auto record = TestUserInfoRecord::make(userId, "nick " + userId);
    record->tag = "t";
    record->avatarURL = NSURL::URLWithString("https://img.example.com/a/" + userId + ".jpg");
    record->backgroundURL = NSURL::URLWithString("https://img.example.com/b.jpg");
    record->desc = "desc";
    record->gender = "female";
    record->manifesto = "m";
    record->pinyin = {"ni", "hao"};
    record->initial = "N";
    record->favoredGender = "male";
    record->likedGames = {"kdlw", "prxe"};
    record->region = {{"country", "中国"}, {"province", "广东"}, {"city", "深圳"}, {"district", "南山"}};
    record->personAuthenticationStatus = "passed";
    record->flowerCount = 12;
    return record;
}

class ZUNSharedDatabaseTest : public ApplicationServerTest {
protected:
    std::string path() const {
        return NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front() +
               "/ZUNSharedDatabaseName.db";
    }
    std::shared_ptr<ZUNSharedDatabase> open() {
        return std::make_shared<ZUNSharedDatabase>(&TestUserInfoRecord::modelClass(), path());
    }
    // The stored row of a user, column -> value (NULL as null).
    Json row(const std::string& userId) {
        Json found;
        auto queue = DatabaseQueue::databaseQueueWithPath(path());
        if (!queue) return found;  // busy: a save holds the file
        queue->inDatabase([&](Database& db) {
            auto rows = db.executeQuery("SELECT * FROM ZUNSharedDatabaseUserInfoTableName WHERE userId = ?", {userId});
            if (!rows || !rows->next()) return;
            found = Json::object();
            for (const auto& column : rows->columnNames()) {
                const auto text = rows->stringForColumn(column);
                found[column] = text ? Json(*text) : Json();
            }
        });
        return found;
    }
    // The stored nickname, read through the database's own connection (a
    // second connection polling the file could make its writes busy).
    static std::string storedNickname(ZUNSharedDatabase& database, const std::string& userId) {
        const auto found = database.users({userId});
        return !found.empty() && as(found[0]) ? as(found[0])->nickname : std::string();
    }
    static std::shared_ptr<TestUserInfoRecord> as(const Record& record) {
        return std::dynamic_pointer_cast<TestUserInfoRecord>(record);
    }
    // The SQLite header's change counter: one step per committed write transaction.
    std::uint32_t fileChangeCounter() const {
        std::ifstream in(path(), std::ios::binary);
        unsigned char bytes[28] = {};
        in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
        return (std::uint32_t(bytes[24]) << 24) | (std::uint32_t(bytes[25]) << 16) | (std::uint32_t(bytes[26]) << 8) |
               bytes[27];
    }
};

TEST_F(ZUNSharedDatabaseTest, InsertStatementNamesTheFourteenStoredColumnsInNameOrder) {
    const ZUNUserInfoModelDatabaseAdapter adapter(TestUserInfoRecord::modelClass());
    EXPECT_EQ(ZUNModelDatabaseAdapter::insertStatementForModel(TestUserInfoRecord::modelClass(), adapter, true),
              "insert or replace into ZUNSharedDatabaseUserInfoTableName (avatarURL, backgroundURL, desc, "
              "favoredGender, gender, initial, likedGames, manifesto, nickname, personAuthenticationStatus, pinyin, "
              "region, tag, userId) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(ZUNModelDatabaseAdapter::insertStatementForModel(TestUserInfoRecord::modelClass(), adapter, false)
                  .substr(0, 19),
              "insert or ignore in");
}

TEST_F(ZUNSharedDatabaseTest, StoredFormsAndTheirReadingBack) {
    auto database = open();
    auto plain = fullRecord("u1");
    auto sparse = TestUserInfoRecord::make("u2", "two");
    sparse->avatarURL = NSURL::fileURLWithPath("/tmp/avatar.jpg");  // a file URL is not kept
    sparse->region = {{"country", "海外地区"}};
    database->saveUsers({plain, sparse}, true);

    const Json first = row("u1");
    EXPECT_EQ(first["avatarURL"], "https://img.example.com/a/u1.jpg");
    EXPECT_EQ(first["pinyin"], R"(["ni","hao"])");
    EXPECT_EQ(first["likedGames"], "kdlw,prxe");
    EXPECT_EQ(first["region"], "广东,深圳,南山");
    EXPECT_TRUE(first["avatarDecorationURL"].is_null());
    EXPECT_TRUE(first["inform"].is_null());
    EXPECT_FALSE(first.contains("flowerCount"));
    const Json second = row("u2");
    EXPECT_TRUE(second["avatarURL"].is_null());
    EXPECT_TRUE(second["likedGames"].is_null()) << "an empty list is NULL";
    EXPECT_EQ(second["region"], "海外地区");

    const auto read = database->users({"u1", "u2"});
    ASSERT_EQ(read.size(), 2u);
    auto back = as(read[0]);
    ASSERT_TRUE(back);
    plain->flowerCount = 0;  // not stored
    EXPECT_TRUE(back->isEqual(*plain));
    auto sparseBack = as(read[1]);
    ASSERT_TRUE(sparseBack);
    EXPECT_FALSE(sparseBack->avatarURL);
    EXPECT_TRUE(sparseBack->likedGames.empty());
    EXPECT_EQ(sparseBack->region, Json({{"country", "海外地区"}}));
}

TEST_F(ZUNSharedDatabaseTest, ReplaceDecidesWhichRecordWinsInFileAndMemory) {
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        std::filesystem::remove(path());
        auto database = open();
        database->syncronizeUserInfos();
        database->saveUsers({TestUserInfoRecord::make("u1", "first")}, replace);
        database->saveUsers({TestUserInfoRecord::make("u1", "second")}, replace);
        const std::string winner = replace ? "second" : "first";
        EXPECT_EQ(row("u1")["nickname"], winner);
        ASSERT_TRUE(as(database->userWithId("u1")));
        EXPECT_EQ(as(database->userWithId("u1"))->nickname, winner);
    }
}

TEST_F(ZUNSharedDatabaseTest, ReadsByIdGiveNullWhereNoRowExistsAndOtherElementsAreIgnored) {
    auto database = open();
    auto wrongClass = std::make_shared<ZUNBaseModel>();
    database->saveUsers({TestUserInfoRecord::make("a", "A"), nullptr, wrongClass, TestUserInfoRecord::make("c", "C")},
                        true);
    const auto read = database->users({"a", "b", "c"});
    ASSERT_EQ(read.size(), 3u);
    EXPECT_TRUE(as(read[0]));
    EXPECT_FALSE(read[1]);
    EXPECT_TRUE(as(read[2]));
}

TEST_F(ZUNSharedDatabaseTest, OneTransactionPerSave) {
    auto database = open();
    database->saveUsers({TestUserInfoRecord::make("warm", "up")}, true);
    const std::uint32_t before = fileChangeCounter();
    std::vector<Record> many;
    for (int i = 0; i < 20; ++i) many.push_back(TestUserInfoRecord::make("u" + std::to_string(i), "n"));
    database->saveUsers(many, true);
    EXPECT_EQ(fileChangeCounter(), before + 1) << "twenty inserts, one commit";
    EXPECT_EQ(database->users({"u0", "u19"}).size(), 2u);
}

TEST_F(ZUNSharedDatabaseTest, TableAndMemoryCopySurviveARestart) {
    {
        auto database = open();
        database->saveUsers({fullRecord("u1"), fullRecord("u2")}, true);
    }
    auto restarted = open();
    EXPECT_FALSE(restarted->userWithId("u1")) << "memory is filled only by syncronizeUserInfos";
    EXPECT_FALSE(restarted->usersSyncronized());
    restarted->syncronizeUserInfos();
    EXPECT_TRUE(restarted->usersSyncronized());
    EXPECT_EQ(restarted->allSyncronizedUsers().size(), 2u);
    ASSERT_TRUE(as(restarted->userWithId("u2")));
    EXPECT_EQ(as(restarted->userWithId("u2"))->likedGames, (std::vector<std::string>{"kdlw", "prxe"}));
    // Saves after loading reach memory too.
    restarted->saveUsers({TestUserInfoRecord::make("u3", "three")}, false);
    EXPECT_TRUE(restarted->userWithId("u3"));
}

TEST_F(ZUNSharedDatabaseTest, AFileThatIsNoDatabaseGivesNoQueueAndEmptyAnswers) {
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    std::ofstream(path()) << "this is not a database file, just text that is long enough to be read as a header";
    auto database = open();
    EXPECT_FALSE(database->databaseQueue());
    database->saveUsers({TestUserInfoRecord::make("u1", "one")}, true);
    EXPECT_TRUE(database->users({"u1"}).empty());
    database->syncronizeUserInfos();
    EXPECT_TRUE(database->usersSyncronized()) << "loading counts as done, with an empty map";
}

// A file of zero bytes only (made without syncs, its pages lost to a power
// loss) holds nothing: it is made anew and keeps what is saved.
TEST_F(ZUNSharedDatabaseTest, ABlankFileIsMadeAnew) {
    std::filesystem::create_directories(std::filesystem::path(path()).parent_path());
    std::ofstream(path(), std::ios::binary) << std::string(8192, '\0');
    {
        auto database = open();
        ASSERT_TRUE(database->databaseQueue());
        database->saveUsers({TestUserInfoRecord::make("u1", "one")}, true);
    }
    auto restarted = open();
    EXPECT_EQ(restarted->users({"u1"}).size(), 1u);
}

TEST_F(ZUNSharedDatabaseTest, SharedInstanceKeepsTheAppsUserInfoRecords) {
    auto shared = ZUNSharedDatabase::database();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared, ZUNSharedDatabase::database());
    ASSERT_TRUE(shared->databaseQueue());
    const auto user = ZUNUserInfoModel::modelFromJSON(
        {{"_id", "u1"}, {"nickname", "one"}, {"liked_games", {"kdlw", "prxe"}}, {"gender", "female"}});
    ASSERT_TRUE(user);
    shared->saveUsers({user}, true);
    const auto found = shared->users({"u1"});
    ASSERT_EQ(found.size(), 1u);
    const auto read = std::dynamic_pointer_cast<ZUNUserInfoModel>(found.front());
    ASSERT_TRUE(read) << "records come back as the app's user-info class";
    EXPECT_EQ(read->nickname, "one");
    EXPECT_EQ(read->likedGames, (std::vector<std::string>{"kdlw", "prxe"}));
    EXPECT_EQ(read->gender, "female");
}

TEST_F(ZUNSharedDatabaseTest, ChatUsersAreCopiedOnceAndStoredRecordsWin) {
    auto database = open();
    database->saveUsers({TestUserInfoRecord::make("u1", "stored")}, true);
    database->upgradeTo1_2_6IfNeeded(std::nullopt);
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("ZUNSharedDatabase 1.2.6").is_null())
        << "no chat store: the copy waits";
    database->upgradeTo1_2_6IfNeeded(
        std::vector<Record>{TestUserInfoRecord::make("u1", "chat"), TestUserInfoRecord::make("u2", "chat")});
    EXPECT_EQ(row("u1")["nickname"], "stored");
    EXPECT_EQ(row("u2")["nickname"], "chat");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey("ZUNSharedDatabase 1.2.6"), Json(true));
    database->upgradeTo1_2_6IfNeeded(std::vector<Record>{TestUserInfoRecord::make("u3", "chat")});
    EXPECT_TRUE(row("u3").is_null()) << "copied only once";
}

TEST_F(ZUNSharedDatabaseTest, TheInstalledChatStoreGivesTheUsersToCopy) {
    auto database = open();
    database->upgradeTo1_2_6IfNeeded();
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->objectForKey("ZUNSharedDatabase 1.2.6").is_null());
    ZUNSharedDatabase::setChatStoreUsersProvider(
        [] { return std::vector<Record>{TestUserInfoRecord::make("u7", "chat")}; });
    database->upgradeTo1_2_6IfNeeded();
    ZUNSharedDatabase::setChatStoreUsersProvider(nullptr);
    EXPECT_EQ(row("u7")["nickname"], "chat");
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey("ZUNSharedDatabase 1.2.6"), Json(true));
}

TEST_F(ZUNSharedDatabaseTest, AUserInMemoryIsDeliveredBeforeTheCallReturnsThenRefreshedSilently) {
    server.answer("GET", "/user-info/multi",
                  Json{{"status", "ok"}, {"user_infos", {{{"_id", "u1"}, {"nickname", "fresh"}}}}});
    auto database = open();
    database->syncronizeUserInfos();
    database->saveUsers({TestUserInfoRecord::make("u1", "old")}, true);
    int calls = 0;
    std::string nickname;
    database->fetchUserWithIdAndSyncWithServer("u1", [&](const Record& record) {
        ++calls;
        nickname = as(record)->nickname;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nickname, "old");
    ASSERT_TRUE(runUntil([&] { return storedNickname(*database, "u1") == "fresh"; }, 10));
    EXPECT_EQ(calls, 1);
}

TEST_F(ZUNSharedDatabaseTest, WithoutALocalRecordTheServerAnswerIsDeliveredOnTheMainThreadAndStored) {
    server.answer("GET", "/user-info/multi",
                  Json{{"status", "ok"}, {"user_infos", {{{"_id", "u9"}, {"nickname", "nine"}}}}});
    auto database = open();
    Record delivered;
    bool onMain = false;
    int calls = 0;
    database->fetchUserWithIdAndSyncWithServer("u9", [&](const Record& record) {
        ++calls;
        delivered = record;
        onMain = NSThread::isMainThread();
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }, 10));
    ASSERT_TRUE(as(delivered));
    EXPECT_EQ(as(delivered)->nickname, "nine");
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(runUntil([&] { return storedNickname(*database, "u9") == "nine"; }, 10));
}

TEST_F(ZUNSharedDatabaseTest, AFailedOrAmbiguousServerAnswerDeliversNoneOnce) {
    struct Case {
        const char* name;
        Json envelope;
    };
    const std::vector<Case> cases = {
        {"failure", Json{{"status", "error"}, {"message", "no"}}},
        {"another user", Json{{"status", "ok"}, {"user_infos", {{{"_id", "u2"}}}}}},
        {"no records", Json{{"status", "ok"}, {"user_infos", Json::array()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/user-info/multi", c.envelope);
        auto database = open();
        int calls = 0;
        Record delivered = std::make_shared<TestUserInfoRecord>();
        database->fetchUserFromServerWithId("u1", [&](const Record& record) {
            ++calls;
            delivered = record;
        });
        ASSERT_TRUE(runUntil([&] { return calls > 0; }, 10));
        runUntilIdle();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(delivered);
    }
}

TEST_F(ZUNSharedDatabaseTest, RegionPartsRoundTrip) {
    using namespace ZUNRegionStoredForm;
    EXPECT_EQ(regionArrayFromDictionary(Json{{"country", "海外地区"}, {"province", "x"}}),
              std::vector<std::string>{"海外地区"});
    EXPECT_EQ(regionArrayFromDictionary(Json{{"country", "中国"}, {"province", "广东"}, {"city", "深圳"}}),
              (std::vector<std::string>{"广东", "深圳"}));
    EXPECT_TRUE(regionArrayFromDictionary(nullptr).empty());
    EXPECT_EQ(regionDictionaryFromArray({"广东", "深圳", "南山"}),
              (Json{{"country", "中国"}, {"province", "广东"}, {"city", "深圳"}, {"district", "南山"}}));
    EXPECT_TRUE(regionDictionaryFromArray({}).is_null());
}

// A save queued on a worker thread may still run while the process exits. The
// exit handler is registered before the shared database, the table's column
// lists and its transformers are made, so it runs after the statics made later
// were destroyed; what a save reads must still be there.
class ZUNSharedDatabaseDeathTest : public PlatformTest {};

ZUNSharedDatabase* sharedBeforeExit = nullptr;

TEST_F(ZUNSharedDatabaseDeathTest, WhatASaveReadsOutlivesTheProcessExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                const ZUNUserInfoModelDatabaseAdapter adapter(TestUserInfoRecord::modelClass());
                const auto statement =
                    ZUNModelDatabaseAdapter::insertStatementForModel(TestUserInfoRecord::modelClass(), adapter, true);
                const auto arguments = ZUNModelDatabaseAdapter::insertArgumentsForModel(*fullRecord("u1"), adapter);
                auto text = [&arguments](std::size_t i) {
                    return i < arguments.size() && arguments[i].text() ? *arguments[i].text() : std::string("-");
                };
                const bool stored = statement.find("(avatarURL, backgroundURL, desc, ") != std::string::npos &&
                                    arguments.size() == 14 && text(0) == "https://img.example.com/a/u1.jpg" &&
                                    text(6) == "kdlw,prxe" && text(10) == R"(["ni","hao"])" &&
                                    text(11) == "广东,深圳,南山" &&
                                    ZUNUserInfoModelDatabaseAdapter::tableColumns().size() == 16 &&
                                    ZUNUserInfoModelDatabaseAdapter::storedPropertyKeys().size() == 14 &&
                                    ZUNSharedDatabase::database().get() == sharedBeforeExit;
                std::_Exit(stored ? 0 : 3);
            });
            sharedBeforeExit = ZUNSharedDatabase::database().get();
            const ZUNUserInfoModelDatabaseAdapter adapter(TestUserInfoRecord::modelClass());
            EXPECT_EQ(ZUNModelDatabaseAdapter::insertArgumentsForModel(*fullRecord("u1"), adapter).size(), 14u);
            EXPECT_EQ(ZUNUserInfoModelDatabaseAdapter::tableColumns().size(), 16u);
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}

class ZUNSharedDatabaseThreads : public ZUNSharedDatabaseTest {};

TEST_F(ZUNSharedDatabaseThreads, ConcurrentFirstUseOpensOneQueueAndSavesRaceWithReads) {
    auto database = open();
    database->syncronizeUserInfos();
    std::vector<std::shared_ptr<DatabaseQueue>> queues(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            queues[t] = database->databaseQueue();
            for (int i = 0; i < 50; ++i) {
                database->saveUsers({TestUserInfoRecord::make("t" + std::to_string(t) + "-" + std::to_string(i), "n")},
                                    true);
                (void)database->userWithId("t0-0");
                (void)database->allSyncronizedUsers();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& queue : queues) EXPECT_EQ(queue, queues[0]);
    EXPECT_EQ(database->allSyncronizedUsers().size(), 200u);
}

}  // namespace
