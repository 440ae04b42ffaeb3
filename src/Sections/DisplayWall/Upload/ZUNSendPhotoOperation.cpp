#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"

namespace {

bool isNonEmptyText(const Json& value) {
    return value.is_string() && !value.get<std::string>().empty();
}

}  // namespace

ZUNSendPhotoOperation::ZUNSendPhotoOperation() = default;
ZUNSendPhotoOperation::~ZUNSendPhotoOperation() = default;

std::vector<std::string> ZUNSendPhotoOperation::fileUrls() const {
    std::lock_guard lock(mutex_);
    return fileUrls_;
}

std::uint64_t ZUNSendPhotoOperation::currentIndex() const {
    std::lock_guard lock(mutex_);
    return currentIndex_;
}

std::shared_ptr<QWDSFilePickerTask> ZUNSendPhotoOperation::currentTask() const {
    std::lock_guard lock(mutex_);
    return currentTask_;
}

std::shared_ptr<ZUNOperation> ZUNSendPhotoOperation::copy() const {
    auto copy = std::make_shared<ZUNSendPhotoOperation>();
    copy->imageArray = imageArray;
    copy->wallId = wallId;
    copy->desc = desc;
    copy->setIdentifier(identifier());
    return copy;
}

bool ZUNSendPhotoOperation::isInFlight() const {
    return ZUNOperation::isInFlight() || sending_.load();
}

bool ZUNSendPhotoOperation::isEqual(const ZUNOperation& other) const {
    return dynamic_cast<const ZUNSendPhotoOperation*>(&other) != nullptr && other.identifier() == identifier();
}

void ZUNSendPhotoOperation::main() {
    if (imageArray.empty()) return;
    sending_ = true;
    auto self = this->self<ZUNSendPhotoOperation>();
    dispatch_async(dispatch_get_main_queue(), [self] {
        self->hold_ = self;
        self->uploadCurrentImage();
    });
}

void ZUNSendPhotoOperation::uploadCurrentImage() {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNSendPhotoOperation>();
    ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess(
        [self](const std::string& token) {
            std::shared_ptr<UIImage> image;
            {
                std::lock_guard lock(self->mutex_);
                if (self->currentIndex_ < self->imageArray.size()) image = self->imageArray[self->currentIndex_];
            }
            auto task = image ? QWDSFilePickerTask::initWithImage(image, token, self) : nullptr;
            if (!task) {
                self->postFailure(
                    {{"status", kUploadFailedStatus}, {"message", "图片无法编码"}, {"identifier", self->identifier()}});
                return;
            }
            {
                std::lock_guard lock(self->mutex_);
                self->currentTask_ = task;
            }
            task->start();
        },
        [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            self->postFailure(failedUserInfo(failure, kNoTokenStatus, self->identifier()));
        });
}

void ZUNSendPhotoOperation::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!task || !task->fileUrl || task->fileUrl->empty()) {
        postFailure(
            {{"status", kUploadFailedStatus}, {"message", "文件服务没有返回地址"}, {"identifier", identifier()}});
        return;
    }
    bool allUploaded = false;
    {
        std::lock_guard lock(mutex_);
        fileUrls_.push_back(*task->fileUrl);
        allUploaded = fileUrls_.size() >= imageArray.size();
        if (!allUploaded) ++currentIndex_;
    }
    if (allUploaded) {
        registerPhoto();
    } else {
        uploadCurrentImage();
    }
}

void ZUNSendPhotoOperation::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&,
                                                           const NSErrorPtr& error) {
    ZUN_ASSERT_MAIN_THREAD();
    postFailure({{"status", kUploadFailedStatus},
                 {"message", error ? error->localizedDescription() : std::string(kFailedMessage)},
                 {"identifier", identifier()}});
}

void ZUNSendPhotoOperation::filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>&) {
    ZUN_ASSERT_MAIN_THREAD();
    postFailure({{"status", kUploadFailedStatus}, {"message", kFailedMessage}, {"identifier", identifier()}});
}

void ZUNSendPhotoOperation::registerPhoto() {
    std::string url;
    {
        std::lock_guard lock(mutex_);
        url = fileUrls_.front();
    }
    auto self = this->self<ZUNSendPhotoOperation>();
    ZUNHTTPInterfaceManager::manager()->uploadDisplayWallWithParameters(
        Json{{"wall_id", wallId}, {"url", url}, {"desc", desc}},
        [self, url](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& success) {
            const Json answer = success ? success->responseObject() : Json();
            if (auto info = successUserInfo(answer, self->identifier(), url)) {
                self->postSuccess(*info);
            } else {
                self->postFailure({{"status", kInvalidAnswerStatus},
                                   {"message", kFailedMessage},
                                   {"identifier", self->identifier()}});
            }
        },
        [self](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            self->postFailure(failedUserInfo(failure, kInvalidAnswerStatus, self->identifier()));
        });
}

std::optional<Json> ZUNSendPhotoOperation::successUserInfo(const Json& answer, const std::string& identifier,
                                                           const std::string& postedUrl) {
    if (!answer.is_object()) return std::nullopt;
    const auto id = answer.find("_id");
    const auto shareData = answer.find("share_data");
    const auto wallId = answer.find("wall_id");
    const auto wall = answer.find("wall");
    if (id == answer.end() || !isNonEmptyText(*id)) return std::nullopt;
    if (shareData == answer.end() || !shareData->is_object()) return std::nullopt;
    if (wallId == answer.end() || !isNonEmptyText(*wallId)) return std::nullopt;
    if (wall == answer.end() || !wall->is_object()) return std::nullopt;
    const auto name = wall->find("name");
    const auto endTime = wall->find("end_time");
    if (name == wall->end() || !name->is_string()) return std::nullopt;
    if (endTime == wall->end() || !endTime->is_number() || endTime->is_boolean()) return std::nullopt;
    return Json{{"identifier", identifier}, {"trueId", *id},      {"picUrl", postedUrl},      {"shareData", *shareData},
                {"wall_id", *wallId},       {"wall_name", *name}, {"wall_end_time", *endTime}};
}

Json ZUNSendPhotoOperation::failedUserInfo(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure,
                                           const std::string& fallbackStatus, const std::string& identifier) {
    std::string status = fallbackStatus;
    std::string message = kFailedMessage;
    if (failure) {
        if (failure->status()) status = *failure->status();
        if (failure->message()) message = *failure->message();
    }
    return Json{{"status", status}, {"message", message}, {"identifier", identifier}};
}

void ZUNSendPhotoOperation::postSuccess(const Json& userInfo) {
    sending_ = false;
    auto keep = std::move(hold_);
    NSNotificationCenter::defaultCenter()->postNotificationName(kSuccessNotification, nullptr, userInfo);
}

void ZUNSendPhotoOperation::postFailure(const Json& userInfo) {
    sending_ = false;
    auto keep = std::move(hold_);
    NSNotificationCenter::defaultCenter()->postNotificationName(kFailedNotification, nullptr, userInfo);
}
