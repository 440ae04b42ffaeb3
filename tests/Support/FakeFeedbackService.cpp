#include "FakeFeedbackService.h"

#include <algorithm>
#include <cctype>

#include "Platform/Foundation/NSStringEncoding.h"

namespace {

constexpr const char* feedbackBoundary = "---------------------------147378yjzmmhywcltrlf6641449";

int feedbackHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Strict: unreserved characters and %XX only.
std::optional<std::string> feedbackDecodeValue(const std::string& value) {
    NSData bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '%') {
            if (i + 2 >= value.size()) return std::nullopt;
            const int high = feedbackHexValue(value[i + 1]), low = feedbackHexValue(value[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~') {
            bytes.push_back(static_cast<std::uint8_t>(c));
        } else {
            return std::nullopt;
        }
    }
    return PlatformStringFromData(bytes, "GB18030");
}

}  // namespace

FakeFeedbackService::FakeFeedbackService(std::string formID, std::string productID)
    : formID_(std::move(formID)), productID_(std::move(productID)) {
    server_.route("POST", "/ft/commentInner.fb", [this](const FakeHTTPRequest& r) { return handleComment(r); });
    server_.route("POST", "/ft/file.fb", [this](const FakeHTTPRequest& r) { return handleUpload(r); });
    server_.route("POST", "/ft/upCmtAttach.fb", [this](const FakeHTTPRequest& r) { return handleLink(r); });
}

std::optional<std::vector<std::string>> FakeFeedbackService::decodeForm(const std::string& body,
                                                                        const std::vector<std::string>& names) {
    std::vector<std::string> values;
    std::size_t at = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t end = i + 1 < names.size() ? body.find('&', at) : body.size();
        if (end == std::string::npos) return std::nullopt;
        const std::string pair = body.substr(at, end - at);
        const std::string prefix = names[i] + "=";
        if (pair.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        auto value = feedbackDecodeValue(pair.substr(prefix.size()));
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
        at = end + 1;
    }
    return values;
}

FakeHTTPAnswer FakeFeedbackService::reject(const std::string& path, std::string reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    rejections_.push_back({path, std::move(reason)});
    return FakeHTTPAnswer::text(400, "");
}

FakeHTTPAnswer FakeFeedbackService::handleComment(const FakeHTTPRequest& request) {
    if (request.query != std::optional<std::string>("cid")) return reject(request.target, "query is not \"cid\"");
    if (request.header("Content-Type") != std::optional<std::string>("application/x-www-form-urlencoded"))
        return reject(request.target, "content type");
    const auto values =
        decodeForm(request.bodyText(), {"feedbackId", "productId", "userName", "title", "content", "resolution"});
    if (!values)
        return reject(request.target, "form not strictly escaped or fields out of order: " + request.bodyText());
    Comment comment{(*values)[0], (*values)[1], (*values)[2], (*values)[3], (*values)[4], (*values)[5]};
    if (comment.feedbackId != formID_ || comment.productId != productID_) return reject(request.target, "numbers");
    if (comment.userName != "VQSDK") return reject(request.target, "userName");
    std::lock_guard<std::mutex> lock(mutex_);
    comments_.push_back(comment);
    givenIDs_.push_back(std::to_string(7000 + comments_.size()));
    const auto id = PlatformDataFromString(givenIDs_.back(), "GB18030").value_or(NSData{});
    FakeHTTPAnswer answer = FakeHTTPAnswer::text(200, "", "text/plain; charset=GB18030");
    answer.body = id;
    return answer;
}

FakeHTTPAnswer FakeFeedbackService::handleUpload(const FakeHTTPRequest& request) {
    if (request.query != std::optional<std::string>("op=up")) return reject(request.target, "query is not \"op=up\"");
    if (request.header("Content-Type") != "multipart/form-data; boundary=" + std::string(feedbackBoundary))
        return reject(request.target, "content type");
    const std::string head = "\r\n--" + std::string(feedbackBoundary) +
                             "\r\nContent-Disposition: form-data; name=\"Filedata\"; filename=\"dddd\"\r\n"
                             "Content-Type: application/octet-stream; charset=UTF-8\r\n\r\n";
    const std::string tail = "\r\n--" + std::string(feedbackBoundary) + "--\r\n";
    const NSData& body = request.body;
    if (body.size() < head.size() + tail.size() || !std::equal(head.begin(), head.end(), body.begin()) ||
        !std::equal(tail.begin(), tail.end(), body.end() - static_cast<std::ptrdiff_t>(tail.size())))
        return reject(request.target, "multipart body");
    std::lock_guard<std::mutex> lock(mutex_);
    uploads_.emplace_back(body.begin() + static_cast<std::ptrdiff_t>(head.size()),
                          body.end() - static_cast<std::ptrdiff_t>(tail.size()));
    if (uploadAnswer_) {
        auto answer = std::move(*uploadAnswer_);
        uploadAnswer_.reset();
        return answer;
    }
    return FakeHTTPAnswer::json(200, "{\"success\":true,\"fileId\":\"f" + std::to_string(uploads_.size()) + "\"}");
}

FakeHTTPAnswer FakeFeedbackService::handleLink(const FakeHTTPRequest& request) {
    if (request.header("Content-Type") != std::optional<std::string>("application/x-www-form-urlencoded"))
        return reject(request.target, "content type");
    const auto values = decodeForm(request.bodyText(), {"cid", "productId", "pictureId"});
    if (!values) return reject(request.target, "link form: " + request.bodyText());
    Link link{(*values)[0], (*values)[1], (*values)[2]};
    if (link.productId != productID_) return reject(request.target, "productId");
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::find(givenIDs_.begin(), givenIDs_.end(), link.cid) == givenIDs_.end()) {
        rejections_.push_back({request.target, "unknown cid " + link.cid});
        return FakeHTTPAnswer::text(400, "");
    }
    links_.push_back(link);
    return FakeHTTPAnswer::text(200, "ok");
}

void FakeFeedbackService::setUploadAnswer(FakeHTTPAnswer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    uploadAnswer_ = std::move(answer);
}

std::vector<FakeFeedbackService::Comment> FakeFeedbackService::comments() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return comments_;
}
std::vector<NSData> FakeFeedbackService::uploads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}
std::vector<FakeFeedbackService::Link> FakeFeedbackService::links() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return links_;
}
std::vector<FakeFeedbackService::Rejection> FakeFeedbackService::rejections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rejections_;
}
