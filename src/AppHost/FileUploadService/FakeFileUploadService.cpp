#include "AppHost/FileUploadService/FakeFileUploadService.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

namespace fs = std::filesystem;

FakeFileUploadService::FakeFileUploadService(std::string project) : project_(std::move(project)) {
    http_.setFallback([this](const FakeHTTPRequest& request) { return handle(request); });
}

FakeFileUploadService::~FakeFileUploadService() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    released_.notify_all();
    http_.stop();
}

void FakeFileUploadService::acceptToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    tokens_.insert(token);
}

void FakeFileUploadService::setFailure(Failure failure, int count) {
    std::lock_guard lock(mutex_);
    failure_ = failure;
    failureCount_ = count;
}

void FakeFileUploadService::useAsConfiguredService(const fs::path& bundleFolder) const {
    const fs::path file = bundleFolder / "configuration.plist";
    std::string configuration;
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        configuration = text.str();
    }
    static const std::regex development(R"((<key>DevelopmentURL</key>\s*<string>)[^<]*(</string>))");
    const std::string replaced = std::regex_replace(configuration, development, "$1" + baseURL() + "$2");
    if (replaced == configuration) throw std::runtime_error("configuration.plist has no FilePickerService to point");
    fs::remove(file);  // may be a link into resources/
    std::ofstream(file) << replaced;
}

bool FakeFileUploadService::holdGaveUp() const {
    std::lock_guard lock(mutex_);
    return holdGaveUp_;
}

void FakeFileUploadService::holdAnswers() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void FakeFileUploadService::releaseAnswers() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

void FakeFileUploadService::holdAnswersUntilUploads(std::size_t count) {
    std::lock_guard lock(mutex_);
    holdUntil_ = count;
}

int FakeFileUploadService::uploadCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(urls_.size());
}

std::size_t FakeFileUploadService::uploadRequestCount() const {
    std::lock_guard lock(mutex_);
    return uploadRequests_;
}

std::vector<std::string> FakeFileUploadService::storedURLs() const {
    std::lock_guard lock(mutex_);
    return urls_;
}

std::optional<NSData> FakeFileUploadService::storedFile(const std::string& url) const {
    std::lock_guard lock(mutex_);
    const auto it = files_.find(url);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::string FakeFileUploadService::signatureFor(const std::string& url) {
    return "sig:" + std::to_string(std::hash<std::string>{}(url) % 1000000007);
}

FakeHTTPAnswer FakeFileUploadService::handle(const FakeHTTPRequest& request) {
    if (request.method == "GET") return serve(request);
    if (request.method != "POST" || request.path != "/" + project_ + "/file/new/") {
        return FakeHTTPAnswer::text(404, "Project Not Found");
    }
    Failure failure;
    {
        std::lock_guard lock(mutex_);
        ++uploadRequests_;
        arrived_.notify_all();
        failure = failure_;
        if (failure_ != Failure::None && failureCount_ > 0 && --failureCount_ == 0) failure_ = Failure::None;
    }
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, std::chrono::seconds(10), [this] { return uploadRequests_ >= holdUntil_; }))
            holdGaveUp_ = true;
        released_.wait(lock, [this] { return stopped_ || !held_; });
    }
    switch (failure) {
        case Failure::RefuseToken:
            return FakeHTTPAnswer::text(401, "Invalid Token");
        case Failure::ServerError:
            return FakeHTTPAnswer::text(503, "busy");
        case Failure::DropConnection:
            return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::CloseWithoutAnswer);
        case Failure::NoAnswer:
            return FakeHTTPAnswer::failing(FakeHTTPAnswer::Fault::Hang);
        case Failure::NotJSON:
            return FakeHTTPAnswer::text(200, "<html>ok</html>", "text/html");
        case Failure::None:
            break;
    }
    const auto token = request.header("Authorization");
    if (!token || token->empty()) return FakeHTTPAnswer::text(401, "Require Token");
    {
        std::lock_guard lock(mutex_);
        if (!tokens_.count(*token)) return FakeHTTPAnswer::text(401, "Invalid Token");
    }
    const auto length = request.header("Content-Length");
    if (!length || *length != std::to_string(request.bodyLength) || request.bodyLength == 0) {
        return FakeHTTPAnswer::text(400, "File Size Invalid");
    }
    std::string url;
    {
        std::lock_guard lock(mutex_);
        url = baseURL() + "/" + project_ + "/files/" + std::to_string(urls_.size() + 1) + ".jpeg";
        urls_.push_back(url);
        files_[url] = request.body;
    }
    return FakeHTTPAnswer::json(200, "{\"url\": \"" + url + "\"}").header("X-Qwds-Signature", signatureFor(url));
}

FakeHTTPAnswer FakeFileUploadService::serve(const FakeHTTPRequest& request) {
    const auto stored = storedFile(baseURL() + request.path);
    if (!stored) return FakeHTTPAnswer::text(404, "File Not Found");
    if (!request.query) {
        FakeHTTPAnswer answer;
        answer.body = *stored;
        return answer.header("Content-Type", "image/jpeg");
    }
    static const std::regex resize(R"(fop=imageView/([0-2])/w/(\d+)/h/(\d+)/q/(\d+))");
    std::smatch match;
    const std::string query = *request.query;
    if (!std::regex_search(query, match, resize)) {
        FakeHTTPAnswer answer;
        answer.body = *stored;
        return answer.header("Content-Type", "image/jpeg");
    }
    const int mode = std::stoi(match[1]);
    const double w = std::stod(match[2]);
    const double h = std::stod(match[3]);
    const int q = std::stoi(match[4]);
    const auto image = UIImage::imageWithData(*stored);
    if (!image || w <= 0 || h <= 0 || w > 8192 || h > 8192) return FakeHTTPAnswer::text(400, "File Type Invalid");
    const CGSize source = image->size();
    const double fit = std::min(w / source.width, h / source.height);
    const double fill = std::max(w / source.width, h / source.height);
    const double scale = mode == 2 ? fit : fill;
    CGSize drawn{std::round(source.width * scale), std::round(source.height * scale)};
    const CGSize canvas = mode == 0 ? CGSize{w, h} : drawn;
    UIGraphicsBeginImageContextWithOptions(canvas, true, 1);
    image->drawInRect(CGRect{{(canvas.width - drawn.width) / 2, (canvas.height - drawn.height) / 2}, drawn});
    const auto resized = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    const auto jpeg = UIImageJPEGRepresentation(resized, q / 100.0);
    if (!jpeg) return FakeHTTPAnswer::text(500, "Server Error");
    FakeHTTPAnswer answer;
    answer.body = *jpeg;
    return answer.header("Content-Type", "image/jpeg");
}
