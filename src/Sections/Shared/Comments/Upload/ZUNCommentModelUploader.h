#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class ZUNCommentDraftLoader;
class ZUNCommentModel;
class ZUNHTTPInterfaceFailureResponseObject;
class ZUNHTTPInterfaceSuccessResponseObject;
class ZUNImageUploader;

// One comment on its way to the application server: it uploads its pictures,
// then posts the comment ("POST /comments/<type>/<target id>"), and reports
// the outcome. A comment whose run finally failed can be kept in the uploads
// store (saveToDatabaseWhenFailure) so a later comment area of the same user
// and target offers it again.
//
// A run: upload() → one attempt after another, at most maximumRetryCount
// (default 1). An attempt uploads the pictures that have no remote URL yet on
// a global queue (blocking there), then posts from the main thread; a picture
// that fails ends the attempt without a post. After success
// finishedCommentModel is the returned comment (with the posted picture URLs)
// and the store row and local picture copies go; after the last failed attempt
// firstTry turns false, `failure` runs once on the main thread (after the
// server's refusal message when shouldReportKnownFailure), then the store is
// written (off the main thread), and only then does uploading() turn false.
//
// Threads: upload() and cancel() are main thread only, and so are the run
// flags (uploading, firstTry, cancelled, failureCount, finishedCommentModel)
// and the blocks: every flag is read and written on the main thread, the
// global queue only uploads pictures and writes the store. The comment's
// fields (userId … tag) are set before the first upload and then left alone
// while a run or a store call reads them. idendifier (the store's row id) may
// be read anywhere.
class ZUNCommentModelUploader : public NSObject {
public:
    using SuccessBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&)>;
    // The failure object, or null when a picture failed.
    using FailureBlock = std::function<void(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&)>;
    using LoadingBlock = std::function<void()>;

    ZUNCommentModelUploader();
    ~ZUNCommentModelUploader() override;

    // The comment.
    std::optional<std::string> userId;
    std::optional<std::string> targetId;
    std::optional<std::string> type;
    std::string content;
    std::vector<std::shared_ptr<ZUNImageUploader>> images;
    std::shared_ptr<ZUNCommentModel> parent;
    std::optional<std::string> tag;

    // Callbacks (main thread).
    SuccessBlock success;
    FailureBlock failure;
    LoadingBlock loadingStartBlock;
    LoadingBlock loadingEndBlock;

    // Settings (main thread).
    std::size_t maximumRetryCount = 1;
    bool saveToDatabaseWhenFailure = false;
    bool saveToPasteboardWhenFailure = false;
    bool shouldReportKnownFailure = false;

    // The row id in the uploads store; -1 without a row.
    std::int64_t idendifier() const { return idendifier_.load(); }
    void setIdendifier(std::int64_t rowId) { idendifier_.store(rowId); }

    // Run state (main thread).
    bool uploading() const { return uploading_; }
    bool firstTry() const { return firstTry_; }
    bool cancelled() const { return cancelled_; }
    std::uint64_t failureCount() const { return failureCount_; }
    const std::shared_ptr<ZUNCommentModel>& finishedCommentModel() const { return finishedCommentModel_; }

    // Starts a run; nothing when the comment was sent, cancelled or a run is
    // going on.
    void upload();
    // Suppresses every later callback, post and store write, and clears. A
    // request already sent is not taken back.
    void cancel();
    // Removes the store row and the local picture copies (nothing without a row).
    void clear();

    // A draft with the user, target, type, text, a copy of the picture list and
    // the parent's id (no tag).
    std::shared_ptr<ZUNCommentDraftLoader> asCommentDraft() const;

    // Same object, or both with a row and the same row id.
    bool isEqualToCommentModelUploader(const ZUNCommentModelUploader& other) const;

    // A known failure: the server answered with HTTP 200 and a refusing envelope.
    static bool isKnownFailure(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response);
    // For a known failure, shows the server's message as the HUD's error message.
    static void reportKnownFailure(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response);

private:
    void attempt();
    void post(const std::vector<std::string>& imageURLs);
    void didSucceed(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response,
                    const std::vector<std::string>& imageURLs);
    void didFail(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response);

    std::atomic<std::int64_t> idendifier_{-1};
    bool uploading_ = false;
    bool firstTry_ = true;
    bool cancelled_ = false;
    bool succeeded_ = false;
    std::uint64_t failureCount_ = 0;
    std::shared_ptr<ZUNCommentModel> finishedCommentModel_;
};
