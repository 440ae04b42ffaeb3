/*
 * Turns a failed messenger call into a feedback comment and, when there is image data, runs a
 * chain of up to three posts. send builds the text and picks the attachment, feedBack applies the
 * throttle, and post issues each request. The connection callbacks then move the chain on: the
 * comment's answer supplies cid_ and starts the upload, and the upload's answer supplies the file
 * id for the linking post. feedBackStatus_ and feedBackRespData_ are shared by these steps, so
 * they are set or cleared before the next request starts.
 */
#include "SDKs/LumoSDK/APIManager/SDKExceptionLogger.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSStringEncoding.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformBundleConfiguration.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Foundation/PlatformURLPolicy.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "SDKs/LumoSDK/APIManager/VQLog.h"
#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"
#include "SDKs/LumoSDK/VQApi.h"

namespace {

constexpr const char* loggerEncoding = "GB18030";
constexpr const char* loggerFormContentType = "application/x-www-form-urlencoded";

// A missing setting and one that is not text both give an empty string, which serviceAvailable
// takes as not configured.
std::string loggerConfigurationText(const Json& settings, const char* key) {
    const auto found = settings.find(key);
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Json loggerConfiguration() {
    const Json settings = PlatformBundleConfigurationValue("LumoSDK");
    return settings.is_object() ? settings : Json::object();
}

std::string loggerInfoText(const char* key) {
    const Json value = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A form value: GB 18030 bytes, percent-escaped, reserved characters included.
std::string loggerEscape(const std::string& text) {
    // raw holds encoded bytes rather than readable text. Text that cannot be converted keeps its
    // original bytes. Escaping the reserved characters stops a value from ending its own field:
    // "a&b" becomes "a%26b".
    const auto bytes = PlatformDataFromString(text, loggerEncoding);
    const std::string raw = bytes ? stringFromData(*bytes) : text;
    return CFURLCreateStringByAddingPercentEscapes(raw, "", "!*'();:@&=+$,/?%#[]");
}

NSData loggerFormBytes(const std::string& form) {
    // Every value is escaped, so the form is ASCII, which GB 18030 keeps as it is.
    return PlatformDataFromString(form, loggerEncoding).value_or(dataFromString(form));
}

}  // namespace

std::shared_ptr<SDKExceptionLogger> SDKExceptionLogger::sharedManager() {
    static const std::shared_ptr<SDKExceptionLogger> logger = std::make_shared<SDKExceptionLogger>();
    return logger;
}

SDKExceptionLogger::SDKExceptionLogger() {
    // The configuration is read once, at construction; later changes come only through the
    // setters.
    const Json settings = loggerConfiguration();
    serviceBaseURL_ = loggerConfigurationText(settings, "FeedbackServiceURL");
    feedbackFormID_ = loggerConfigurationText(settings, "FeedbackFormID");
    productID_ = loggerConfigurationText(settings, "FeedbackProductID");
}

// Checked in feedBack before a report starts and again in post for each request, because the
// setters can change the settings between the steps of a chain.
bool SDKExceptionLogger::serviceAvailable() const {
    return PlatformIsHTTPSOrLoopbackURL(serviceBaseURL_) && !feedbackFormID_.empty() && !productID_.empty();
}

std::optional<NSURL> SDKExceptionLogger::serviceURL(const char* path) const {
    // The paths begin with '/', so trailing slashes of the base are dropped to avoid a double one.
    // connectionDidFinishLoading builds its comparison addresses here too, so both sides have the
    // same form.
    std::string base = serviceBaseURL_;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return NSURL::URLWithString(base + path);
}

// MARK: The report

std::string SDKExceptionLogger::reportText(const std::string& failure,
                                           const std::shared_ptr<const VQApiObject>& relatedObject,
                                           const std::optional<std::string>& appID) const {
    std::string text;
    text.reserve(2048);
    text += "OS:iOS" + UIDevice::currentDevice()->systemVersion();
    text += "\ndevice:" + PlatformDevice::machineIdentifier();
    // A missing app ID or bundle entry leaves its place empty but keeps the commas, so the three
    // fields stay in position.
    text += "\napp:" + appID.value_or("") + "," + loggerInfoText("CFBundleDisplayName") + "," +
            loggerInfoText("CFBundleVersion");
    text += std::string("\n sdkversion:") + VQApi::sdkVersion;
    // Without a related object these three entries are left out and the reason follows the SDK
    // version directly.
    if (relatedObject) {
        text += std::string("\n operation:") + relatedObject->className();
        text += "\n data:" + relatedObject->stringifyToJSONString();
        text += "\n stacktrace:nil";
    }
    text += "\n reason:" + failure;
    return text;
}

std::string SDKExceptionLogger::commentForm(const std::string& message) const {
    // The title depends on isFromWap_, which send sets; a direct call of feedBack uses the value
    // of the last send.
    const std::string title =
        std::string(isFromWap_ ? "wap分享Log" : "IOS SDK 分享Log") + "分享失败" + VQApi::sdkVersion;
    const auto screen = UIScreen::mainScreen();
    const double scale = screen->scale();
    const auto size = screen->bounds().size;
    // Points are cut to whole numbers before scaling and the product is cut again: 375.5 points at
    // scale 2 give 750, not 751.
    const auto width = static_cast<long long>(static_cast<long long>(size.width) * scale);
    const auto height = static_cast<long long>(static_cast<long long>(size.height) * scale);
    const auto device = UIDevice::currentDevice();
    const std::string resolution = std::to_string(width) + " * " + std::to_string(height) + "; " + device->model() +
                                   "/" + device->systemVersion() + "; " + loggerInfoText("CFBundleDisplayName") + "/" +
                                   loggerInfoText("CFBundleVersion");
    // The field names and the fixed user name are plain ASCII and go in unescaped; the other
    // values pass through loggerEscape.
    return "feedbackId=" + loggerEscape(feedbackFormID_) + "&productId=" + loggerEscape(productID_) +
           "&userName=VQSDK&title=" + loggerEscape(title) + "&content=" + loggerEscape(message) +
           "&resolution=" + loggerEscape(resolution);
}

void SDKExceptionLogger::send(const std::string& failure, const std::shared_ptr<const VQApiObject>& relatedObject,
                              const std::optional<std::string>& appID, bool fromWap) {
    ZUN_ASSERT_MAIN_THREAD();
    // Has to be set before feedBack, because commentForm reads it while the request is being
    // built.
    isFromWap_ = fromWap;
    const std::string text = reportText(failure, relatedObject, appID);
    std::optional<NSData> file;
    // Only two kinds of object bring an attachment: a media message its thumbnail, an image object
    // its image data. A null object fails both casts and leaves the file empty.
    if (const auto message = std::dynamic_pointer_cast<const VQMediaMessage>(relatedObject))
        file = message->thumbData;
    else if (const auto image = std::dynamic_pointer_cast<const VQImageObject>(relatedObject))
        file = image->imageData;
    // Written before the throttle, so a dropped report still leaves a console line.
    if (relatedObject) VQLog(std::string("sdk error: ") + relatedObject->className() + " " + failure);
    feedBack(text, file);
}

void SDKExceptionLogger::feedBack(const std::string& message, const std::optional<NSData>& file) {
    ZUN_ASSERT_MAIN_THREAD();
    // Tested ahead of the throttle, so a report that cannot be sent does not use up the interval.
    if (!serviceAvailable()) {
        VQLog("feedback service not configured (https or loopback URL and form numbers): report not sent");
        return;
    }
    const auto now = static_cast<std::int64_t>(std::trunc(NSDate::date().timeIntervalSince1970()));
    // The bound is inclusive: after a report at second 1000, one at 1060 is dropped and one at
    // 1061 goes out.
    if (now - lastLogTimestamp_ <= throttleSeconds) return;
    // Recorded before posting, so a report whose request fails still starts the waiting period.
    lastLogTimestamp_ = now;
    feedBackMsg_ = message;
    // Data of exactly 10485760 bytes is already too large, and then the comment goes alone.
    // Without a delegate its answer is not followed up and feedBackStatus_ is left as it is.
    if (!file || file->size() >= maxAttachmentLength) {
        feedBackContent(message, nullptr);
    } else {
        // The state is prepared before the post, because post may put the status back to 0 and the
        // answer is accepted only at status 1. Clearing the buffer keeps bytes of an earlier
        // answer out of the new comment id.
        feedBackStatus_ = 1;
        feedBackRespData_.clear();
        feedBackFile_ = file;
        feedBackContent(message, self<SDKExceptionLogger>());
    }
    feedBackMsg_ = std::nullopt;
}

void SDKExceptionLogger::feedBackContent(const std::string& message,
                                         std::shared_ptr<NSURLConnectionDelegate> delegate) {
    post(commentPath, loggerFormContentType, loggerFormBytes(commentForm(message)), std::move(delegate), false);
}

void SDKExceptionLogger::uploadFeedBackFile() {
    // Without stored data there is nothing to upload, so the chain ends at idle.
    if (!feedBackFile_) {
        feedBackStatus_ = 0;
        return;
    }
    const std::string boundary = uploadBoundary;
    // A multipart delimiter is a line break, two dashes and the boundary, and the last one has two
    // more dashes at its end. The Content-Type header names the boundary without those added
    // dashes. The blank line closing the part's headers separates them from the raw file bytes.
    NSData body = dataFromString("\r\n--" + boundary + "\r\n");
    const NSData head = dataFromString(
        "Content-Disposition: form-data; name=\"Filedata\"; filename=\"dddd\"\r\n"
        "Content-Type: application/octet-stream; charset=UTF-8\r\n\r\n");
    body.insert(body.end(), head.begin(), head.end());
    body.insert(body.end(), feedBackFile_->begin(), feedBackFile_->end());
    const NSData tail = dataFromString("\r\n--" + boundary + "--\r\n");
    body.insert(body.end(), tail.begin(), tail.end());
    post(uploadPath, "multipart/form-data; boundary=" + boundary, std::move(body), self<SDKExceptionLogger>(), true);
}

void SDKExceptionLogger::updateFeedBackFileId(const std::string& fileId) {
    // cid_ is the comment id kept from the first answer. The post has no delegate, so the chain
    // does not wait for its outcome.
    const std::string form = "cid=" + loggerEscape(cid_.value_or("")) + "&productId=" + loggerEscape(productID_) +
                             "&pictureId=" + loggerEscape(fileId);
    post(linkPath, loggerFormContentType, loggerFormBytes(form), nullptr, false);
}

void SDKExceptionLogger::post(const char* path, const std::string& contentType, NSData body,
                              std::shared_ptr<NSURLConnectionDelegate> delegate, bool uncached) {
    const auto url = serviceURL(path);
    // A step that cannot be sent puts the status back to idle, since no connection callback would
    // do so.
    if (!url || !serviceAvailable()) {
        feedBackStatus_ = 0;
        return;
    }
    NSURLRequest request(*url);
    request.setHTTPMethod("POST");
    request.setValue(contentType, "Content-Type");
    request.setHTTPBody(std::move(body));
    // Only the attachment upload asks for this; the two form posts keep the request's default
    // cache policy and timeout.
    if (uncached) {
        request.setCachePolicy(NSURLRequestReloadIgnoringLocalCacheData);
        request.setTimeoutInterval(60);
    }
    NSURLConnection::connectionWithRequest(request, std::move(delegate));
}

// MARK: Answers

void SDKExceptionLogger::didReceiveResponse(const std::shared_ptr<NSURLConnection>&,
                                            const std::shared_ptr<NSURLResponse>& response) {
    // An error page is not an answer: it ends the report like a failed connection.
    const auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
    // Set anew by each response, so an earlier refusal does not carry over. A response that is not
    // HTTP has no status to judge and is accepted.
    answerRefused_ = http && (http->statusCode() < 200 || http->statusCode() > 299);
}

void SDKExceptionLogger::didReceiveData(const std::shared_ptr<NSURLConnection>&, const NSData& data) {
    // The body may come in several pieces, so it is collected here and read only when loading
    // finishes. The body of a refused answer is collected too and thrown away there.
    feedBackRespData_.insert(feedBackRespData_.end(), data.begin(), data.end());
}

void SDKExceptionLogger::connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) {
    if (answerRefused_) {
        answerRefused_ = false;
        VQLog("\nfeed back error : status: " + std::to_string(feedBackStatus_));
        feedBackRespData_.clear();
        feedBackStatus_ = 0;
        return;
    }
    // An empty answer holds neither a comment id nor a file id, so the chain stops.
    if (feedBackRespData_.empty()) {
        feedBackStatus_ = 0;
        return;
    }
    const auto url = connection->currentRequest().URL();
    const std::string address = url ? url->absoluteString() : std::string();
    const auto commentURL = serviceURL(commentPath);
    const auto uploadURL = serviceURL(uploadPath);
    // Both the status and the address must match, so an answer is read only as the step that is
    // being awaited.
    if (feedBackStatus_ == 1 && commentURL && address == commentURL->absoluteString()) {
        // The whole body is taken as the comment id. If it does not decode, cid_ is empty and the
        // linking form carries an empty cid.
        cid_ = PlatformStringFromData(feedBackRespData_, loggerEncoding);
        feedBackRespData_.clear();
        // The buffer is emptied and the status advanced before the upload starts: the upload's
        // answer needs a clean buffer and status 2, and a failed start must be able to set 0 last.
        feedBackStatus_ = 2;
        uploadFeedBackFile();
    } else if (feedBackStatus_ == 2 && uploadURL && address == uploadURL->absoluteString()) {
        const auto text = PlatformStringFromData(feedBackRespData_, loggerEncoding);
        feedBackRespData_.clear();
        const Json answer =
            text ? NSJSONSerialization::JSONObjectWithData(std::string_view(*text)).value_or(nullptr) : Json();
        if (answer.is_object()) {
            const auto success = answer.find("success");
            const auto fileId = answer.find("fileId");
            // Only the JSON value true counts as success; 1 or "true" does not.
            if (success != answer.end() && success->is_boolean() && success->get<bool>() && fileId != answer.end()) {
                if (fileId->is_string())
                    updateFeedBackFileId(fileId->get<std::string>());
                else if (fileId->is_number())
                    updateFeedBackFileId(JsonNumber::decimalText(*fileId).value_or(""));
            }
        }
        // The upload is over whatever the answer said, so the data is released and the chain is
        // idle even when nothing was linked.
        feedBackFile_ = std::nullopt;
        feedBackStatus_ = 0;
    }
}

void SDKExceptionLogger::didFailWithError(const std::shared_ptr<NSURLConnection>&, const NSErrorPtr&) {
    // The status is logged before it is reset, so the line shows which step failed: 1 for the
    // comment, 2 for the upload.
    VQLog("\nfeed back error : status: " + std::to_string(feedBackStatus_));
    feedBackRespData_.clear();
    feedBackStatus_ = 0;
}
