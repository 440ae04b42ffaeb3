#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

dispatch_queue_t defaultGlobalQueue() {
    return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
}

}  // namespace

ZUNCommentModelUploader::ZUNCommentModelUploader() = default;
ZUNCommentModelUploader::~ZUNCommentModelUploader() = default;

void ZUNCommentModelUploader::upload() {
    ZUN_ASSERT_MAIN_THREAD();
    if (succeeded_ || finishedCommentModel_ || cancelled_ || uploading_) return;
    failureCount_ = 0;
    uploading_ = true;
    attempt();
}

// One attempt: the pictures on a global queue, then back to the main thread,
// which posts (or fails the attempt when a picture has no remote URL).
void ZUNCommentModelUploader::attempt() {
    auto self = this->self<ZUNCommentModelUploader>();
    dispatch_async(defaultGlobalQueue(), [self] {
        const std::string taskName = "comment | " + self->type.value_or("");
        for (const auto& image : self->images) image->setImageUploaderTaskName(taskName);
        (void)ZUNImageUploader::fetchFilePickerURLs(self->images);
        std::optional<std::vector<std::string>> urls = std::vector<std::string>();
        for (const auto& image : self->images) {
            const auto remote = image->filePickerURL();
            if (!remote) {
                urls.reset();
                break;
            }
            urls->push_back(remote->absoluteString());
        }
        dispatch_async(dispatch_get_main_queue(), [self, urls] {
            if (self->cancelled_) {
                // Cancelled while the pictures went up: nothing is sent.
                self->uploading_ = false;
                return;
            }
            if (urls) {
                self->post(*urls);
            } else {
                self->didFail(nullptr);
            }
        });
    });
}

void ZUNCommentModelUploader::post(const std::vector<std::string>& imageURLs) {
    auto self = this->self<ZUNCommentModelUploader>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingEnd = loadingEndBlock;
    manager->loadingStart = loadingStartBlock;
    std::optional<std::string> parentId = parent ? parent->identifier : std::nullopt;
    manager->addCommentWithId(
        targetId.value_or(""), type.value_or(""), content, tag, parentId, imageURLs,
        [self, imageURLs](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            self->didSucceed(response, imageURLs);
        },
        [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) { self->didFail(response); });
}

void ZUNCommentModelUploader::didSucceed(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response,
                                         const std::vector<std::string>& imageURLs) {
    ZUN_ASSERT_MAIN_THREAD();
    // Sent: whatever the answer holds, this comment is not sent again.
    succeeded_ = true;
    if (!cancelled_) {
        finishedCommentModel_ = ZUNCommentModel::modelFromJSON(response->objectForKey("comment"));
        if (finishedCommentModel_) finishedCommentModel_->setImages(imageURLs);
        if (success) success(response);
    }
    uploading_ = false;
    clear();
}

void ZUNCommentModelUploader::didFail(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
    ZUN_ASSERT_MAIN_THREAD();
    ++failureCount_;
    if (failureCount_ < maximumRetryCount && !cancelled_) {
        attempt();
        return;
    }
    firstTry_ = false;
    if (cancelled_) {
        uploading_ = false;
        return;
    }
    if (shouldReportKnownFailure) reportKnownFailure(response);
    if (failure) failure(response);
    if (saveToPasteboardWhenFailure) UIPasteboard::generalPasteboard()->setString(content);
    if (!saveToDatabaseWhenFailure) {
        uploading_ = false;
        return;
    }
    // The store saves picture copies, which waits on the main thread: write
    // it from a global queue, and end the run when it is written.
    auto self = this->self<ZUNCommentModelUploader>();
    dispatch_async(defaultGlobalQueue(), [self] {
        ZUNAppEventLog::storeWrite(ZUNCommentModelUploaderDatabase::saveCommentModelUploader(self), "comment uploads",
                                   "failed comment not kept for a retry");
        dispatch_async(dispatch_get_main_queue(), [self] { self->uploading_ = false; });
    });
}

void ZUNCommentModelUploader::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    cancelled_ = true;
    clear();
}

void ZUNCommentModelUploader::clear() {
    ZUNAppEventLog::storeWrite(
        ZUNCommentModelUploaderDatabase::removeCommentModelUploader(self<ZUNCommentModelUploader>()), "comment uploads",
        "stored comment not removed");
}

std::shared_ptr<ZUNCommentDraftLoader> ZUNCommentModelUploader::asCommentDraft() const {
    auto draft = std::make_shared<ZUNCommentDraftLoader>();
    draft->userId = userId;
    draft->targetId = targetId;
    draft->type = type;
    draft->content = content;
    draft->images = images;
    draft->parent = parent ? parent->identifier : std::nullopt;
    return draft;
}

bool ZUNCommentModelUploader::isEqualToCommentModelUploader(const ZUNCommentModelUploader& other) const {
    if (this == &other) return true;
    const auto rowId = idendifier();
    return rowId >= 0 && rowId == other.idendifier();
}

bool ZUNCommentModelUploader::isKnownFailure(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
    if (!response || !response->operation()) return false;
    const auto http = response->operation()->response();
    return http && http->statusCode() == 200;
}

void ZUNCommentModelUploader::reportKnownFailure(
    const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
    if (isKnownFailure(response)) ZUNProgressHUD::showErrorWithStatus(response->message());
}
