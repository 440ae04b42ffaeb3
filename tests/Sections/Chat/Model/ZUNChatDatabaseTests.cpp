#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Chat/Model/ZUNChatDatabase.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

// The store on a file in the sandbox, with every change notification it posts.
class ZUNChatDatabaseTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        store_ = std::make_shared<ZUNChatDatabase>((sandboxRoot() / "chat" / "drafts.db").string());
        token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNChatDatabaseDraftChangedNotificationName, store_, nullptr, [this](const NSNotification& note) {
                EXPECT_TRUE(NSThread::isMainThread());
                posted_.push_back(note.userInfo());
            });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        PlatformTest::TearDown();
    }

    static Json change(const std::string& conversation, const std::string& draft) {
        return {{ZUNChatDatabaseDraftChangedNotificationConversationKey, conversation},
                {ZUNChatDatabaseDraftChangedNotificationConversationDraftKey, draft}};
    }
    int rows() {
        int count = -1;
        store_->databaseQueue()->inDatabase([&](Database& db) {
            const auto result = db.executeQuery("SELECT COUNT(*) FROM ZUNChatDatabaseDraftTableName");
            if (result && result->next()) count = result->intForColumn(0);
        });
        return count;
    }
    void preload() {
        store_->syncronize();
        ASSERT_TRUE(runUntil([&] { return store_->syncronized(); }));
    }

    std::shared_ptr<ZUNChatDatabase> store_;
    std::shared_ptr<NSObject> token_;
    std::vector<Json> posted_;
};

}  // namespace

TEST_F(ZUNChatDatabaseTest, SavesAndRemovalsAreStoredAndAnnounced) {
    store_->saveDraft("hi", "a@x");
    store_->saveDraft("hi", "a@x");
    EXPECT_EQ(rows(), 1);
    store_->saveDraft("later", "b@x");
    store_->removeDraft("a@x");
    // Nothing to remove, nothing to save: nothing announced.
    store_->removeDraft("a@x");
    store_->removeDraft("c@x");
    store_->saveDraft("", "c@x");
    store_->saveDraft("text", "");
    EXPECT_EQ(posted_,
              (std::vector<Json>{change("a@x", "hi"), change("a@x", "hi"), change("b@x", "later"), change("a@x", "")}));
    EXPECT_EQ(store_->drafts({"a@x", "b@x", "c@x"}), (Json{nullptr, "later", nullptr}));
    EXPECT_EQ(store_->drafts({}), Json::array());
}

TEST_F(ZUNChatDatabaseTest, IdentifiersAndDraftsAreBoundNotSpliced) {
    const std::string hostile = "x'); DROP TABLE ZUNChatDatabaseDraftTableName; --";
    store_->saveDraft(hostile, hostile);
    store_->saveDraft("b", "it's");
    EXPECT_EQ(store_->drafts({hostile, "it's"}), (Json{hostile, "b"}));
    EXPECT_EQ(rows(), 2);
}

TEST_F(ZUNChatDatabaseTest, ThePreloadedCopyFollowsEveryChange) {
    store_->saveDraft("kept", "a@x");
    store_->saveDraft("gone", "b@x");
    // Before the preload the copy is not consulted.
    EXPECT_FALSE(store_->syncronized());
    EXPECT_EQ(store_->draftWithConversationId("a@x"), std::nullopt);
    preload();
    EXPECT_EQ(store_->draftWithConversationId("a@x"), "kept");
    store_->removeDraft("b@x");
    store_->saveDraft("new", "c@x");
    EXPECT_EQ(store_->draftWithConversationId("b@x"), std::nullopt);
    EXPECT_EQ(store_->draftWithConversationId("c@x"), "new");

    // A new store on the same file preloads what the first left.
    auto again = std::make_shared<ZUNChatDatabase>(store_->path());
    again->syncronize();
    ASSERT_TRUE(runUntil([&] { return again->syncronized(); }));
    EXPECT_EQ(again->draftWithConversationId("a@x"), "kept");
    EXPECT_EQ(again->draftWithConversationId("b@x"), std::nullopt);
    EXPECT_EQ(again->draftWithConversationId("c@x"), "new");
}

TEST_F(ZUNChatDatabaseTest, ChangesMadeWhileThePreloadRunsReachTheCopy) {
    store_->saveDraft("old", "a@x");
    store_->saveDraft("old", "b@x");
    // The preload's result arrives on the main queue, after these changes.
    store_->syncronize();
    store_->saveDraft("newer", "a@x");
    store_->removeDraft("b@x");
    ASSERT_TRUE(runUntil([&] { return store_->syncronized(); }));
    EXPECT_EQ(store_->draftWithConversationId("a@x"), "newer");
    EXPECT_EQ(store_->draftWithConversationId("b@x"), std::nullopt);
}

TEST_F(ZUNChatDatabaseTest, LegacyUsersAreReadWhenTheirTableExists) {
    EXPECT_TRUE(store_->allUsers().empty());
    store_->databaseQueue()->inDatabase([](Database& db) {
        ASSERT_TRUE(db.executeUpdate(
            "CREATE TABLE ZUNChatDatabaseUserInfoTableName (userId TEXT, nickname TEXT, avatar TEXT, tag TEXT)"));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO ZUNChatDatabaseUserInfoTableName VALUES (?, ?, ?, ?)",
                                     {"u1", "Ann", "", "vip"}));
        ASSERT_TRUE(db.executeUpdate("INSERT INTO ZUNChatDatabaseUserInfoTableName (userId) VALUES (?)", {"u2"}));
    });
    const auto users = store_->allUsers();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->userId, "u1");
    EXPECT_EQ(users[0]->nickname, "Ann");
    EXPECT_EQ(users[0]->tag, "vip");
    EXPECT_EQ(users[1]->userId, "u2");
    EXPECT_EQ(users[1]->nickname, std::nullopt);
}

TEST_F(ZUNChatDatabaseTest, AFileThatCannotBeOpenedAnswersEmpty) {
    // A directory stands where the file should be.
    std::filesystem::create_directories(sandboxRoot() / "blocked.db");
    auto blocked = std::make_shared<ZUNChatDatabase>((sandboxRoot() / "blocked.db").string());
    EXPECT_EQ(blocked->databaseQueue(), nullptr);
    blocked->saveDraft("d", "a@x");
    blocked->removeDraft("a@x");
    EXPECT_EQ(blocked->drafts({"a@x"}), Json::array());
    EXPECT_TRUE(blocked->allUsers().empty());
    runUntilIdle();
    EXPECT_TRUE(posted_.empty());
}

// A file of zero bytes only (made without syncs, its pages lost to a power
// loss) holds nothing: it is made anew and keeps the drafts saved.
TEST_F(ZUNChatDatabaseTest, ABlankFileIsMadeAnew) {
    const std::string file = (sandboxRoot() / "blank.db").string();
    std::ofstream(file, std::ios::binary) << std::string(4096, '\0');
    auto blank = std::make_shared<ZUNChatDatabase>(file);
    ASSERT_NE(blank->databaseQueue(), nullptr);
    blank->saveDraft("kept", "a@x");
    blank.reset();
    runUntilIdle();
    EXPECT_EQ(std::make_shared<ZUNChatDatabase>(file)->drafts({"a@x"}), (Json{"kept"}));
}

using ZUNChatDatabaseThreads = ZUNChatDatabaseTest;

TEST_F(ZUNChatDatabaseThreads, ChangesFromBackgroundThreadsAreAnnouncedOnTheMainThread) {
    store_->syncronize();
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i) {
        writers.emplace_back([store = store_, i] {
            const std::string id = "c" + std::to_string(i) + "@x";
            for (int j = 0; j < 10; ++j) {
                store->saveDraft("d" + std::to_string(j), id);
                (void)store->draftWithConversationId(id);
                if (j % 3 == 1) store->removeDraft(id);
            }
        });
    }
    for (auto& writer : writers) writer.join();
    // Ten saves and three removals of a draft per thread.
    ASSERT_TRUE(runUntil([&] { return store_->syncronized() && posted_.size() == 4 * 13; }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store_->draftWithConversationId("c" + std::to_string(i) + "@x"), "d9");
    }
}
