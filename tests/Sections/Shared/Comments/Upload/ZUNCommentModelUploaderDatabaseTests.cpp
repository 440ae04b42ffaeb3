#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "CommentUploadTestSupport.h"
#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace fs = std::filesystem;

namespace {

using Store = ZUNCommentModelUploaderDatabase;

class ZUNCommentModelUploaderDatabaseTest : public CommentUploadTest {
protected:
    void SetUp() override {
        CommentUploadTest::SetUp();
        observer_ = std::make_shared<NSObject>();
        NSNotificationCenter::defaultCenter()->addObserver(
            observer_,
            [this](const NSNotification& note) {
                const auto* change = dynamic_cast<const ZUNCommentModelUploaderDatabaseNotification*>(&note);
                ASSERT_TRUE(change);
                saved += change->savedModels.size();
                deleted += change->deletedModels.size();
            },
            ZUNCommentModelUploaderDatabaseNotificationName, Store::notificationSender());
    }
    static Store::Uploaders load(const std::string& target = "a1") {
        Store::Uploaders uploaders;
        offMain([&] { uploaders = Store::commentModelUploadersWithUserId("u1", target, "article"); });
        return uploaders;
    }
    static bool save(const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
        bool ok = false;
        offMain([&] { ok = Store::saveCommentModelUploader(uploader); });
        return ok;
    }
    static std::shared_ptr<ZUNCommentDraftLoader> draft(std::optional<std::string> parent, std::string text,
                                                        std::vector<std::shared_ptr<ZUNImageUploader>> images = {}) {
        auto draft = std::make_shared<ZUNCommentDraftLoader>();
        draft->userId = "u1";
        draft->targetId = "a1";
        draft->type = "article";
        draft->parent = std::move(parent);
        draft->content = std::move(text);
        draft->images = std::move(images);
        return draft;
    }
    static std::shared_ptr<ZUNCommentDraftLoader> readDraft(std::optional<std::string> parent) {
        std::shared_ptr<ZUNCommentDraftLoader> stored;
        offMain([&] { stored = Store::commentModelDraftWithUserId("u1", "a1", "article", parent); });
        return stored;
    }

    std::size_t saved = 0, deleted = 0;

private:
    std::shared_ptr<NSObject> observer_;
};

TEST_F(ZUNCommentModelUploaderDatabaseTest, OldTablesGainTheirMissingColumnsWithoutLosingRows) {
    {
        auto old = ZUNUploadsDatabase::openQueue();
        ASSERT_TRUE(old);
        old->inDatabase([](Database& db) {
            ASSERT_TRUE(db.executeUpdate(
                "CREATE TABLE ZUNCommentModelUploader (userId TEXT, targetId TEXT, type TEXT, content TEXT, "
                "parent TEXT)"));
            ASSERT_TRUE(
                db.executeUpdate("INSERT INTO ZUNCommentModelUploader VALUES('u1', 'a1', 'article', "
                                 "'旧的', '')"));
            ASSERT_TRUE(db.executeUpdate(
                "CREATE TABLE ZUNCommentModelDraft (userId TEXT, targetId TEXT, type TEXT, content TEXT, "
                "parent TEXT, PRIMARY KEY(userId, targetId, type, parent))"));
            ASSERT_TRUE(db.executeUpdate("INSERT INTO ZUNCommentModelDraft VALUES('u1', 'a1', 'article', '旧稿', '')"));
        });
        old->close();
    }
    const auto uploaders = load();
    ASSERT_EQ(uploaders.size(), 1u);
    EXPECT_EQ(uploaders[0]->content, "旧的");
    EXPECT_FALSE(uploaders[0]->parent);
    EXPECT_TRUE(uploaders[0]->images.empty());
    const auto stored = readDraft(std::nullopt);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->content, "旧稿");

    // The new columns are there and written.
    auto uploader = uploaders[0];
    uploader->tag = "article-pk0";
    uploader->images = {remotePicture("p")};
    ASSERT_TRUE(save(uploader));
    const auto again = load();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->tag, "article-pk0");
    EXPECT_EQ(again[0]->images.size(), 1u);
    bool ok = false;
    offMain([&] { ok = Store::saveCommentDraftModel(draft("c1", "新稿", {remotePicture("q")})); });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(readDraft("c1"));
    EXPECT_EQ(readDraft("c1")->images.size(), 1u);
}

TEST_F(ZUNCommentModelUploaderDatabaseTest, StoringInsertsOnceAndAnnouncesInsertsAndDeletes) {
    auto uploader = comment("两次");
    uploader->parent = ZUNCommentModel::modelFromJSON({{"_id", "c0"}, {"content", "[图片] 原"}, {"images", {"u"}}});
    ASSERT_TRUE(save(uploader));
    const auto rowId = uploader->idendifier();
    ASSERT_TRUE(save(uploader));
    EXPECT_EQ(uploader->idendifier(), rowId);
    runUntilIdle();
    EXPECT_EQ(saved, 1u) << "only the insert is announced";

    auto other = comment("另一条");
    other->targetId = "a2";
    ASSERT_TRUE(save(other));
    const auto uploaders = load();
    ASSERT_EQ(uploaders.size(), 1u) << "by user, target and type";
    EXPECT_EQ(uploaders[0]->idendifier(), rowId);
    EXPECT_TRUE(uploaders[0]->firstTry());
    EXPECT_FALSE(uploaders[0]->uploading());
    ASSERT_TRUE(uploaders[0]->parent);
    EXPECT_EQ(uploaders[0]->parent->identifier, "c0");
    EXPECT_EQ(uploaders[0]->parent->content(), "原");
    EXPECT_EQ(Store::commentModelUploadersWithUserId("u1", "a1", "article", std::string("c0")).size(), 1u);
    EXPECT_TRUE(Store::commentModelUploadersWithUserId("u1", "a1", "article", std::string("c1")).empty());
    EXPECT_TRUE(Store::commentModelUploadersWithUserId("u1", "a1", "article", std::nullopt).empty());
    EXPECT_TRUE(Store::commentModelUploadersWithUserId("", "a1", "article").empty());

    EXPECT_TRUE(Store::removeCommentModelUploader(uploaders[0]));
    runUntilIdle();
    EXPECT_EQ(deleted, 1u);
    EXPECT_TRUE(load().empty());
    // Without a row: true, nothing posted.
    EXPECT_TRUE(Store::removeCommentModelUploader(comment("no row")));
    runUntilIdle();
    EXPECT_EQ(deleted, 1u);
    // Without user, target or type: nothing stored.
    auto anonymous = comment("x");
    anonymous->userId = "";
    EXPECT_FALSE(save(anonymous));
    EXPECT_EQ(anonymous->idendifier(), -1);
}

TEST_F(ZUNCommentModelUploaderDatabaseTest, EditedPicturesOfAPendingCommentSurviveARestart) {
    auto uploader = comment("带图", {picture(10)});
    ASSERT_TRUE(save(uploader));
    // Edited in the composer: one picture replaced by two others, stored again.
    uploader->images = {picture(20), picture(30)};
    uploader->content = "改图";
    ASSERT_TRUE(save(uploader));
    const auto uploaders = load();
    ASSERT_EQ(uploaders.size(), 1u);
    EXPECT_EQ(uploaders[0]->content, "改图");
    ASSERT_EQ(uploaders[0]->images.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(uploaders[0]->images[i]->URLString(), uploader->images[i]->URLString());
        EXPECT_TRUE(uploaders[0]->images[i]->image()) << "the local copy is loaded";
    }
}

TEST_F(ZUNCommentModelUploaderDatabaseTest, OneDraftPerUserTargetAndReplyTarget) {
    struct Case {
        const char* label;
        std::optional<std::string> savedWith;
        std::optional<std::string> readWith;
        bool found;
    };
    const Case cases[] = {
        {"top level: none, read with none", std::nullopt, std::nullopt, true},
        {"top level: none, read with empty", std::nullopt, std::string(), true},
        {"top level: empty, read with none", std::string(), std::nullopt, true},
        {"a reply", std::string("c1"), std::string("c1"), true},
        {"a reply is not the top level", std::string("c1"), std::nullopt, false},
        {"the top level is not a reply", std::nullopt, std::string("c1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(Store::removeCommentDraftModel(draft(std::string(), "")));
        ASSERT_TRUE(Store::removeCommentDraftModel(draft(std::string("c1"), "")));
        ASSERT_TRUE(Store::saveCommentDraftModel(draft(c.savedWith, "first")));
        ASSERT_TRUE(Store::saveCommentDraftModel(draft(c.savedWith, "second")));
        const auto stored = readDraft(c.readWith);
        ASSERT_EQ(stored != nullptr, c.found);
        if (stored) {
            EXPECT_EQ(stored->content, "second") << "one draft per key";
            EXPECT_EQ(stored->parent, c.readWith);
        }
    }
    EXPECT_FALSE(Store::saveCommentDraftModel([] {
        auto d = draft(std::nullopt, "x");
        d->type = "";
        return d;
    }()));
    EXPECT_FALSE(Store::commentModelDraftWithUserId("", "a1", "article", std::nullopt));
}

TEST_F(ZUNCommentModelUploaderDatabaseTest, ReplacingADraftsPicturesDeletesOnlyTheDroppedFiles) {
    auto kept = picture(1), dropped = picture(2);
    bool ok = false;
    offMain([&] { ok = Store::saveCommentDraftModel(draft(std::nullopt, "图", {kept, dropped})); });
    ASSERT_TRUE(ok);
    ASSERT_EQ(localFileCount(), 2u);
    const auto keptFile = kept->localURL()->path();
    const auto droppedFile = dropped->localURL()->path();

    auto added = picture(3);
    offMain([&] { ok = Store::saveCommentDraftModel(draft(std::nullopt, "图", {kept, added})); });
    ASSERT_TRUE(ok);
    EXPECT_TRUE(fs::exists(keptFile));
    EXPECT_FALSE(fs::exists(droppedFile));
    EXPECT_EQ(localFileCount(), 2u);
    const auto stored = readDraft(std::nullopt);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->images.size(), 2u);
    EXPECT_EQ(stored->images[0]->URLString(), kept->URLString());
    EXPECT_EQ(stored->images[1]->URLString(), added->URLString());

    // Removing the draft takes its files.
    offMain([&] { ok = Store::removeCommentDraftModel(draft(std::nullopt, "")); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(localFileCount(), 0u);
    EXPECT_FALSE(readDraft(std::nullopt));
}

TEST_F(ZUNCommentModelUploaderDatabaseTest, StoredParentTextsTable) {
    auto parent = ZUNCommentModel::modelFromJSON(
        {{"_id", "c0"}, {"user", {{"_id", "u2"}}}, {"content", "引用"}, {"parent", {{"_id", "c00"}}}});
    const auto text = Store::textFromParent(parent);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto back = Store::parentFromText(text);
    ASSERT_TRUE(back && back->parent);
    EXPECT_EQ(back->JSONDictionary(), parent->JSONDictionary());
    EXPECT_EQ(Store::textFromParent(nullptr), "");
    for (const std::optional<std::string>& unreadable :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("%%%"),
          std::optional<std::string>("bm90IGpzb24="), std::optional<std::string>("WzFd")}) {
        EXPECT_FALSE(Store::parentFromText(unreadable)) << unreadable.value_or("(none)");
    }
}

// The notification comes after the store released its queue: an observer on
// the main thread may call the store at once, whether the change was made on
// the main thread or on another one.
using ZUNCommentModelUploaderDatabaseThreads = ZUNCommentModelUploaderDatabaseTest;

TEST_F(ZUNCommentModelUploaderDatabaseThreads, AnObserverThatCallsTheStoreDoesNotDeadlock) {
    std::size_t seenInHandler = 0;
    auto observer = std::make_shared<NSObject>();
    NSNotificationCenter::defaultCenter()->addObserver(
        observer,
        [&](const NSNotification&) {
            seenInHandler = Store::commentModelUploadersWithUserId("u1", "a1", "article").size();
        },
        ZUNCommentModelUploaderDatabaseNotificationName, Store::notificationSender());
    auto onMain = comment("main");
    ASSERT_TRUE(Store::saveCommentModelUploader(onMain));
    EXPECT_EQ(seenInHandler, 1u) << "posted before the call returned, after the row was written";
    auto offMainThread = comment("worker");
    ASSERT_TRUE(save(offMainThread));
    ASSERT_TRUE(runUntil([&] { return seenInHandler == 2; }, 10));
    ASSERT_TRUE(Store::removeCommentModelUploader(onMain));
    EXPECT_EQ(seenInHandler, 1u);
    // Writers on two threads at once, the observer reading in between.
    std::atomic<int> done{0};
    for (int i = 0; i < 2; ++i) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&, i] {
            for (int k = 0; k < 5; ++k) {
                auto uploader = comment("w" + std::to_string(i) + std::to_string(k));
                EXPECT_TRUE(Store::saveCommentModelUploader(uploader));
            }
            ++done;
        });
    }
    ASSERT_TRUE(runUntil([&] { return done == 2; }, 30));
    runUntilIdle();
    EXPECT_EQ(Store::commentModelUploadersWithUserId("u1", "a1", "article").size(), 11u);
}

}  // namespace
