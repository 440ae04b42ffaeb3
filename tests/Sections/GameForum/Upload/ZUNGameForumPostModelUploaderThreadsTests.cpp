#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ForumUploadTestSupport.h"
#include "Platform/Foundation/NSThread.h"

namespace {

class ZUNGameForumPostModelUploaderThreads : public ForumUploadTest {};

// Many posts at once, each with images and retries, some of them stored when
// they fail: every run ends with exactly one outcome on the main thread, and
// the run state is only ever touched there (ThreadSanitizer checks the rest).
TEST_F(ZUNGameForumPostModelUploaderThreads, ConcurrentRunsWithRetriesEachEndOnce) {
    // The first uploads fail, so some attempts retry while others go on.
    files.setFailure(FakeFileUploadService::Failure::ServerError, 3);
    constexpr int kPosts = 8;
    std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>> posts;
    std::vector<int> outcomes(kPosts, 0);
    bool offMainThread = false;
    for (int i = 0; i < kPosts; ++i) {
        auto post =
            newPost(Images{picture(static_cast<std::uint8_t>(10 + i)), picture(static_cast<std::uint8_t>(100 + i))},
                    "帖" + std::to_string(i));
        post->maximumRetryCount = 2;
        post->saveToDatabaseWhenFailure = i % 2 == 0;
        post->success = [&, i](const auto&) {
            ++outcomes[i];
            if (!NSThread::isMainThread()) offMainThread = true;
        };
        post->failure = [&, i](const auto&) {
            ++outcomes[i];
            if (!NSThread::isMainThread()) offMainThread = true;
        };
        posts.push_back(post);
    }
    for (const auto& post : posts) {
        post->upload();
        post->upload();
    }
    for (const auto& post : posts) runUploadToEnd(post);
    EXPECT_FALSE(offMainThread);
    int published = 0;
    for (int i = 0; i < kPosts; ++i) {
        EXPECT_EQ(outcomes[i], 1) << "post " << i;
        if (posts[i]->finishedModel()) ++published;
    }
    EXPECT_EQ(static_cast<int>(routes.postCount()), published);
    EXPECT_EQ(routes.refused(), 0);
    // The failed ones that asked to be stored are stored, once each.
    std::size_t expectedStored = 0;
    for (int i = 0; i < kPosts; i += 2) {
        if (!posts[i]->finishedModel()) ++expectedStored;
    }
    EXPECT_TRUE(eventually([&] { return load().size() == expectedStored; }));

    // The failed ones are retried together; all go out now.
    for (const auto& post : posts) {
        if (!post->finishedModel()) post->upload();
    }
    for (const auto& post : posts) runUploadToEnd(post);
    for (const auto& post : posts) EXPECT_TRUE(post->finishedModel());
    EXPECT_TRUE(eventually([&] { return load().empty(); }));
}

}  // namespace
