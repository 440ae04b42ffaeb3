#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/Dispatch.h"
#include "PlatformTest.h"
#include "SQLiteLockWaits.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpDraftLoader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

using Store = ZUNExpertHelpQuestionUploaderDatabase;
using Uploader = std::shared_ptr<ZUNExpertHelpQuestionUploader>;

class ExpertQuestionStoreTest : public PlatformTest {
protected:
    void TearDown() override {
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        PlatformTest::TearDown();
    }
    static Uploader pending(const std::string& helpId, const std::string& content, const std::string& userId = "u1") {
        return ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(helpId, content, userId, {}, -1);
    }
    static std::shared_ptr<ZUNImageUploader> picture(int i) {
        return ZUNImageUploader::initWithImage(expertTestPhoto(20 + i, 20));
    }
    static void createTable(const std::string& createStatement, const std::vector<std::string>& inserts) {
        auto queue = ZUNUploadsDatabase::openQueue();
        ASSERT_TRUE(queue);
        queue->inDatabase([&](Database& db) {
            ASSERT_TRUE(db.executeUpdate(createStatement));
            for (const auto& insert : inserts) ASSERT_TRUE(db.executeUpdate(insert));
        });
        queue->close();
    }
};
using ExpertQuestionStoreThreads = ExpertQuestionStoreTest;

TEST_F(ExpertQuestionStoreTest, AFreshInstallMakesTheTableWithFiveColumns) {
    const auto none = Store::uploadersWithUserId("u1", "h1");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(expertStoredColumns(), (std::vector<std::string>{"userId", "helpId", "content", "draft", "images"}));
}

TEST_F(ExpertQuestionStoreTest, AnOldTableGainsItsPictureColumnWithoutLosingRows) {
    const std::string table = Store::kTableName;
    createTable("CREATE TABLE " + table + " (userId TEXT, helpId TEXT, content TEXT, draft INTEGER)",
                {"INSERT INTO " + table + " VALUES('u1', 'h1', 'old one', 0)",
                 "INSERT INTO " + table + " VALUES('u1', 'h1', 'old two', 0)",
                 "INSERT INTO " + table + " VALUES('u1', 'h1', 'old draft', 1)"});
    const auto stored = Store::uploadersWithUserId("u1", "h1");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ(stored->at(0)->content(), "old one");
    EXPECT_EQ(stored->at(1)->content(), "old two");
    EXPECT_TRUE(stored->at(0)->images().empty());
    EXPECT_EQ(stored->at(0)->identifier(), 1);
    EXPECT_EQ(expertStoredColumns(), (std::vector<std::string>{"userId", "helpId", "content", "draft", "images"}));
    ASSERT_TRUE(Store::draftWithUserId("u1", "h1"));
    EXPECT_EQ(Store::draftWithUserId("u1", "h1")->content, "old draft");
    EXPECT_EQ(expertStoredRows().size(), 3u);
}

TEST_F(ExpertQuestionStoreTest, AFileThatIsNoDatabaseLeavesTheStoreUnavailable) {
    std::filesystem::create_directories(std::filesystem::path(ZUNUploadsDatabase::path()).parent_path());
    std::ofstream(ZUNUploadsDatabase::path()) << "this is not an SQLite file, and it is long enough to be read as one";
    EXPECT_FALSE(Store::uploadersWithUserId("u1", "h1"));
    EXPECT_FALSE(Store::saveUploaders({pending("h1", "q")}));
    EXPECT_FALSE(Store::draftWithUserId("u1", "h1"));
    EXPECT_FALSE(Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "d", "h1", "u1"}));
}

TEST_F(ExpertQuestionStoreTest, AFailedQuestionIsInsertedOnceThenUpdatedAndInvalidOnesAreNeverStored) {
    const auto question = pending("h1", "first");
    const auto invalid = pending("h1", "");
    const auto other = pending("h2", "elsewhere");
    EXPECT_FALSE(Store::saveUploaders({question, invalid, other}));  // one invalid; the valid ones are stored
    ASSERT_GE(question->identifier(), 0);
    EXPECT_EQ(invalid->identifier(), -1);
    const std::int64_t id = question->identifier();
    EXPECT_TRUE(Store::saveUploaders({question}));
    EXPECT_EQ(question->identifier(), id);
    const auto rows = expertStoredRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rowId, id);
    EXPECT_EQ(rows[0].images, "[]");

    // Pending questions and drafts never mix.
    EXPECT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "draft text", "h1", "u1"}));
    const auto stored = Store::uploadersWithUserId("u1", "h1");
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front(), question);  // the live object of its row
    EXPECT_TRUE(Store::uploadersWithUserId("u2", "h1")->empty());
    EXPECT_EQ(Store::draftWithUserId("u1", "h1")->content, "draft text");
    EXPECT_FALSE(Store::draftWithUserId("u1", "h2"));  // h2 holds only a pending question

    // Never stored: its pictures' local copies go, no statement runs.
    const auto unsaved = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h1", "c", "u1", {picture(1)}, -1);
    ASSERT_TRUE(expertRunInBackground([&] { ZUNImageUploader::saveFiles(unsaved->images()); }));
    EXPECT_EQ(expertLocalPictureCount(), 1u);
    EXPECT_TRUE(Store::removeUploaders({unsaved}));
    EXPECT_EQ(expertLocalPictureCount(), 0u);
    EXPECT_EQ(expertStoredRows().size(), 3u);
    EXPECT_TRUE(Store::removeUploaders({question, other}));
    EXPECT_EQ(expertStoredRows().size(), 1u);  // the draft
}

TEST_F(ExpertQuestionStoreTest, OneDraftPerUserAndAreaAndReplacingItsPicturesDeletesOnlyTheDroppedFiles) {
    auto kept = picture(1);
    auto dropped = picture(2);
    ASSERT_TRUE(expertRunInBackground([&] {
        EXPECT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{kept, dropped}, "first", "h1", "u1"}));
        EXPECT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "other area", "h2", "u1"}));
        EXPECT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "other user", "h1", "u2"}));
    }));
    EXPECT_EQ(expertLocalPictureCount(), 2u);
    const auto droppedFile = dropped->localURL();
    const auto keptFile = kept->localURL();
    ASSERT_TRUE(droppedFile && keptFile);

    // The composer reopens the draft, drops a picture and closes again.
    auto reopened = Store::draftWithUserId("u1", "h1");
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->images.size(), 2u);
    EXPECT_EQ(reopened->images[0]->URLString(), kept->URLString());
    EXPECT_TRUE(reopened->images[0]->image());  // loaded from its local copy
    ASSERT_TRUE(expertRunInBackground([&] {
        EXPECT_TRUE(Store::saveDraft(ZUNExpertHelpDraftLoader{{reopened->images[0]}, "second", "h1", "u1"}));
    }));
    EXPECT_FALSE(std::filesystem::exists(droppedFile->path()));
    EXPECT_TRUE(std::filesystem::exists(keptFile->path()));

    std::size_t draftsOfU1H1 = 0;
    for (const auto& row : expertStoredRows()) {
        if (row.userId == "u1" && row.helpId == "h1" && row.draft == 1) ++draftsOfU1H1;
    }
    EXPECT_EQ(draftsOfU1H1, 1u);
    EXPECT_EQ(Store::draftWithUserId("u1", "h1")->content, "second");
    EXPECT_EQ(Store::draftWithUserId("u1", "h2")->content, "other area");
    EXPECT_EQ(Store::draftWithUserId("u2", "h1")->content, "other user");

    EXPECT_TRUE(Store::removeDraft(nullptr));
    EXPECT_EQ(expertStoredRows().size(), 3u);
    const ZUNExpertHelpDraftLoader which{{}, "", "h1", "u1"};
    EXPECT_TRUE(Store::removeDraft(&which));
    EXPECT_FALSE(Store::draftWithUserId("u1", "h1"));
    EXPECT_FALSE(std::filesystem::exists(keptFile->path()));
    EXPECT_TRUE(Store::removeDraft(&which));  // nothing left to remove
    EXPECT_EQ(expertStoredRows().size(), 2u);
}

TEST_F(ExpertQuestionStoreThreads, DraftsSavedAtOnceFromManyThreadsLeaveOneRow) {
    std::vector<std::thread> threads;
    std::atomic<int> saved{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([i, &saved] {
            if (Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "text " + std::to_string(i), "h1", "u1"})) ++saved;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(saved.load(), 8);
    EXPECT_EQ(expertStoredRows().size(), 1u);
}

TEST_F(ExpertQuestionStoreThreads, ListsReadingAtOnceGetOneUploaderPerStoredQuestion) {
    std::vector<Uploader> questions{pending("h1", "a"), pending("h1", "b")};
    ASSERT_TRUE(Store::saveUploaders(questions));
    std::vector<std::weak_ptr<ZUNExpertHelpQuestionUploader>> weak(questions.begin(), questions.end());
    questions.clear();  // as after a restart: no live object

    std::vector<std::vector<Uploader>> seen(6);
    std::vector<std::thread> threads;
    for (auto& list : seen) {
        threads.emplace_back(
            [&list] { list = Store::uploadersWithUserId("u1", "h1").value_or(std::vector<Uploader>{}); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0], seen[0][0]);
        EXPECT_EQ(list[1], seen[0][1]);
    }
}

// The other store holds its transaction until the draft's write was seen
// waiting for the lock.
TEST_F(ExpertQuestionStoreThreads, AWriteWaitsForAnotherStoreHoldingTheSharedFile) {
    SQLiteLockWaits lockWaits;  // before the connections open
    ASSERT_TRUE(Store::database());
    auto other = ZUNUploadsDatabase::openQueue();  // another store's queue on the same file
    ASSERT_TRUE(other);
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        other->inDatabase([&](Database& db) {
            ASSERT_TRUE(db.beginTransaction());  // exclusive
            holding = true;
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            db.commit();
        });
    });
    while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> saved{false};
    std::thread writer([&] { saved = Store::saveDraft(ZUNExpertHelpDraftLoader{{}, "waits", "h1", "u1"}); });
    EXPECT_TRUE(lockWaits.waitForOne()) << "the draft's write never waited for the lock";
    release = true;
    holder.join();
    writer.join();
    other->close();
    EXPECT_TRUE(saved.load());
    EXPECT_EQ(Store::draftWithUserId("u1", "h1")->content, "waits");
}

}  // namespace
