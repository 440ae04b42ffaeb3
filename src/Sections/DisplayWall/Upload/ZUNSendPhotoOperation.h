#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/UploadManager/ZUNOperation.h"
#include "Platform/Foundation/Json.h"

class UIImage;
class ZUNHTTPInterfaceFailureResponseObject;

// One send of a wall photo: an image upload token from the application
// server, the upload of each image to the file service (JPEG 0.95), then the
// photo's registration on the wall (POST "/walls/<wall id>/images/" with
// "wall_id", "url" = the first uploaded URL and "desc"). Every send that has
// an image ends in exactly one announcement, posted on the main thread to the
// default centre without sender:
//   "send_photo_success_notification": "identifier", "trueId", "picUrl" (the
//     URL that was posted), "shareData", "wall_id", "wall_name",
//     "wall_end_time";
//   "send_photo_failed_notification": "status", "message", "identifier".
// A registration answer that lacks one of the success values, a token answer
// without a token and a file-service reply without a URL are failures with a
// status and message of their own (see the k...Status constants); a send
// without images ends without request or announcement.
//
// The identifier (the sending identifier) is set by the creator and survives
// copies; a copy starts again at the first image with no URLs. Queued through
// ZUNUploadManager, which only runs copies.
//
// Threads: main() runs on the upload queue's thread and hands the send to the
// main queue, then returns; every later step runs on the main thread. The
// operation stays in flight (isInFlight) from main() until its announcement.
class ZUNSendPhotoOperation : public ZUNOperation, public QWDSFilePickerTaskDelegate {
public:
    static constexpr const char* kSuccessNotification = "send_photo_success_notification";
    static constexpr const char* kFailedNotification = "send_photo_failed_notification";
    // Failure statuses of this operation (the server's own come as sent).
    static constexpr const char* kUploadFailedStatus = "upload failed";
    static constexpr const char* kNoTokenStatus = "no upload token";
    static constexpr const char* kInvalidAnswerStatus = "invalid answer";
    static constexpr const char* kFailedMessage = "发送失败";

    ZUNSendPhotoOperation();
    ~ZUNSendPhotoOperation() override;

    // Fields; set before queuing.
    std::vector<std::shared_ptr<UIImage>> imageArray;
    std::string wallId;
    std::string desc;

    // The URLs uploaded so far and the index of the image being uploaded
    // (main thread while the send runs).
    std::vector<std::string> fileUrls() const;
    std::uint64_t currentIndex() const;
    std::shared_ptr<QWDSFilePickerTask> currentTask() const;

    std::shared_ptr<ZUNOperation> copy() const override;
    bool isInFlight() const override;
    // Same class (or a subclass) and the same identifier.
    bool isEqual(const ZUNOperation& other) const;

    void main() override;

    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;
    void filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task) override;

    // The success announcement's user info read from a registration answer
    // (the envelope), or none when a value is missing or of another kind:
    // "_id" a non-empty text, "share_data" an object, "wall_id" a non-empty
    // text, "wall" an object with the text "name" and the number "end_time".
    static std::optional<Json> successUserInfo(const Json& answer, const std::string& identifier,
                                               const std::string& postedUrl);
    // The failure announcement's user info; a failure without a failure
    // object takes the given status and kFailedMessage.
    static Json failedUserInfo(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure,
                               const std::string& fallbackStatus, const std::string& identifier);

private:
    void uploadCurrentImage();
    void registerPhoto();
    void postSuccess(const Json& userInfo);
    void postFailure(const Json& userInfo);

    mutable std::mutex mutex_;
    std::vector<std::string> fileUrls_;
    std::uint64_t currentIndex_ = 0;
    std::shared_ptr<QWDSFilePickerTask> currentTask_;
    std::atomic<bool> sending_{false};
    // Keeps the send alive from main() until its announcement (the file
    // task holds its delegate weakly).
    std::shared_ptr<ZUNSendPhotoOperation> hold_;
};
