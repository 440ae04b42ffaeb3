#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class VQApiObject;

// Files the messenger SDK's validation failures with the maker's feedback
// service: a comment (device, app, SDK version, the failing object, the
// reason) and, when the failing object carries image data under 10 MB, that
// data as an attachment linked to the comment. At most one report starts per
// 60 seconds (whole seconds of the wall clock) for the process; a report in
// between is dropped. Nothing reaches the user and nothing is retried.
//
// The three requests (POST "/ft/commentInner.fb?cid", "/ft/file.fb?op=up",
// "/ft/upCmtAttach.fb") go to the service's base URL with the form's and the
// product's numbers, all three read from the bundle configuration
// ("configuration.plist", dictionary "LumoSDK": "FeedbackServiceURL",
// "FeedbackFormID", "FeedbackProductID"). The URL must be https, or plain
// http to the loopback host; without a usable URL and both numbers no report
// is sent (a console line says so). Every field of the forms is
// percent-escaped (GB 18030 bytes; the reserved characters too) and the forms
// go as GB 18030 bytes.
//
// Steps: feedBackStatus 0 idle, 1 comment posted and its id awaited, 2
// attachment upload running; the connections report on the main run loop.
// One instance per process; main thread only.
class SDKExceptionLogger : public NSObject, public NSURLConnectionDelegate {
public:
    static constexpr std::int64_t throttleSeconds = 60;
    static constexpr std::size_t maxAttachmentLength = 10485760;
    static constexpr const char* commentPath = "/ft/commentInner.fb?cid";
    static constexpr const char* uploadPath = "/ft/file.fb?op=up";
    static constexpr const char* linkPath = "/ft/upCmtAttach.fb";
    static constexpr const char* uploadBoundary = "---------------------------147378yjzmmhywcltrlf6641449";

    static std::shared_ptr<SDKExceptionLogger> sharedManager();

    // Builds the report for a failure (the related object may be null) and
    // hands it to feedBack.
    void send(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject,
              const std::optional<std::string>& appID, bool fromWap);
    // Throttles, then posts the comment (with the logger as its delegate only
    // when an attachment follows).
    void feedBack(const std::string& message, const std::optional<NSData>& file);
    void feedBackContent(const std::string& message, std::shared_ptr<NSURLConnectionDelegate> delegate);
    void uploadFeedBackFile();
    void updateFeedBackFileId(const std::string& fileId);

    // The report text of a failure.
    std::string reportText(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject,
                           const std::optional<std::string>& appID) const;
    // The comment form (before its conversion to GB 18030).
    std::string commentForm(const std::string& message) const;

    std::int64_t feedBackStatus() const { return feedBackStatus_; }
    std::int64_t lastLogTimestamp() const { return lastLogTimestamp_; }
    bool isFromWap() const { return isFromWap_; }
    const std::optional<std::string>& cid() const { return cid_; }
    const std::optional<NSData>& feedBackFile() const { return feedBackFile_; }

    // The service's settings (the configuration's values until set).
    const std::string& serviceBaseURL() const { return serviceBaseURL_; }
    void setServiceBaseURL(std::string url) { serviceBaseURL_ = std::move(url); }
    const std::string& feedbackFormID() const { return feedbackFormID_; }
    const std::string& feedbackProductID() const { return productID_; }
    void setFeedbackNumbers(std::string formID, std::string productID) {
        feedbackFormID_ = std::move(formID), productID_ = std::move(productID);
    }

    void didReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                            const std::shared_ptr<NSURLResponse>& response) override;
    void didReceiveData(const std::shared_ptr<NSURLConnection>& connection, const NSData& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) override;
    void didFailWithError(const std::shared_ptr<NSURLConnection>& connection, const NSErrorPtr& error) override;

    SDKExceptionLogger();

private:
    bool serviceAvailable() const;
    std::optional<NSURL> serviceURL(const char* path) const;
    void post(const char* path, const std::string& contentType, NSData body,
              std::shared_ptr<NSURLConnectionDelegate> delegate, bool uncached);

    std::int64_t feedBackStatus_ = 0;
    NSData feedBackRespData_;
    std::int64_t lastLogTimestamp_ = 0;
    bool isFromWap_ = false;
    std::optional<std::string> feedBackMsg_;
    std::optional<NSData> feedBackFile_;
    std::optional<std::string> cid_;
    bool answerRefused_ = false;  // the answer being received has an error status
    std::string serviceBaseURL_;
    std::string feedbackFormID_;
    std::string productID_;
};
