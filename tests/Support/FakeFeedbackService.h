#pragma once
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeHTTPServer.h"
#include "Platform/Foundation/NSData.h"

// The feedback service that takes the messenger SDK's failure reports, as
// tests see it: a FakeHTTPServer on 127.0.0.1 with three POST endpoints. It
// checks every request the way the service reads it and keeps what it
// understood.
//
// "/ft/commentInner.fb?cid": Content-Type "application/x-www-form-urlencoded";
// the body is exactly the fields feedbackId, productId, userName, title,
// content, resolution in that order, "name=value" joined by "&", every value
// made only of unreserved characters and "%XX" escapes that decode to GB 18030
// text; feedbackId and productId are the expected numbers, userName "VQSDK".
// Answers the next comment id ("7001", "7002", …) as GB 18030 text.
// "/ft/file.fb?op=up": Content-Type "multipart/form-data; boundary=<the
// SDK's boundary>"; the body is the one-part form the SDK writes, byte for
// byte around the attachment. Answers {"success": true, "fileId": "f<n>"}
// unless an upload answer is scripted.
// "/ft/upCmtAttach.fb": the fields cid, productId, pictureId, escaped the same
// way; cid a comment id it gave out.
// A failed check is recorded with its reason and answered 400 with an empty
// body.
class FakeFeedbackService {
public:
    struct Comment {
        std::string feedbackId, productId, userName, title, content, resolution;
    };
    struct Link {
        std::string cid, productId, pictureId;
    };
    struct Rejection {
        std::string path;
        std::string reason;
    };

    FakeFeedbackService(std::string formID, std::string productID);

    std::string baseURL() const { return server_.baseURL(); }
    FakeHTTPServer& server() { return server_; }

    // The next upload's answer instead of the default.
    void setUploadAnswer(FakeHTTPAnswer answer);

    std::vector<Comment> comments() const;
    std::vector<NSData> uploads() const;  // the attachments
    std::vector<Link> links() const;
    std::vector<Rejection> rejections() const;

    // The form's values, decoded (percent escapes, then GB 18030); none when
    // the form does not have exactly those names in that order or a value is
    // not strictly escaped.
    static std::optional<std::vector<std::string>> decodeForm(const std::string& body,
                                                              const std::vector<std::string>& names);

private:
    FakeHTTPAnswer reject(const std::string& path, std::string reason);
    FakeHTTPAnswer handleComment(const FakeHTTPRequest& request);
    FakeHTTPAnswer handleUpload(const FakeHTTPRequest& request);
    FakeHTTPAnswer handleLink(const FakeHTTPRequest& request);

    const std::string formID_;
    const std::string productID_;
    mutable std::mutex mutex_;
    std::vector<Comment> comments_;
    std::vector<NSData> uploads_;
    std::vector<Link> links_;
    std::vector<Rejection> rejections_;
    std::vector<std::string> givenIDs_;
    std::optional<FakeHTTPAnswer> uploadAnswer_;
    FakeHTTPServer server_;
};
