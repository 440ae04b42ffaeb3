#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ExpertHelpTestSupport.h"
#include "FakeApplicationServer.h"
#include "FakeExpertHelpRoutes.h"
#include "FakeFileUploadService.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/NSThread.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

using Uploader = std::shared_ptr<ZUNExpertHelpQuestionUploader>;

// What a run reported, and on which thread.
struct ExpertRunOutcome {
    int successes = 0;
    int failures = 0;
    bool offMainThread = false;
    bool failureHadResponse = false;
    std::optional<std::string> postedId;
};

class ExpertQuestionUploaderTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        expertUseFileService(server, files, sandboxRoot() / "AppBundle");
    }
    void TearDown() override {
        EXPECT_TRUE(expertWaitForStoreQueue());
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        ApplicationServerTest::TearDown();
    }

    Uploader question(const std::string& helpId, int pictures, const std::string& content = "怎么上分？") {
        std::vector<std::shared_ptr<ZUNImageUploader>> images;
        for (int i = 0; i < pictures; ++i)
            images.push_back(ZUNImageUploader::initWithImage(expertTestPhoto(40 + i, 30)));
        return ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(helpId, content, "u-asker", images, -1);
    }
    // Installs callbacks that fill outcome.
    static void observe(const Uploader& uploader, ExpertRunOutcome& outcome) {
        uploader->success = [&outcome](const auto& response) {
            ++outcome.successes;
            if (!NSThread::isMainThread()) outcome.offMainThread = true;
            if (response) outcome.postedId = response->responseObject().value("_id", std::string());
        };
        uploader->failure = [&outcome](const auto& response) {
            ++outcome.failures;
            if (!NSThread::isMainThread()) outcome.offMainThread = true;
            outcome.failureHadResponse = response != nullptr;
        };
    }
    // The "url" of the first picture of a stored picture list.
    static std::string firstPictureURL(const std::string& stored) {
        const Json list = Json::parse(stored, nullptr, false);
        if (!list.is_array() || list.empty() || !list[0].is_object()) return {};
        return list[0].value("url", std::string());
    }
    // Until the run has reported and nothing it started is still under way.
    static void finish(const Uploader& uploader, const ExpertRunOutcome& outcome) {
        ASSERT_TRUE(settle([&] { return outcome.successes + outcome.failures > 0 && !uploader->uploading(); }, 60));
        ASSERT_TRUE(expertWaitForStoreQueue());
    }

    FakeFileUploadService files;
};

// The runs that race a worker, the store queue and the main thread over one uploader.
using ExpertQuestionUploaderThreads = ExpertQuestionUploaderTest;

TEST_F(ExpertQuestionUploaderTest, ARunMakesAtMostItsTriesAndReportsOnceOnTheMainThread) {
    struct Case {
        const char* name;
        std::uint64_t maximumRetryCount;
        int pictures;
        int pictureFailures;  // uploads refused from the start of the run; -1: all of them
        bool serverRefuses;
        std::size_t posts;
        bool succeeds;
        bool failureHasResponse;
    };
    const Case cases[] = {
        {"one try, server refuses", 1, 0, 0, true, 1, false, true},
        {"three tries, server refuses", 3, 1, 0, true, 3, false, true},
        {"five tries, server refuses", 5, 0, 0, true, 5, false, true},
        {"a failed picture makes no post in its try", 3, 1, 1, false, 1, true, false},
        {"pictures never upload: no post at all", 3, 2, -1, false, 0, false, false},
        {"pictures and text posted at the first try", 3, 2, 0, false, 1, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeExpertHelpRoutes routes(server, "help " + std::to_string(++index) + "/x", files.baseURL());
        server.setFailure(
            "POST", routes.questionsPath(),
            c.serverRefuses ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        files.setFailure(
            c.pictureFailures == 0 ? FakeFileUploadService::Failure::None : FakeFileUploadService::Failure::ServerError,
            c.pictureFailures < 0 ? 0 : c.pictureFailures);
        auto uploader = question("help " + std::to_string(index) + "/x", c.pictures);
        uploader->maximumRetryCount = c.maximumRetryCount;
        ExpertRunOutcome outcome;
        observe(uploader, outcome);
        EXPECT_TRUE(uploader->firstTry());
        uploader->upload();
        EXPECT_TRUE(uploader->uploading());
        finish(uploader, outcome);

        EXPECT_EQ(routes.postCount(), c.posts);
        EXPECT_EQ(outcome.successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(outcome.failures, c.succeeds ? 0 : 1);
        EXPECT_FALSE(outcome.offMainThread);
        EXPECT_EQ(outcome.failureHadResponse, c.failureHasResponse);
        EXPECT_EQ(uploader->firstTry(), c.succeeds);
        EXPECT_FALSE(uploader->uploading());
        if (c.succeeds) {
            ASSERT_EQ(routes.questions().size(), 1u);
            EXPECT_EQ(outcome.postedId, routes.questions().back()["_id"].get<std::string>());
            EXPECT_EQ(routes.questions().back()["images"].size(), static_cast<std::size_t>(c.pictures));
        }
        // Nothing was asked to be stored.
        EXPECT_TRUE(expertStoredRows().empty());
        files.setFailure(FakeFileUploadService::Failure::None);
    }
}

TEST_F(ExpertQuestionUploaderTest, AQuestionWithoutPicturesIsPostedWithoutImagesAndNegativeIdentifiersBecomeMinusOne) {
    FakeExpertHelpRoutes routes(server, "h1", files.baseURL());
    auto uploader = question("h1", 0);
    ExpertRunOutcome outcome;
    observe(uploader, outcome);
    uploader->upload();
    finish(uploader, outcome);
    ASSERT_EQ(outcome.successes, 1);
    const auto posts = server.requests();
    const auto post = std::find_if(posts.begin(), posts.end(), [&](const auto& r) { return r.method == "POST"; });
    ASSERT_NE(post, posts.end());
    EXPECT_EQ(post->body, (Json{{"content", "怎么上分？"}}));

    EXPECT_EQ(ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h", "c", "u", {}, -5)->identifier(), -1);
    EXPECT_EQ(ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId("h", "c", "u", {}, 7)->identifier(), 7);
    const auto fresh = ZUNExpertHelpQuestionUploader::init();
    EXPECT_EQ(fresh->maximumRetryCount, 3u);
    EXPECT_FALSE(fresh->saveToDatabaseWhenFailure);
    EXPECT_TRUE(fresh->firstTry());
    EXPECT_FALSE(fresh->uploading());
}

// A stored question as the list rebuilds it after a restart: its first
// object is gone, the store makes a new one from the row.
TEST_F(ExpertQuestionUploaderTest, AStoredQuestionThatFailsAgainUpdatesItsRowAndOneThatSucceedsRemovesRowAndPictures) {
    struct Case {
        const char* name;
        bool serverRefusesAgain;
    };
    const Case cases[] = {{"fails again: its row is updated", true},
                          {"succeeds: its row and picture files are removed", false}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string helpId = "h" + std::to_string(++index);
        FakeExpertHelpRoutes routes(server, helpId, files.baseURL());
        {
            // First run: the picture never uploads; the question is stored
            // with its picture's local copy.
            files.setFailure(FakeFileUploadService::Failure::ServerError);
            auto first = question(helpId, 1);
            first->maximumRetryCount = 1;
            first->saveToDatabaseWhenFailure = true;
            ExpertRunOutcome outcome;
            observe(first, outcome);
            first->upload();
            finish(first, outcome);
            ASSERT_EQ(outcome.failures, 1);
            files.setFailure(FakeFileUploadService::Failure::None);
        }
        const auto before = expertStoredRows();
        ASSERT_EQ(before.size(), 1u);
        EXPECT_EQ(before[0].helpId, helpId);
        EXPECT_EQ(before[0].draft, 0);
        ASSERT_TRUE(before[0].images);
        EXPECT_EQ(firstPictureURL(*before[0].images).rfind("file://", 0), 0u) << *before[0].images;
        EXPECT_EQ(expertLocalPictureCount(), 1u);

        const auto rebuilt = ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId("u-asker", helpId);
        ASSERT_TRUE(rebuilt);
        ASSERT_EQ(rebuilt->size(), 1u);
        auto stored = rebuilt->front();
        EXPECT_EQ(stored->identifier(), before[0].rowId);
        EXPECT_TRUE(stored->firstTry());
        stored->saveToDatabaseWhenFailure = true;
        server.setFailure("POST", routes.questionsPath(),
                          c.serverRefusesAgain ? FakeApplicationServer::Failure::NonJSONSuccess
                                               : FakeApplicationServer::Failure::None);
        ExpertRunOutcome outcome;
        observe(stored, outcome);
        stored->upload();
        finish(stored, outcome);

        const auto after = expertStoredRows();
        if (c.serverRefusesAgain) {
            EXPECT_EQ(outcome.failures, 1);
            ASSERT_EQ(after.size(), 1u);
            EXPECT_EQ(after[0].rowId, before[0].rowId);
            ASSERT_TRUE(after[0].images);
            // The picture is on the file service now; the row says so.
            EXPECT_EQ(firstPictureURL(*after[0].images).rfind(files.baseURL() + "/", 0), 0u) << *after[0].images;
        } else {
            EXPECT_EQ(outcome.successes, 1);
            EXPECT_TRUE(after.empty());
            EXPECT_EQ(expertLocalPictureCount(), 0u);
        }
        // Clean slate for the next case.
        stored->cancel();
        ASSERT_TRUE(expertWaitForStoreQueue());
        ASSERT_TRUE(expertStoredRows().empty());
    }
}

TEST_F(ExpertQuestionUploaderThreads, ASecondUploadWhileRunningStartsNothingAndAReloadedListGetsTheRunningQuestion) {
    FakeExpertHelpRoutes routes(server, "h1", files.baseURL());
    {
        // Stored after a failed run.
        server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
        auto first = question("h1", 0);
        first->maximumRetryCount = 1;
        first->saveToDatabaseWhenFailure = true;
        ExpertRunOutcome outcome;
        observe(first, outcome);
        first->upload();
        finish(first, outcome);
        server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::None);
    }
    ASSERT_EQ(routes.postCount(), 1u);
    ASSERT_EQ(expertStoredRows().size(), 1u);

    // The list loads its first page: the stored question is sent again.
    server.holdRoute("POST", routes.questionsPath());  // the resend stays in flight until released
    auto loaded = ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId("u-asker", "h1");
    ASSERT_TRUE(loaded && loaded->size() == 1u);
    std::weak_ptr<ZUNExpertHelpQuestionUploader> running = loaded->front();
    ExpertRunOutcome outcome;
    observe(loaded->front(), outcome);
    loaded->front()->upload();
    loaded->front()->upload();
    ASSERT_TRUE(runUntil([&] { return routes.postCount() == 2; }, 30));
    // A refresh drops the old rows and reads the store again while the post
    // is in flight: the running question comes back, and upload starts nothing.
    loaded.reset();
    const auto reloaded = ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId("u-asker", "h1");
    ASSERT_TRUE(reloaded && reloaded->size() == 1u);
    EXPECT_EQ(reloaded->front(), running.lock());
    EXPECT_TRUE(reloaded->front()->uploading());
    reloaded->front()->upload();
    server.releaseRoute("POST", routes.questionsPath());
    finish(reloaded->front(), outcome);

    EXPECT_EQ(routes.postCount(), 2u);  // the stored run's one, the resend's one
    EXPECT_EQ(routes.questions().size(), 1u);
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(expertStoredRows().empty());
}

TEST_F(ExpertQuestionUploaderThreads, ACancelledQuestionPostsNothingMoreReportsNothingAndStoresNothing) {
    enum class When { PicturesUploading, PostInFlight, AfterItWasStored };
    struct Case {
        const char* name;
        When when;
        std::size_t posts;  // made before the cancel
    };
    const Case cases[] = {
        {"while its pictures upload", When::PicturesUploading, 0},
        {"while its post is in flight", When::PostInFlight, 1},
        {"after it failed and was stored", When::AfterItWasStored, 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string helpId = "h" + std::to_string(++index);
        FakeExpertHelpRoutes routes(server, helpId, files.baseURL());
        // Every post fails: without the cancel each would be retried and stored.
        server.setFailure("POST", routes.questionsPath(), FakeApplicationServer::Failure::ServerErrorHTML);
        auto uploader = question(helpId, c.when == When::PicturesUploading ? 1 : 0);
        uploader->saveToDatabaseWhenFailure = true;
        ExpertRunOutcome outcome;
        observe(uploader, outcome);
        // The picture's upload or the post stays under way until released.
        if (c.when == When::PicturesUploading) files.holdAnswers();
        if (c.when == When::PostInFlight) server.holdRoute("POST", routes.questionsPath());
        if (c.when == When::AfterItWasStored) uploader->maximumRetryCount = 1;
        uploader->upload();
        if (c.when == When::PicturesUploading) {
            ASSERT_TRUE(runUntil([&] { return files.uploadRequestCount() > 0; }, 30));
        }
        if (c.when == When::PostInFlight) {
            ASSERT_TRUE(runUntil([&] { return routes.postCount() == 1; }, 30));
        }
        if (c.when == When::AfterItWasStored) {
            finish(uploader, outcome);
            ASSERT_EQ(expertStoredRows().size(), 1u);
            outcome = {};
        }
        uploader->cancel();
        EXPECT_FALSE(uploader->uploading());
        uploader->upload();  // a cancelled question is not sent again
        files.releaseAnswers();
        server.releaseRoute("POST", routes.questionsPath());
        ASSERT_TRUE(settle([] { return true; }, 30));
        ASSERT_TRUE(expertWaitForStoreQueue());

        EXPECT_EQ(routes.postCount(), c.posts);
        EXPECT_EQ(outcome.successes + outcome.failures, 0);
        EXPECT_TRUE(expertStoredRows().empty());
        EXPECT_EQ(expertLocalPictureCount(), 0u);
    }
}

}  // namespace
