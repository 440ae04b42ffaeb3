#pragma once
// The fixture of the forum post uploader and store tests: the strict fake
// application server with the new-post route of the game "prxe", the fake file
// service, pictures, and runs of blocking store calls off the main thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommentUploadTestSupport.h"
#include "FakeGameForumPostRoutes.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDraft.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"

class ForumUploadTest : public CommentUploadTest {
protected:
    // The store work the uploaders queued ends before the sandbox goes.
    void TearDown() override {
        drainStoreQueue();
        CommentUploadTest::TearDown();
    }
    static void drainStoreQueue() {
        offMain([] { dispatch_sync(ZUNGameForumPostModelUploader::storeQueue(), [] {}); });
    }
    using Images = std::vector<std::shared_ptr<ZUNImageUploader>>;
    using Store = ZUNGameForumPostDatabase;

    static std::shared_ptr<ZUNGameForumPostModelUploader> newPost(std::optional<Images> images = Images(),
                                                                  std::string title = "求助", std::int64_t reward = 0,
                                                                  const std::string& userId = "u1",
                                                                  const std::string& gameId = "prxe") {
        return ZUNGameForumPostModelUploader::uploaderWithGameId(gameId, std::move(title), "怎么过关", userId,
                                                                 std::move(images), reward, -1);
    }
    static std::shared_ptr<ZUNGameForumPostDraft> draft(const std::string& title, Images images = {},
                                                        const std::string& userId = "u1",
                                                        const std::string& gameId = "prxe") {
        auto draft = std::make_shared<ZUNGameForumPostDraft>();
        draft->userId = userId;
        draft->setGameId(gameId);
        draft->setTitle(title);
        draft->setContent("正文");
        draft->setImageUploaders(std::move(images));
        return draft;
    }
    static Store::Uploaders load(const std::string& userId = "u1", const std::string& gameId = "prxe") {
        Store::Uploaders uploaders;
        offMain([&] { uploaders = Store::database()->uploadersWithUserId(userId, gameId); });
        return uploaders;
    }
    static std::shared_ptr<ZUNGameForumPostDraft> readDraft(const std::string& userId = "u1",
                                                            const std::string& gameId = "prxe") {
        std::shared_ptr<ZUNGameForumPostDraft> stored;
        offMain([&] { stored = Store::database()->draftWithUserId(userId, gameId); });
        return stored;
    }
    // Pumps the main loop until the check (which may call the store off the
    // main thread) holds, for up to 20 seconds.
    static bool eventually(const std::function<bool()>& check) { return runUntil(check, 20); }
    static std::string localPath(const std::shared_ptr<ZUNImageUploader>& image) {
        const auto local = image->localURL();
        return local ? local->path() : std::string();
    }

    FakeGameForumPostRoutes routes{server, "prxe"};
};
