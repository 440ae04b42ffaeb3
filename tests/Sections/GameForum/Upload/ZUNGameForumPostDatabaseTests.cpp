#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ForumUploadTestSupport.h"
#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace fs = std::filesystem;

namespace {

class ZUNGameForumPostDatabaseTest : public ForumUploadTest {
protected:
    static bool save(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
        bool ok = false;
        offMain([&] { ok = Store::database()->saveUploader(uploader); });
        return ok;
    }
    static bool remove(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
        bool ok = false;
        offMain([&] { ok = Store::database()->removeUploader(uploader); });
        return ok;
    }
    static bool saveDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft) {
        bool ok = false;
        offMain([&] { ok = Store::database()->saveDraft(draft); });
        return ok;
    }
    static bool removeDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft) {
        bool ok = false;
        offMain([&] { ok = Store::database()->removeDraft(draft); });
        return ok;
    }
    static std::size_t rowCount() {
        std::size_t rows = 0;
        Store::database()->databaseQueue()->inDatabase([&](Database& db) {
            auto set = db.executeQuery(std::string("SELECT COUNT(*) FROM ") + Store::kTableName);
            if (set && set->next()) rows = static_cast<std::size_t>(set->int64ForColumn(0));
            if (set) set->close();
        });
        return rows;
    }
};

TEST_F(ZUNGameForumPostDatabaseTest, AnOldTableGainsTheRewardColumnAndItsRowsReadZero) {
    {
        auto old = ZUNUploadsDatabase::openQueue();
        ASSERT_TRUE(old);
        old->inDatabase([](Database& db) {
            ASSERT_TRUE(db.executeUpdate(
                "CREATE TABLE ZUNGameForumPostTableName (userId TEXT, gameId TEXT, title TEXT, content TEXT, "
                "imageUploaders TEXT, draft INTEGER)"));
            ASSERT_TRUE(db.executeUpdate(
                "INSERT INTO ZUNGameForumPostTableName VALUES('u1', 'prxe', '旧帖', '旧文', '[]', 0)"));
            ASSERT_TRUE(db.executeUpdate(
                "INSERT INTO ZUNGameForumPostTableName VALUES('u1', 'prxe', '旧稿', '稿文', NULL, 1)"));
        });
        old->close();
    }
    const auto pending = load();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]->title(), "旧帖");
    EXPECT_EQ(pending[0]->rewardFlowerCount(), 0);
    EXPECT_TRUE(pending[0]->imageUploaders().empty());
    EXPECT_GE(pending[0]->identifier(), 0);
    EXPECT_TRUE(pending[0]->firstTry());
    EXPECT_FALSE(pending[0]->uploading());
    const auto stored = readDraft();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title(), "旧稿");
    EXPECT_EQ(stored->rewardFlowerCount(), 0);

    // The new column is written.
    pending[0]->setRewardFlowerCount(20);
    ASSERT_TRUE(save(pending[0]));
    EXPECT_EQ(load()[0]->rewardFlowerCount(), 20);
}

TEST_F(ZUNGameForumPostDatabaseTest, OneDraftPerUserAndGame) {
    ASSERT_TRUE(saveDraft(draft("第一稿")));
    auto second = draft("第二稿");
    second->setRewardFlowerCount(5);
    ASSERT_TRUE(saveDraft(second));
    ASSERT_TRUE(saveDraft(draft("别的游戏", {}, "u1", "hzsg")));
    ASSERT_TRUE(saveDraft(draft("别人的", {}, "u2", "prxe")));
    EXPECT_EQ(rowCount(), 3u) << "saving again replaced the first draft";
    const auto stored = readDraft();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title(), "第二稿");
    EXPECT_EQ(stored->content(), "正文");
    EXPECT_EQ(stored->rewardFlowerCount(), 5);
    EXPECT_EQ(stored->userId, "u1");
    EXPECT_EQ(stored->gameId(), "prxe");
    EXPECT_EQ(readDraft("u1", "hzsg")->title(), "别的游戏");
    EXPECT_EQ(readDraft("u2", "prxe")->title(), "别人的");
    EXPECT_FALSE(readDraft("u3", "prxe"));
    EXPECT_TRUE(load().empty()) << "drafts are not pending posts";

    EXPECT_TRUE(removeDraft(draft("")));
    EXPECT_FALSE(readDraft());
    EXPECT_TRUE(removeDraft(draft(""))) << "nothing to delete is a success";
    EXPECT_TRUE(removeDraft(nullptr));
    EXPECT_EQ(rowCount(), 2u);
}

TEST_F(ZUNGameForumPostDatabaseTest, PendingPostsComeBackOnlyForTheirUserAndGameInTheOrderStored) {
    auto first = newPost(Images{remotePicture("a")}, "第一", 10);
    ASSERT_TRUE(save(first));
    const auto rowId = first->identifier();
    EXPECT_GE(rowId, 0);
    ASSERT_TRUE(save(newPost(Images(), "第二")));
    ASSERT_TRUE(save(newPost(Images(), "别的游戏", 0, "u1", "hzsg")));
    ASSERT_TRUE(save(newPost(Images(), "别人的", 0, "u2", "prxe")));
    ASSERT_TRUE(saveDraft(draft("草稿")));

    auto pending = load();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]->title(), "第一");
    EXPECT_EQ(pending[1]->title(), "第二");
    EXPECT_EQ(pending[0]->identifier(), rowId);
    EXPECT_EQ(pending[0]->rewardFlowerCount(), 10);
    ASSERT_EQ(pending[0]->imageUploaders().size(), 1u);
    EXPECT_EQ(pending[0]->imageUploaders()[0]->URLString(), "https://files.example.com/a.jpeg");
    for (const auto& post : pending) {
        EXPECT_EQ(post->userId, "u1");
        EXPECT_EQ(post->gameId(), "prxe");
    }
    EXPECT_EQ(load("u1", "hzsg").size(), 1u);
    EXPECT_EQ(load("u2", "prxe").size(), 1u);
    EXPECT_TRUE(load("u2", "hzsg").empty());

    // Saved again: the same row, its author, game and draft flag unchanged.
    first->setTitle("改过");
    ASSERT_TRUE(save(first));
    EXPECT_EQ(first->identifier(), rowId);
    pending = load();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0]->title(), "改过");
    EXPECT_EQ(pending[0]->identifier(), rowId);
    EXPECT_EQ(readDraft()->title(), "草稿");

    EXPECT_TRUE(remove(pending[0]));
    EXPECT_EQ(load().size(), 1u);
}

TEST_F(ZUNGameForumPostDatabaseTest, WithoutUserOrGameNothingIsWrittenNotEvenAFile) {
    for (const auto& [userId, gameId] : {std::pair<std::string, std::string>{"", "prxe"}, {"u1", ""}}) {
        SCOPED_TRACE(userId + "/" + gameId);
        auto post = newPost(Images{picture(5)}, "x", 0, userId, gameId);
        EXPECT_FALSE(save(post));
        EXPECT_EQ(post->identifier(), -1);
        EXPECT_EQ(localFileCount(), 0u);
        EXPECT_FALSE(remove(post));
    }
    EXPECT_EQ(rowCount(), 0u);
}

TEST_F(ZUNGameForumPostDatabaseTest, RemovingAPostNeverStoredDeletesItsFilesAndAnswersNo) {
    auto image = picture(6);
    offMain([&] { ZUNImageUploader::saveFiles({image}); });
    const auto file = localPath(image);
    ASSERT_TRUE(fs::exists(file));
    auto post = newPost(Images{image});
    EXPECT_FALSE(remove(post));
    EXPECT_FALSE(fs::exists(file));
}

// A list read the store while the post is removed: its copy of the same row
// keeps no file alive, and no file is left behind.
TEST_F(ZUNGameForumPostDatabaseTest, RemovingAStoredPostTakesItsFilesEvenWhileAListHoldsACopy) {
    auto image = picture(9);
    auto post = newPost(Images{image});
    ASSERT_TRUE(save(post));
    const auto file = localPath(image);
    ASSERT_TRUE(fs::exists(file));
    const auto copies = load();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(copies[0]->identifier(), post->identifier());
    EXPECT_TRUE(remove(post));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(load().empty());
}

TEST_F(ZUNGameForumPostDatabaseTest, ADraftThatDropsOneOfThreeImagesDeletesOnlyThatFile) {
    auto a = picture(1), b = picture(2), c = picture(3);
    ASSERT_TRUE(saveDraft(draft("三图", {a, b, c})));
    ASSERT_EQ(localFileCount(), 3u);
    const auto files = std::vector<std::string>{localPath(a), localPath(b), localPath(c)};
    ASSERT_TRUE(saveDraft(draft("两图", {a, c})));
    EXPECT_TRUE(fs::exists(files[0]));
    EXPECT_FALSE(fs::exists(files[1]));
    EXPECT_TRUE(fs::exists(files[2]));
    const auto stored = readDraft();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->imageUploaders().size(), 2u);
    for (const auto& image : stored->imageUploaders()) EXPECT_TRUE(image->image()) << "loaded into memory";
    EXPECT_TRUE(removeDraft(draft("")));
    EXPECT_EQ(localFileCount(), 0u) << "removing the draft takes its files";
}

// A draft restored in the composer and sent: the new pending post uses the
// draft's files, which the draft's removal must leave alone; the post then
// fails, is stored and comes back after a restart with its images.
TEST_F(ZUNGameForumPostDatabaseTest, ARestoredDraftsImagesSurviveSendingAndARestart) {
    ASSERT_TRUE(saveDraft(draft("带图", {picture(7), picture(8)})));
    const auto restored = readDraft();
    ASSERT_TRUE(restored);
    const auto images = restored->imageUploaders();
    ASSERT_EQ(images.size(), 2u);
    const std::vector<std::string> paths{localPath(images[0]), localPath(images[1])};
    ASSERT_FALSE(paths[0].empty());

    // Send: the post takes the draft's images, the draft goes.
    auto post = newPost(images, "带图");
    post->saveToDatabaseWhenFailure = true;
    ASSERT_TRUE(removeDraft(restored));
    EXPECT_FALSE(readDraft());
    for (const auto& path : paths) EXPECT_TRUE(fs::exists(path)) << "the pending post still uses " << path;

    // The images cannot go up: the post is stored with its local files.
    files.setFailure(FakeFileUploadService::Failure::ServerError);
    post->upload();
    runUploadToEnd(post);
    ASSERT_TRUE(eventually([&] { return post->identifier() >= 0; }));
    post.reset();

    // Restart: a new store on the same file.
    std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>> pending;
    offMain([&] { pending = std::make_shared<ZUNGameForumPostDatabase>()->uploadersWithUserId("u1", "prxe"); });
    ASSERT_EQ(pending.size(), 1u);
    ASSERT_EQ(pending[0]->imageUploaders().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(localPath(pending[0]->imageUploaders()[i]), paths[i]);
        EXPECT_TRUE(pending[0]->imageUploaders()[i]->image()) << "the image loads after the restart";
    }

    // Sent again, it goes out and leaves nothing behind.
    files.setFailure(FakeFileUploadService::Failure::None);
    pending[0]->upload();
    runUploadToEnd(pending[0]);
    EXPECT_TRUE(pending[0]->finishedModel());
    EXPECT_TRUE(eventually([&] { return load().empty(); }));
    EXPECT_EQ(files.uploadCount(), 2);
}

// The other direction: a draft and a stored pending post that share a file
// (the composer kept the draft when no one took the post); removing either
// leaves the file to the other.
TEST_F(ZUNGameForumPostDatabaseTest, AFileSharedByADraftAndAStoredPostGoesWithTheLastOfThem) {
    auto shared = picture(9);
    ASSERT_TRUE(saveDraft(draft("共用", {shared})));
    const auto path = localPath(shared);
    auto post = newPost(Images{shared});
    ASSERT_TRUE(save(post));
    const auto rowId = post->identifier();
    post.reset();
    auto stored = load();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored[0]->identifier(), rowId);
    EXPECT_TRUE(remove(stored[0]));
    EXPECT_TRUE(fs::exists(path)) << "the draft still uses it";
    stored.clear();
    EXPECT_TRUE(removeDraft(draft("")));
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
