#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/GameForum/Model/ZUNGameForumPostModel.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

dispatch_queue_t forumPostGlobalQueue() {
    return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
}

}  // namespace

std::shared_ptr<ZUNGameForumPostModelUploader> ZUNGameForumPostModelUploader::uploaderWithGameId(
    std::optional<std::string> gameId, std::optional<std::string> title, std::optional<std::string> content,
    std::optional<std::string> userId, std::optional<std::vector<std::shared_ptr<ZUNImageUploader>>> imageUploaders,
    std::int64_t rewardFlowerCount, std::int64_t identifier) {
    auto uploader = std::make_shared<ZUNGameForumPostModelUploader>();
    uploader->gameId_ = std::move(gameId);
    uploader->title_ = std::move(title);
    uploader->content_ = std::move(content);
    uploader->userId = std::move(userId);
    uploader->imageUploaders_ = std::move(imageUploaders);
    uploader->rewardFlowerCount_ = rewardFlowerCount;
    uploader->setIdentifier(identifier);
    // Its image files stay on the device while it is pending.
    ZUNGameForumPostDatabase::registerPendingUploader(uploader);
    return uploader;
}

ZUNGameForumPostModelUploader::ZUNGameForumPostModelUploader() = default;

ZUNGameForumPostModelUploader::~ZUNGameForumPostModelUploader() = default;

std::vector<std::shared_ptr<ZUNImageUploader>> ZUNGameForumPostModelUploader::imageUploaders() const {
    return imageUploaders_.value_or(std::vector<std::shared_ptr<ZUNImageUploader>>());
}

std::shared_ptr<ZUNUserInfoModel> ZUNGameForumPostModelUploader::user() const {
    auto current = ZUNUserInfoManager::manager()->userInfo();
    if (!current || !userId || current->userId != userId) return nullptr;
    return current;
}

void ZUNGameForumPostModelUploader::upload() {
    ZUN_ASSERT_MAIN_THREAD();
    if (uploading_) return;
    uploading_ = true;
    currentRetryingCount_ = 0;
    uploadInternal();
}

// One attempt: the images on a global queue (blocking there), then back to
// the main thread, which sends the post or counts the failed attempt.
void ZUNGameForumPostModelUploader::uploadInternal() {
    auto self = this->self<ZUNGameForumPostModelUploader>();
    dispatch_async(forumPostGlobalQueue(), [self] {
        const auto images = self->imageUploaders();
        for (const auto& image : images) image->setImageUploaderTaskName(kImageUploaderTaskName);
        const bool uploaded = ZUNImageUploader::fetchFilePickerURLs(images);
        dispatch_async(dispatch_get_main_queue(), [self, uploaded] {
            if (uploaded) {
                self->send();
            } else {
                self->attemptDidFail(nullptr);
            }
        });
    });
}

void ZUNGameForumPostModelUploader::send() {
    auto self = this->self<ZUNGameForumPostModelUploader>();
    Json images;
    Json authentications;
    if (imageUploaders_) {
        images = Json::array();
        authentications = Json::array();
        for (const auto& image : *imageUploaders_) {
            const auto remote = image->filePickerURL();
            images.push_back(remote ? Json(remote->absoluteString()) : Json(nullptr));
            authentications.push_back(image->authentication());
        }
    }
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = loadingStartBlock;
    manager->loadingEnd = loadingEndBlock;
    manager->gameForumPostWithGameId(
        gameId_.value_or(""), title_, content_, images, authentications, rewardFlowerCount_,
        [self](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            self->attemptDidSucceed(response);
        },
        [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
            self->attemptDidFail(response);
        });
}

void ZUNGameForumPostModelUploader::attemptDidSucceed(
    const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    ZUN_ASSERT_MAIN_THREAD();
    uploading_ = false;
    finishedModel_ = response ? ZUNGameForumPostModel::modelFromJSON(response->responseObject()) : nullptr;
    if (success) success(response);
    // Published: its files and row go, and it no longer holds its files.
    auto self = this->self<ZUNGameForumPostModelUploader>();
    dispatch_async(storeQueue(), [self] {
        self->removeFromDatabase();
        ZUNGameForumPostDatabase::unregisterPendingUploader(self.get());
    });
}

void ZUNGameForumPostModelUploader::attemptDidFail(
    const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
    ZUN_ASSERT_MAIN_THREAD();
    ++currentRetryingCount_;
    if (currentRetryingCount_ < maximumRetryCount) {
        uploadInternal();
        return;
    }
    uploading_ = false;
    firstTry_ = false;
    if (shouldReportKnownFailure) reportKnownFailure(response);
    if (failure) failure(response);
    if (!saveToDatabaseWhenFailure || cancelled_) return;
    // Saving writes image copies, which waits on the main thread: the store is
    // written off the main thread.
    auto self = this->self<ZUNGameForumPostModelUploader>();
    dispatch_async(storeQueue(), [self] {
        ZUNAppEventLog::storeWrite(ZUNGameForumPostDatabase::database()->saveUploader(self), "forum post uploads",
                                   "failed post not kept for a retry");
    });
}

void ZUNGameForumPostModelUploader::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    // A run going on still ends, but a failure no longer stores the post.
    cancelled_ = true;
    auto self = this->self<ZUNGameForumPostModelUploader>();
    dispatch_async(storeQueue(), [self] {
        ZUNGameForumPostDatabase::unregisterPendingUploader(self.get());
        self->removeFromDatabase();
    });
}

dispatch_queue_t ZUNGameForumPostModelUploader::storeQueue() {
    // Never destroyed: store work may still run while the process exits.
    static const auto* queue =
        new dispatch_queue_t(dispatch_queue_create("ZUNGameForumPostStore", DISPATCH_QUEUE_SERIAL));
    return *queue;
}

bool ZUNGameForumPostModelUploader::removeFromDatabase() {
    // A post published at its first attempt was never stored: it has no row,
    // only its image files go, and the store answers that it deleted no row.
    const bool stored = identifier() >= 0;
    const bool removed = ZUNGameForumPostDatabase::database()->removeUploader(self<ZUNGameForumPostModelUploader>());
    if (!stored) return removed;
    return ZUNAppEventLog::storeWrite(removed, "forum post uploads", "stored post not removed");
}

void ZUNGameForumPostModelUploader::reportKnownFailure(
    const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
    if (ZUNCommentModelUploader::isKnownFailure(response)) ZUNProgressHUD::showErrorWithStatus(response->message());
}
