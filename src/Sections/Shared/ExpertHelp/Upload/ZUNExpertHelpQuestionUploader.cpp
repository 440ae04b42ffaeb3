#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"

ZUNExpertHelpQuestionUploader::ZUNExpertHelpQuestionUploader(PassKey<ZUNExpertHelpQuestionUploader>, std::string helpId,
                                                             std::string content, std::string userId,
                                                             std::vector<std::shared_ptr<ZUNImageUploader>> images,
                                                             std::int64_t identifier)
    : helpId_(std::move(helpId)),
      content_(std::move(content)),
      userId_(std::move(userId)),
      images_(std::move(images)),
      identifier_(identifier < 0 ? -1 : identifier) {}

ZUNExpertHelpQuestionUploader::~ZUNExpertHelpQuestionUploader() = default;

std::shared_ptr<ZUNExpertHelpQuestionUploader> ZUNExpertHelpQuestionUploader::init() {
    return uploaderWithExpertHelpId({}, {}, {}, {}, -1);
}

std::shared_ptr<ZUNExpertHelpQuestionUploader> ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(
    std::string helpId, std::string content, std::string userId, std::vector<std::shared_ptr<ZUNImageUploader>> images,
    std::int64_t identifier) {
    return std::make_shared<ZUNExpertHelpQuestionUploader>(PassKey<ZUNExpertHelpQuestionUploader>(), std::move(helpId),
                                                           std::move(content), std::move(userId), std::move(images),
                                                           identifier);
}

const dispatch_queue_t& ZUNExpertHelpQuestionUploader::storeQueue() {
    static const dispatch_queue_t queue =
        dispatch_queue_create("ZUNExpertHelpQuestionUploader.store", DISPATCH_QUEUE_SERIAL);
    return queue;
}

std::uint64_t ZUNExpertHelpQuestionUploader::currentRetryingCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    return currentRetryingCount_;
}

bool ZUNExpertHelpQuestionUploader::firstTry() const {
    ZUN_ASSERT_MAIN_THREAD();
    return firstTry_;
}

bool ZUNExpertHelpQuestionUploader::uploading() const {
    ZUN_ASSERT_MAIN_THREAD();
    return uploading_;
}

bool ZUNExpertHelpQuestionUploader::cancelled() const {
    return cancelled_.load();
}

void ZUNExpertHelpQuestionUploader::upload() {
    ZUN_ASSERT_MAIN_THREAD();
    if (uploading_ || cancelled_) return;
    uploading_ = true;
    currentRetryingCount_ = 0;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self = this->self<ZUNExpertHelpQuestionUploader>()] { self->uploadInternal(); });
}

void ZUNExpertHelpQuestionUploader::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (cancelled_) return;
    cancelled_ = true;
    uploading_ = false;
    dispatch_async(storeQueue(), [self = this->self<ZUNExpertHelpQuestionUploader>()] { self->removeFromDatabase(); });
}

bool ZUNExpertHelpQuestionUploader::removeFromDatabase() {
    return ZUNAppEventLog::storeWrite(
        ZUNExpertHelpQuestionUploaderDatabase::removeUploaders({self<ZUNExpertHelpQuestionUploader>()}),
        "expert questions", "stored question not removed");
}

// One try, on a global queue: the pictures first (this thread waits for them),
// then the post from the main thread.
void ZUNExpertHelpQuestionUploader::uploadInternal() {
    for (const auto& image : images_) {
        if (image) image->setImageUploaderTaskName(kImageTaskName);
    }
    const bool uploaded = ZUNImageUploader::fetchFilePickerURLs(images_);
    std::vector<std::string> imageURLs;
    for (const auto& image : images_) {
        const auto url = image ? image->filePickerURL() : std::nullopt;
        if (url) imageURLs.push_back(url->absoluteString());
    }
    dispatch_async(dispatch_get_main_queue(), [self = self<ZUNExpertHelpQuestionUploader>(), uploaded,
                                               imageURLs = std::move(imageURLs)]() mutable {
        if (self->cancelled_) return;
        if (!uploaded) {
            self->handleFailure(nullptr);
        } else {
            self->postQuestion(std::move(imageURLs));
        }
    });
}

void ZUNExpertHelpQuestionUploader::postQuestion(std::vector<std::string> imageURLs) {
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = loadingStartBlock;
    manager->loadingEnd = loadingEndBlock;
    auto self = this->self<ZUNExpertHelpQuestionUploader>();
    manager->addExpertHelpQuestionWithHelpId(
        helpId_, content_, imageURLs, [self](const auto& response) { self->handleSuccess(response); },
        [self](const auto& response) { self->handleFailure(response); });
}

void ZUNExpertHelpQuestionUploader::handleSuccess(
    const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    if (cancelled_) return;
    uploading_ = false;
    if (success) success(response);
    dispatch_async(storeQueue(), [self = this->self<ZUNExpertHelpQuestionUploader>()] { self->removeFromDatabase(); });
}

void ZUNExpertHelpQuestionUploader::handleFailure(
    const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
    if (cancelled_) return;
    ++currentRetryingCount_;
    if (currentRetryingCount_ < maximumRetryCount) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [self = this->self<ZUNExpertHelpQuestionUploader>()] { self->uploadInternal(); });
        return;
    }
    uploading_ = false;
    firstTry_ = false;
    if (failure) failure(response);
    if (saveToDatabaseWhenFailure && !cancelled_) {
        dispatch_async(storeQueue(), [self = this->self<ZUNExpertHelpQuestionUploader>()] {
            // A cancel that came meanwhile wins: its delete follows on this queue.
            if (self->cancelled()) return;
            ZUNAppEventLog::storeWrite(ZUNExpertHelpQuestionUploaderDatabase::saveUploaders({self}), "expert questions",
                                       "failed question not kept for a retry");
        });
    }
}
