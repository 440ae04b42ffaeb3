#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSObject.h"
#include "Sections/GameForum/Model/ZUNGameForumPost.h"

class ZUNGameForumPostModel;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNImageUploader;

// One new forum post on its way to the application server: it uploads the
// post's images to the file service, then sends the post ("POST
// /forums/games/<game id>/threads/"). While pending it stands in for the post
// in the newest-post list (ZUNGameForumPost), and a run that failed can keep
// it in the local store (saveToDatabaseWhenFailure) to be sent again later.
//
// A run: upload() → up to maximumRetryCount attempts (default 1). An attempt
// uploads, on a global queue (blocking there), the images that have no remote
// URL yet (images uploaded by an earlier attempt or run are never uploaded
// again), then sends the post from the main thread. After success
// finishedModel is the published post, `success` runs and the store row and
// the image files go (off the main thread). After the last failed attempt
// firstTry turns false, the server's refusal is shown when
// shouldReportKnownFailure, `failure` runs once, and with
// saveToDatabaseWhenFailure the post is stored (off the main thread).
//
// Threads: upload(), cancel() and the run state (uploading, firstTry,
// currentRetryingCount, finishedModel), the settings and the blocks belong to
// the main thread; every change of the run state happens there. A global queue
// only uploads images, and the store is written and cleared on storeQueue(),
// one serial queue for all uploaders, so a post's save and its later removal
// run in the order they were asked. The post's fields (gameId …
// rewardFlowerCount) are set before the first run and then left alone while
// runs and the store read them. identifier (the store's row id) may be read
// and written anywhere.
class ZUNGameForumPostModelUploader : public NSObject, public ZUNGameForumPost {
public:
    using SuccessBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    // The failure response, or null when an image failed.
    using FailureBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    using LoadingBlock = std::function<void()>;

    // The upload task name given to every image.
    static constexpr const char* kImageUploaderTaskName = "game-forum-thread";

    // A new uploader with these values; a negative identifier is stored as -1
    // (the composer passes -1, the store a row id).
    static std::shared_ptr<ZUNGameForumPostModelUploader> uploaderWithGameId(
        std::optional<std::string> gameId, std::optional<std::string> title, std::optional<std::string> content,
        std::optional<std::string> userId, std::optional<std::vector<std::shared_ptr<ZUNImageUploader>>> imageUploaders,
        std::int64_t rewardFlowerCount, std::int64_t identifier);

    ZUNGameForumPostModelUploader();
    ~ZUNGameForumPostModelUploader() override;

    // The post.
    std::optional<std::string> userId;

    // ZUNGameForumPost.
    const std::optional<std::string>& title() const override { return title_; }
    std::optional<std::string> content() const override { return content_; }
    std::optional<std::string> gameId() const override { return gameId_; }
    // The images (empty when the post has no image list).
    std::vector<std::shared_ptr<ZUNImageUploader>> imageUploaders() const override;
    std::int64_t rewardFlowerCount() const override { return rewardFlowerCount_; }
    // The current user's profile when its user id is userId; else none.
    std::shared_ptr<ZUNUserInfoModel> user() const override;

    void setTitle(std::optional<std::string> title) { title_ = std::move(title); }
    void setContent(std::optional<std::string> content) { content_ = std::move(content); }
    void setGameId(std::optional<std::string> gameId) { gameId_ = std::move(gameId); }
    // None: the post sends neither "images" nor "fp_auth"; a list (also an
    // empty one) sends both.
    void setImageUploaders(std::optional<std::vector<std::shared_ptr<ZUNImageUploader>>> uploaders) {
        imageUploaders_ = std::move(uploaders);
    }
    bool hasImageList() const { return imageUploaders_.has_value(); }
    void setRewardFlowerCount(std::int64_t count) { rewardFlowerCount_ = count; }

    // The row id in the local store; -1 without a row.
    std::int64_t identifier() const { return identifier_.load(); }
    void setIdentifier(std::int64_t rowId) { identifier_.store(rowId < 0 ? -1 : rowId); }

    // Callbacks (main thread).
    SuccessBlock success;
    FailureBlock failure;
    LoadingBlock loadingStartBlock;
    LoadingBlock loadingEndBlock;

    // Settings (main thread).
    bool saveToDatabaseWhenFailure = false;
    bool shouldReportKnownFailure = false;
    std::uint64_t maximumRetryCount = 1;

    // Run state (main thread).
    bool firstTry() const { return firstTry_; }
    bool uploading() const { return uploading_; }
    std::uint64_t currentRetryingCount() const { return currentRetryingCount_; }
    const std::shared_ptr<ZUNGameForumPostModel>& finishedModel() const { return finishedModel_; }

    // Starts a run; nothing while one is going on. Main thread only.
    void upload();
    // Removes the post from the local store (row and image files) on a global
    // queue; a run going on is not stopped. Main thread only.
    void cancel();
    // removeUploader of the shared store with this post (blocking; not on the
    // main thread). A post that was never stored has no row to delete: that
    // answers false and logs nothing; a stored post whose row stays is logged.
    bool removeFromDatabase();
    // The serial queue of the uploaders' store writes and removals (never the
    // main one: saving image copies waits on the main thread).
    static dispatch_queue_t storeQueue();
    // For a refusal inside HTTP 200, shows the server's message as the HUD's
    // error message; nothing for any other failure or none.
    static void reportKnownFailure(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response);

private:
    void uploadInternal();
    void send();
    void attemptDidSucceed(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response);
    void attemptDidFail(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response);

    std::optional<std::string> gameId_;
    std::optional<std::string> title_;
    std::optional<std::string> content_;
    std::optional<std::vector<std::shared_ptr<ZUNImageUploader>>> imageUploaders_;
    std::int64_t rewardFlowerCount_ = 0;
    std::atomic<std::int64_t> identifier_{-1};

    bool firstTry_ = true;
    bool uploading_ = false;
    bool cancelled_ = false;
    std::uint64_t currentRetryingCount_ = 0;
    std::shared_ptr<ZUNGameForumPostModel> finishedModel_;
};
