#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CommentUploadTestSupport.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using ZUNCommentModelUploaderTest = CommentUploadTest;

TEST_F(ZUNCommentModelUploaderTest, RunsTable) {
    struct Case {
        const char* label;
        std::size_t maximumRetryCount;
        bool postFails;
        bool pictureFails;
        std::size_t posts;
        int successes;
        int failures;
    };
    const Case cases[] = {
        {"one attempt that fails: one post, one failure", 1, true, false, 1, 0, 1},
        {"three attempts that fail: three posts, one failure", 3, true, false, 3, 0, 1},
        {"success at once", 3, false, false, 1, 1, 0},
        {"a failed picture: no post in any try", 2, false, true, 0, 0, 1},
    };
    int target = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeCommentRoutes routes(server, "article", "a" + std::to_string(++target));
        if (c.postFails) server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::ServerErrorHTML);
        files.setFailure(c.pictureFails ? FakeFileUploadService::Failure::ServerError
                                        : FakeFileUploadService::Failure::None);
        auto uploader = comment("第一", {picture()});
        uploader->targetId = "a" + std::to_string(target);
        uploader->maximumRetryCount = c.maximumRetryCount;
        UploadOutcome outcome;
        watchUpload(uploader, outcome);
        uploader->upload();
        EXPECT_TRUE(uploader->uploading());
        runUploadToEnd(uploader);
        EXPECT_EQ(routes.postCount(), c.posts);
        EXPECT_EQ(routes.refused(), 0);
        EXPECT_EQ(outcome.successes, c.successes);
        EXPECT_EQ(outcome.failures, c.failures);
        EXPECT_FALSE(outcome.offMainThread);
        EXPECT_EQ(outcome.nullFailure, c.pictureFails);
        EXPECT_EQ(uploader->firstTry(), c.failures == 0);
        EXPECT_EQ(uploader->failureCount(), c.failures ? c.maximumRetryCount : 0u);
        EXPECT_EQ(uploader->finishedCommentModel() != nullptr, c.successes == 1);
    }
}

TEST_F(ZUNCommentModelUploaderTest, TheFinishedCommentCarriesThePostedPicturesAndTheBodyIsStrict) {
    FakeCommentRoutes routes(server, "article", "a1");
    auto parent = ZUNCommentModel::modelFromJSON({{"_id", "c0"}, {"content", "原文"}});
    auto uploader = comment("回复", {remotePicture("one"), remotePicture("two")});
    uploader->parent = parent;
    uploader->tag = "article-pk0";
    UploadOutcome outcome;
    watchUpload(uploader, outcome);
    uploader->upload();
    runUploadToEnd(uploader);
    ASSERT_EQ(outcome.successes, 1);
    ASSERT_EQ(routes.bodies().size(), 1u);
    EXPECT_EQ(routes.bodies()[0],
              (Json{{"content", "回复"},
                    {"parent_id", "c0"},
                    {"tag", "article-pk0"},
                    {"images", {"https://files.example.com/one.jpeg", "https://files.example.com/two.jpeg"}}}));
    ASSERT_TRUE(uploader->finishedCommentModel());
    EXPECT_EQ(uploader->finishedCommentModel()->images(),
              (std::vector<std::string>{"https://files.example.com/one.jpeg", "https://files.example.com/two.jpeg"}));
    uploader->upload();
    runUntilIdle();
    EXPECT_EQ(routes.postCount(), 1u) << "a sent comment is not sent again";

    // No pictures, no parent, no tag: only the two texts go.
    auto plain = comment("");
    plain->upload();
    runUploadToEnd(plain);
    EXPECT_EQ(routes.bodies().back(), (Json{{"content", ""}, {"parent_id", ""}}));
}

TEST_F(ZUNCommentModelUploaderTest, ASecondUploadWhileRunningStartsNothing) {
    FakeCommentRoutes routes(server, "article", "a1");
    server.holdRoute("POST", routes.path());
    auto uploader = comment("一次");
    UploadOutcome outcome;
    watchUpload(uploader, outcome);
    uploader->upload();
    uploader->upload();
    ASSERT_TRUE(runUntil([&] { return routes.postCount() == 1; }, 30));
    uploader->upload();  // the post is in flight
    server.releaseRoute("POST", routes.path());
    runUploadToEnd(uploader);
    EXPECT_EQ(routes.postCount(), 1u);
    EXPECT_EQ(outcome.successes, 1);
}

TEST_F(ZUNCommentModelUploaderTest, ACancelledUploaderPostsNothingAndReportsNothing) {
    FakeCommentRoutes routes(server, "article", "a1");
    struct Case {
        const char* label;
        bool cancelDuringPictures;
    };
    for (const Case c : {Case{"cancelled first", false}, Case{"cancelled while its picture goes up", true}}) {
        SCOPED_TRACE(c.label);
        files.holdAnswers();  // the picture's upload stays under way until released
        auto uploader = comment("不发", {picture()});
        uploader->saveToDatabaseWhenFailure = true;
        UploadOutcome outcome;
        watchUpload(uploader, outcome);
        if (c.cancelDuringPictures) {
            uploader->upload();
            ASSERT_TRUE(runUntil([&] { return files.uploadRequestCount() > 0; }, 30));
        }
        uploader->cancel();
        uploader->upload();
        files.releaseAnswers();
        ASSERT_TRUE(settle([] { return true; }));
        runUploadToEnd(uploader);
        EXPECT_EQ(routes.postCount(), 0u);
        EXPECT_EQ(outcome.successes + outcome.failures, 0);
        EXPECT_TRUE(uploader->cancelled());
        EXPECT_TRUE(ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId("u1", "a1", "article").empty());
    }
}

TEST_F(ZUNCommentModelUploaderTest, AStoredUploaderThatFailsAgainUpdatesItsRowAndOneThatSucceedsLeaves) {
    FakeCommentRoutes routes(server, "article", "a1");
    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::ServerErrorHTML);
    auto first = comment("先失败", {picture()});
    first->saveToDatabaseWhenFailure = true;
    first->upload();
    runUploadToEnd(first);
    ASSERT_GE(first->idendifier(), 0) << "a failed run stores the uploader";
    const auto rowId = first->idendifier();

    // Next launch: the stored one is sent again and fails again.
    ZUNCommentModelUploaderDatabase::Uploaders stored;
    offMain([&] { stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId("u1", "a1", "article"); });
    ASSERT_EQ(stored.size(), 1u);
    auto again = stored[0];
    EXPECT_TRUE(again->isEqualToCommentModelUploader(*first));
    EXPECT_TRUE(again->firstTry());
    again->saveToDatabaseWhenFailure = true;
    again->content = "改过的";
    again->upload();
    runUploadToEnd(again);
    EXPECT_FALSE(again->firstTry());
    offMain([&] { stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId("u1", "a1", "article"); });
    ASSERT_EQ(stored.size(), 1u) << "updated, not inserted again";
    EXPECT_EQ(stored[0]->idendifier(), rowId);
    EXPECT_EQ(stored[0]->content, "改过的");
    EXPECT_EQ(routes.postCount(), 2u);

    // Then it succeeds: its row and its picture copy go.
    server.setFailure("POST", routes.path(), FakeApplicationServer::Failure::None);
    auto last = stored[0];
    last->upload();
    runUploadToEnd(last);
    ASSERT_TRUE(last->finishedCommentModel());
    offMain([&] { stored = ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId("u1", "a1", "article"); });
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(localFileCount(), 0u);
}

TEST_F(ZUNCommentModelUploaderTest, AKnownRefusalShowsTheServersMessageOnlyWhenAsked) {
    const auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->makeKeyAndVisible();
    server.answer("POST", "/comments/article/a1", Json{{"status", "forbidden words"}, {"message", "含有敏感词"}});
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZUNProgressHUD::dismiss();
        runUntilIdle();
        server.setFailure("POST", "/comments/article/a1", c.transport);
        auto uploader = comment("x");
        uploader->shouldReportKnownFailure = c.report;
        UploadOutcome outcome;
        watchUpload(uploader, outcome);
        std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject> lastFailure;
        auto counted = uploader->failure;
        uploader->failure = [&](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            lastFailure = response;
            counted(response);
        };
        uploader->upload();
        runUploadToEnd(uploader);
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(ZUNCommentModelUploader::isKnownFailure(lastFailure),
                  c.transport == FakeApplicationServer::Failure::None);
        EXPECT_EQ(ZUNProgressHUD::currentKind() == ZUNProgressHUDKind::Error &&
                      ZUNProgressHUD::currentStatus() == std::optional<std::string>("含有敏感词"),
                  c.shown);
    }
}

TEST_F(ZUNCommentModelUploaderTest, DraftsAndEquality) {
    auto uploader = comment("草稿", {remotePicture("a")});
    uploader->tag = "article-pk1";
    uploader->parent = ZUNCommentModel::modelFromJSON({{"_id", "c9"}});
    const auto draft = uploader->asCommentDraft();
    EXPECT_EQ(draft->userId, "u1");
    EXPECT_EQ(draft->targetId, "a1");
    EXPECT_EQ(draft->type, "article");
    EXPECT_EQ(draft->content, "草稿");
    EXPECT_EQ(draft->parent, "c9");
    EXPECT_EQ(draft->images.size(), 1u);
    EXPECT_TRUE(draft->hasContent());

    auto a = comment("same"), b = comment("same");
    EXPECT_FALSE(a->isEqualToCommentModelUploader(*b)) << "without rows only equal to themselves";
    EXPECT_TRUE(a->isEqualToCommentModelUploader(*a));
    a->setIdendifier(4);
    b->setIdendifier(4);
    EXPECT_TRUE(a->isEqualToCommentModelUploader(*b));
}

}  // namespace
