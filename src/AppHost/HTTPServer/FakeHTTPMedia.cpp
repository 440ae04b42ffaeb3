#include "AppHost/HTTPServer/FakeHTTPMedia.h"

#include <chrono>
#include <thread>

#include "Platform/Foundation/PlatformNumberText.h"

std::shared_ptr<FakeHTTPMedia> FakeHTTPMedia::make(NSData body, std::string contentType) {
    return std::make_shared<FakeHTTPMedia>(std::move(body), std::move(contentType));
}

FakeHTTPMedia::FakeHTTPMedia(NSData body, std::string contentType)
    : body_(std::move(body)), contentType_(std::move(contentType)) {}

void FakeHTTPMedia::serveOn(FakeHTTPServer& server, const std::string& path) {
    std::weak_ptr<FakeHTTPMedia> weak = shared_from_this();
    const auto handler = [weak](const FakeHTTPRequest& request) {
        auto media = weak.lock();
        return media ? media->answer(request) : FakeHTTPAnswer::text(404, "gone");
    };
    server.route("GET", path, handler);
    server.route("HEAD", path, handler);
}

void FakeHTTPMedia::setByteBudget(std::optional<std::uint64_t> totalBytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = totalBytes;
}

void FakeHTTPMedia::allowMore(std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = budget_.value_or(sent_) + bytes;
}

std::uint64_t FakeHTTPMedia::bytesSent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

bool FakeHTTPMedia::waitForBytesSent(std::uint64_t bytes, double timeoutSeconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (bytesSent() < bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void FakeHTTPMedia::setPieceSize(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    pieceSize_ = bytes > 0 ? bytes : 1;
}

void FakeHTTPMedia::setPieceDelay(double realSeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    pieceDelay_ = realSeconds;
}

void FakeHTTPMedia::setAcceptsRanges(bool accepts) {
    std::lock_guard<std::mutex> lock(mutex_);
    acceptsRanges_ = accepts;
}

void FakeHTTPMedia::failWith(int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    failStatus_ = status;
}

std::vector<std::string> FakeHTTPMedia::rangesAsked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

std::vector<std::string> FakeHTTPMedia::rangeViolations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return violations_;
}

std::size_t FakeHTTPMedia::take(std::size_t wanted) {
    double delay;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (budget_ && *budget_ <= sent_) return 0;
        const std::size_t n =
            budget_ ? static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *budget_ - sent_)) : wanted;
        sent_ += n;
        delay = pieceDelay_;
        if (delay <= 0) return n;
        // Pause outside the lock, then hand the piece over.
        wanted = n;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    return wanted;
}

FakeHTTPAnswer FakeHTTPMedia::answer(const FakeHTTPRequest& request) {
    const auto rangeField = request.header("Range");
    std::size_t pieceSize;
    bool acceptsRanges;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(rangeField.value_or(""));
        if (failStatus_ != 0) return FakeHTTPAnswer::text(failStatus_, "failing as asked");
        pieceSize = pieceSize_;
        acceptsRanges = acceptsRanges_;
    }
    const std::uint64_t size = body_.size();
    std::uint64_t first = 0, last = size == 0 ? 0 : size - 1;
    bool partial = false;
    if (rangeField && acceptsRanges) {
        const std::string& text = *rangeField;
        bool ok = text.rfind("bytes=", 0) == 0 && text.find(',') == std::string::npos;
        if (ok) {
            const std::string spec = text.substr(6);
            const auto dash = spec.find('-');
            ok = dash != std::string::npos;
            if (ok) {
                const auto a = PlatformNumberText::integerFromText(spec.substr(0, dash), false);
                const auto b = PlatformNumberText::integerFromText(spec.substr(dash + 1), false);
                if (dash == 0) {  // the last n bytes
                    ok = b && *b > 0;
                    if (ok) first = size - std::min<std::uint64_t>(size, static_cast<std::uint64_t>(*b));
                } else {
                    ok = a && (dash + 1 == spec.size() || (b && *b >= *a));
                    if (ok) {
                        first = static_cast<std::uint64_t>(*a);
                        if (b) last = std::min<std::uint64_t>(last, static_cast<std::uint64_t>(*b));
                    }
                }
                ok = ok && first < size;
            }
        }
        if (!ok) {
            std::lock_guard<std::mutex> lock(mutex_);
            violations_.push_back(text);
            return FakeHTTPAnswer::text(416, "").header("Content-Range", "bytes */" + std::to_string(size));
        }
        partial = true;
    }
    FakeHTTPAnswer answer;
    answer.status = partial ? 206 : 200;
    answer.body.assign(body_.begin() + static_cast<std::ptrdiff_t>(first),
                       size == 0 ? body_.end() : body_.begin() + static_cast<std::ptrdiff_t>(last + 1));
    answer.header("Content-Type", contentType_);
    if (acceptsRanges) answer.header("Accept-Ranges", "bytes");
    if (partial) {
        answer.header("Content-Range",
                      "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
    }
    answer.pieceSize = pieceSize;
    if (request.method != "HEAD") {
        std::weak_ptr<FakeHTTPMedia> weak = shared_from_this();
        answer.pace = [weak](std::size_t wanted) -> std::size_t {
            auto media = weak.lock();
            return media ? media->take(wanted) : wanted;
        };
    }
    return answer;
}
