#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ForumUploadTestSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace fs = std::filesystem;

namespace {

using ZUNGameForumPostModelUploaderTest = ForumUploadTest;

TEST_F(ZUNGameForumPostModelUploaderTest, RunsTable) {
    struct Case {
        const char* label;
        std::uint64_t maximumRetryCount;
        bool postFails;
        bool imageFails;
        std::size_t posts;
        int successes;
        int failures;
    };
    const Case cases[] = {
        {"one attempt that fails: one post, one failure", 1, true, false, 1, 0, 1},
        {"three attempts that fail: three posts, one failure", 3, true, false, 3, 0, 1},
        {"success at once", 3, false, false, 1, 1, 0},
        {"a failed image: no post in any attempt", 2, false, true, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto postsBefore = routes.postCount();
        server.setFailure(
            "POST", routes.path(),
            c.postFails ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        files.setFailure(c.imageFails ? FakeFileUploadService::Failure::ServerError
                                      : FakeFileUploadService::Failure::None);
        auto uploader = newPost(Images{picture()});
        uploader->maximumRetryCount = c.maximumRetryCount;
        UploadOutcome outcome;
        watchUpload(uploader, outcome);
        EXPECT_TRUE(uploader->firstTry());
        uploader->upload();
        EXPECT_TRUE(uploader->uploading());
        runUploadToEnd(uploader);
        EXPECT_EQ(routes.postCount() - postsBefore, c.posts);
        EXPECT_EQ(routes.refused(), 0);
        EXPECT_EQ(outcome.successes, c.successes);
        EXPECT_EQ(outcome.failures, c.failures);
        EXPECT_FALSE(outcome.offMainThread);
        EXPECT_EQ(outcome.nullFailure, c.imageFails);
        EXPECT_EQ(uploader->firstTry(), c.failures == 0);
        EXPECT_EQ(uploader->currentRetryingCount(), c.failures ? c.maximumRetryCount : 0u);
        EXPECT_EQ(uploader->finishedModel() != nullptr, c.successes == 1);
        EXPECT_EQ(uploader->identifier(), -1) << "nothing is stored unless asked";
    }
}

TEST_F(ZUNGameForumPostModelUploaderTest, ADoubleUploadMakesOneRun) {
    server.holdRoute("POST", routes.path());
    auto uploader = newPost();
    UploadOutcome outcome;
    watchUpload(uploader, outcome);
    uploader->upload();
    uploader->upload();
    ASSERT_TRUE(runUntil([&] { return routes.postCount() == 1; }, 30));
    uploader->upload();  // the post is in flight
    server.releaseRoute("POST", routes.path());
    runUploadToEnd(uploader);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(routes.postCount(), 1u) << "the second call during the run started nothing";
}

TEST_F(ZUNGameForumPostModelUploaderTest, ARetryAfterAServerFailureUploadsNoImageAgain) {
    auto first = picture(10), second = picture(20);
    auto uploader = newPost(Images{first, second});
    UploadOutcome outcome;
    watchUpload(uploader, outcome);
    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::ServerErrorHTML);
    uploader->upload();
    runUploadToEnd(uploader);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_FALSE(outcome.nullFailure);
    EXPECT_EQ(files.uploadCount(), 2);
    ASSERT_TRUE(first->filePickerURL() && second->filePickerURL());

    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::None);
    uploader->upload();
    EXPECT_FALSE(uploader->firstTry()) << "retrying";
    EXPECT_TRUE(uploader->uploading());
    runUploadToEnd(uploader);
    ASSERT_EQ(outcome.successes, 1);
    EXPECT_EQ(files.uploadCount(), 2) << "no image went up again";
    const auto bodies = routes.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[1]["images"],
              (Json{first->filePickerURL()->absoluteString(), second->filePickerURL()->absoluteString()}));
    EXPECT_EQ(bodies[1]["images"], bodies[0]["images"]);
    EXPECT_EQ(bodies[1]["fp_auth"], (Json{first->authentication(), second->authentication()}));
    ASSERT_TRUE(uploader->finishedModel());
    EXPECT_EQ(uploader->finishedModel()->identifier, "posted-1");
    EXPECT_EQ(uploader->finishedModel()->gameId(), "prxe");
    EXPECT_EQ(uploader->finishedModel()->images.size(), 2u);
}

TEST_F(ZUNGameForumPostModelUploaderTest, RequestBodiesTable) {
    struct Case {
        const char* label;
        std::optional<Images> images;
        std::string title;
        std::int64_t reward;
        Json expected;
    };
    // The endpoint leaves out an empty image list (and its authentications).
    const Case cases[] = {
        {"no images, no reward",
         Images(),
         "求助",
         0,
         {{"title", "求助"}, {"content", "怎么过关"}, {"reward_flower_count", 0}}},
        {"no image list",
         std::nullopt,
         "求助",
         5,
         {{"title", "求助"}, {"content", "怎么过关"}, {"reward_flower_count", 5}}},
        {"an empty title is not sent", Images(), "", 10, {{"content", "怎么过关"}, {"reward_flower_count", 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto uploader = newPost(c.images, c.title, c.reward);
        uploader->upload();
        runUploadToEnd(uploader);
        ASSERT_TRUE(uploader->finishedModel());
        EXPECT_EQ(routes.bodies().back(), c.expected);
        EXPECT_EQ(uploader->finishedModel()->isRewarding(), c.reward > 0);
    }
    EXPECT_EQ(routes.refused(), 0);
}

TEST_F(ZUNGameForumPostModelUploaderTest, AKnownRefusalShowsTheServersMessageOnlyWhenAsked) {
    const auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    struct Case {
        const char* label;
        bool report;
        FakeApplicationServer::Failure transport;
        bool shown;
    };
    const Case cases[] = {
        {"refusal, reported", true, FakeApplicationServer::Failure::None, true},
        {"refusal, not asked", false, FakeApplicationServer::Failure::None, false},
        {"a 500 stays silent", true, FakeApplicationServer::Failure::ServerErrorHTML, false},
    };
    routes.refuseWith("您提问太快了");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZUNProgressHUD::dismiss();
        runUntilIdle();
        server.setFailure("POST", routes.path(), c.transport);
        auto uploader = newPost();
        uploader->shouldReportKnownFailure = c.report;
        UploadOutcome outcome;
        watchUpload(uploader, outcome);
        uploader->upload();
        runUploadToEnd(uploader);
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(ZUNProgressHUD::currentKind() == ZUNProgressHUDKind::Error &&
                      ZUNProgressHUD::currentStatus() == std::optional<std::string>("您提问太快了"),
                  c.shown);
    }
}

TEST_F(ZUNGameForumPostModelUploaderTest, AStoredPostKeepsItsRowUntilPublishedThenLeavesNoFile) {
    auto image = picture(30);
    auto uploader = newPost(Images{image});
    uploader->saveToDatabaseWhenFailure = true;
    // The image cannot go up: the post is stored with its local file.
    files.setFailure(FakeFileUploadService::Failure::ServerError);
    uploader->upload();
    runUploadToEnd(uploader);
    ASSERT_TRUE(eventually([&] { return uploader->identifier() >= 0; })) << "a failed new post gets a row";
    const auto rowId = uploader->identifier();
    const auto file = localPath(image);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(fs::exists(file));

    // Failing again updates the same row.
    uploader->upload();
    runUploadToEnd(uploader);
    ASSERT_TRUE(eventually([&] { return load().size() == 1; }));
    EXPECT_EQ(uploader->identifier(), rowId);
    EXPECT_EQ(load()[0]->identifier(), rowId);

    // Published: the row and the local file go.
    files.setFailure(FakeFileUploadService::Failure::None);
    uploader->upload();
    runUploadToEnd(uploader);
    ASSERT_TRUE(uploader->finishedModel());
    EXPECT_TRUE(eventually([&] { return load().empty(); }));
    EXPECT_TRUE(eventually([&] { return !fs::exists(file); }));
}

bool forumStoreFailureLogged() {
    for (const auto& line : ZUNAppEventLog::shared().linesOfPhase("store")) {
        if (line.step == "forum post uploads" && line.status == ZUNAppEventLog::Status::Failed) return true;
    }
    return false;
}

// A published post leaves no row behind, and its removal is logged as a
// failure only when a stored row stays: a post published at its first attempt
// was never stored.
TEST_F(ZUNGameForumPostModelUploaderTest, APublishedPostLeavesNoRowAndLogsNoStoreFailure) {
    for (const bool storedFirst : {false, true}) {
        SCOPED_TRACE(storedFirst ? "stored after a failed attempt, then published" : "published at once");
        ZUNAppEventLog::shared().clear();
        auto uploader = newPost(Images{picture(20)});
        uploader->saveToDatabaseWhenFailure = true;
        if (storedFirst) {
            files.setFailure(FakeFileUploadService::Failure::ServerError);
            uploader->upload();
            runUploadToEnd(uploader);
            ASSERT_TRUE(eventually([&] { return uploader->identifier() >= 0; }));
            files.setFailure(FakeFileUploadService::Failure::None);
        }
        uploader->upload();
        runUploadToEnd(uploader);
        ASSERT_TRUE(uploader->finishedModel());
        drainStoreQueue();
        EXPECT_TRUE(load().empty());
        EXPECT_FALSE(forumStoreFailureLogged()) << ZUNAppEventLog::shared().text();
    }
}

// A failed post the store refuses (no game) is said in the log, not lost in
// silence.
TEST_F(ZUNGameForumPostModelUploaderTest, AFailedPostTheStoreRefusesIsLogged) {
    auto uploader = newPost(Images{picture(30)}, "求助", 0, "u1", "");
    uploader->saveToDatabaseWhenFailure = true;
    files.setFailure(FakeFileUploadService::Failure::ServerError);
    uploader->upload();
    runUploadToEnd(uploader);
    EXPECT_TRUE(eventually(forumStoreFailureLogged));
    EXPECT_LT(uploader->identifier(), 0);
    EXPECT_TRUE(load().empty());
}

TEST_F(ZUNGameForumPostModelUploaderTest, CancelDeletesTheRowAndItsFilesAndKeepsTheIdentifier) {
    auto image = picture(40);
    auto uploader = newPost(Images{image});
    uploader->saveToDatabaseWhenFailure = true;
    files.setFailure(FakeFileUploadService::Failure::ServerError);
    uploader->upload();
    runUploadToEnd(uploader);
    ASSERT_TRUE(eventually([&] { return uploader->identifier() >= 0; }));
    const auto rowId = uploader->identifier();
    const auto file = localPath(image);
    ASSERT_TRUE(fs::exists(file));

    uploader->cancel();
    EXPECT_TRUE(eventually([&] { return load().empty() && !fs::exists(file); }));
    EXPECT_EQ(uploader->identifier(), rowId);
    // A failure after the cancel stores nothing again.
    uploader->upload();
    runUploadToEnd(uploader);
    drainStoreQueue();  // what the failure stored would be in by now
    EXPECT_TRUE(load().empty());
}

TEST_F(ZUNGameForumPostModelUploaderTest, NegativeIdentifiersBecomeMinusOneAndNoAuthorWithoutLogin) {
    auto uploader = newPost();
    EXPECT_FALSE(uploader->user()) << "no one is logged in";
    EXPECT_EQ(
        ZUNGameForumPostModelUploader::uploaderWithGameId("prxe", "t", "c", "u1", std::nullopt, 0, -7)->identifier(),
        -1);
    EXPECT_EQ(
        ZUNGameForumPostModelUploader::uploaderWithGameId("prxe", "t", "c", "u1", std::nullopt, 0, 12)->identifier(),
        12);
}

}  // namespace
