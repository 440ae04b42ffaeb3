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
#include "Platform/Foundation/PassKey.h"

class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNImageUploader;

// One question asked in an expert area, from the moment it is composed until
// the server has accepted it: a run uploads the pictures, then posts the
// question (POST "/expert-help/<help id>/questions/"), and tries again at once
// up to maximumRetryCount tries in all. A picture that does not upload fails
// its try without a post. A failed run is kept in the question store
// (ZUNExpertHelpQuestionUploaderDatabase) when saveToDatabaseWhenFailure is
// set, so the area's list shows it again, with retry and remove controls,
// also after a restart; a success removes the stored row and the pictures'
// local copies.
//
// Threads: upload, cancel, the run state (uploading, firstTry,
// currentRetryingCount, cancelled) and the settings (callbacks, retry count,
// saveToDatabaseWhenFailure, expertId) are main thread only: the run state is
// written only there. A try waits for its pictures on a global queue and
// then posts from the main thread; success and failure run on the main
// thread. Stored rows are written and deleted on storeQueue(), one uploader's
// writes in the order they were asked for, so a cancel always comes after a
// store it overtook. helpId, userId, content and images are fixed at creation
// and identifier is atomic: those may be read anywhere.
//
// A run keeps the uploader alive until it ends. cancel ends the run for good:
// nothing is posted or stored after it, no callback runs, the stored row and
// local picture copies are deleted, and upload does nothing any more.
class ZUNExpertHelpQuestionUploader : public NSObject {
public:
    using SuccessBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    // No response object when the pictures failed.
    using FailureBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    using LoadingBlock = std::function<void()>;

    // The task name given to every picture upload of a question.
    static constexpr const char* kImageTaskName = "expert-help-question";

    ZUNExpertHelpQuestionUploader(PassKey<ZUNExpertHelpQuestionUploader>, std::string helpId, std::string content,
                                  std::string userId, std::vector<std::shared_ptr<ZUNImageUploader>> images,
                                  std::int64_t identifier);
    ~ZUNExpertHelpQuestionUploader() override;

    // An empty question (identifier -1). Any thread.
    static std::shared_ptr<ZUNExpertHelpQuestionUploader> init();
    // A question with these values; a negative identifier is kept as -1. Any thread.
    static std::shared_ptr<ZUNExpertHelpQuestionUploader> uploaderWithExpertHelpId(
        std::string helpId, std::string content, std::string userId,
        std::vector<std::shared_ptr<ZUNImageUploader>> images, std::int64_t identifier);

    const std::string& helpId() const { return helpId_; }
    const std::string& userId() const { return userId_; }
    const std::string& content() const { return content_; }
    const std::vector<std::shared_ptr<ZUNImageUploader>>& images() const { return images_; }
    // -1, or the question's row id in the store (set by the store).
    std::int64_t identifier() const { return identifier_.load(); }
    void setIdentifier(std::int64_t identifier) { identifier_.store(identifier < 0 ? -1 : identifier); }

    // Settings: set them before upload.
    SuccessBlock success;
    FailureBlock failure;
    LoadingBlock loadingStartBlock;  // handed to the post request's interface manager
    LoadingBlock loadingEndBlock;
    std::uint64_t maximumRetryCount = 3;  // tries per run (a run makes at least one)
    bool saveToDatabaseWhenFailure = false;
    // The area's expert, for the views (never stored or sent).
    std::optional<std::string> expertId;

    std::uint64_t currentRetryingCount() const;  // failed tries of the current run
    bool firstTry() const;                       // until the first run has failed
    bool uploading() const;                      // while a run is in progress
    bool cancelled() const;

    // Starts a run; nothing while one is in progress or after cancel.
    void upload();
    // Ends the run for good (see above) and deletes the stored copy.
    void cancel();
    // Deletes the stored row (when there is one) and the pictures' local
    // copies, on the calling thread. Any thread but the main thread.
    bool removeFromDatabase();

    // The serial queue on which uploaders write to and delete from the store.
    static const dispatch_queue_t& storeQueue();

private:
    void uploadInternal();
    void postQuestion(std::vector<std::string> imageURLs);
    void handleSuccess(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response);
    void handleFailure(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response);

    const std::string helpId_;
    const std::string content_;
    const std::string userId_;
    const std::vector<std::shared_ptr<ZUNImageUploader>> images_;
    std::atomic<std::int64_t> identifier_;

    // Run state: written on the main thread only (cancelled_ is also read by
    // the store queue before it writes).
    std::uint64_t currentRetryingCount_ = 0;
    bool firstTry_ = true;
    bool uploading_ = false;
    std::atomic<bool> cancelled_{false};
};
