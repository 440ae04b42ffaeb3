#include "Platform/CFNetwork/PlatformFileURLProtocol.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "Platform/CFNetwork/NSURLError.h"

namespace {
constexpr std::size_t kPieceSize = 256 * 1024;

std::string fileProtocolLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}
}  // namespace

PlatformFileURLProtocol::~PlatformFileURLProtocol() {
    if (file_) std::fclose(file_);
}

bool PlatformFileURLProtocol::canInitWithRequest(const NSURLRequest& request) {
    return request.URL() && request.URL()->scheme() && fileProtocolLower(*request.URL()->scheme()) == "file";
}

std::string PlatformFileURLProtocol::MIMETypeForPathExtension(const std::string& extension) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {"html", "text/html"},        {"htm", "text/html"},
        {"css", "text/css"},          {"js", "application/javascript"},
        {"json", "application/json"}, {"txt", "text/plain"},
        {"xml", "text/xml"},          {"plist", "application/x-plist"},
        {"png", "image/png"},         {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},       {"gif", "image/gif"},
        {"webp", "image/webp"},       {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},      {"pdf", "application/pdf"},
        {"zip", "application/zip"},   {"mp3", "audio/mpeg"},
        {"m4a", "audio/mp4"},         {"mp4", "video/mp4"},
        {"mov", "video/quicktime"},   {"woff", "font/woff"},
        {"ttf", "font/ttf"},
    };
    const std::string key = fileProtocolLower(extension);
    for (const auto& [ext, type] : kTypes)
        if (key == ext) return type;
    return "application/octet-stream";
}

void PlatformFileURLProtocol::startLoading() {
    auto self = this->self<PlatformFileURLProtocol>();
    const NSURL& url = *request().URL();
    const std::string path = url.path();
    struct stat info {};
    long failure = 0;
    if (::stat(path.c_str(), &info) != 0) {
        failure = errno == EACCES ? NSURLErrorNoPermissionsToReadFile : NSURLErrorFileDoesNotExist;
    } else if (S_ISDIR(info.st_mode)) {
        failure = NSURLErrorFileIsDirectory;
    } else if (!(file_ = std::fopen(path.c_str(), "rb"))) {
        failure = errno == EACCES ? NSURLErrorNoPermissionsToReadFile : NSURLErrorFileDoesNotExist;
    }
    if (failure) {
        client()->didFailWithError(self, PlatformURLErrors::error(failure, url));
        return;
    }
    auto response = std::make_shared<NSURLResponse>(url, MIMETypeForPathExtension(url.pathExtension()),
                                                    static_cast<std::int64_t>(info.st_size), std::nullopt);
    client()->didReceiveResponse(self, response, NSURLCacheStorageNotAllowed);
    // Pieces are read one queued block at a time, so stopLoading (queued on
    // the same queue) can end a long read between two pieces.
    queue_ = dispatch_queue_create("PlatformFileURLProtocol", DISPATCH_QUEUE_SERIAL);
    readNext();
}

void PlatformFileURLProtocol::readNext() {
    auto self = this->self<PlatformFileURLProtocol>();
    if (stopped_) return;
    NSData piece(kPieceSize);
    const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_);
    if (n > 0) {
        piece.resize(n);
        client()->didLoadData(self, piece);
        dispatch_async(queue_, [self] { self->readNext(); });
        return;
    }
    const bool failed = std::ferror(file_);
    std::fclose(file_);
    file_ = nullptr;
    if (failed) {
        client()->didFailWithError(self, PlatformURLErrors::error(NSURLErrorResourceUnavailable, *request().URL()));
    } else {
        client()->didFinishLoading(self);
    }
}

void PlatformFileURLProtocol::stopLoading() {
    stopped_ = true;
}
