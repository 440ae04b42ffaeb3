#include "Platform/AVFoundation/PlatformMediaResource.h"

#include <algorithm>
#include <cstring>

#include "Platform/AVFoundation/AVError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

namespace {
// A read this close ahead of the running load waits for it instead of
// moving the load.
constexpr std::int64_t kMediaResourceReadAhead = 64 * 1024;

class MediaResourceReader : public PlatformMediaByteReader {
public:
    explicit MediaResourceReader(std::shared_ptr<PlatformMediaResource> resource) : resource_(std::move(resource)) {}
    int read(std::uint8_t* buffer, int size) override {
        const int n = resource_->readAt(position_, buffer, size);
        if (n > 0) position_ += n;
        return n;
    }
    std::int64_t seek(std::int64_t offset) override {
        if (offset < 0) return -1;
        position_ = offset;
        return offset;
    }
    std::int64_t size() override { return resource_->waitForLength(); }

private:
    std::shared_ptr<PlatformMediaResource> resource_;
    std::int64_t position_ = 0;
};

// "bytes a-b/total": a and total (total negative for "*").
bool mediaResourceContentRange(const std::string& text, std::int64_t& start, std::int64_t& total) {
    if (text.rfind("bytes ", 0) != 0) return false;
    const auto dash = text.find('-', 6);
    const auto slash = text.find('/', 6);
    if (dash == std::string::npos || slash == std::string::npos || dash > slash) return false;
    const auto a = PlatformNumberText::integerFromText(text.substr(6, dash - 6));
    if (!a || *a < 0) return false;
    start = *a;
    const std::string totalText = text.substr(slash + 1);
    if (totalText == "*") {
        total = -1;
        return true;
    }
    const auto t = PlatformNumberText::integerFromText(totalText);
    if (!t || *t < start) return false;
    total = *t;
    return true;
}
}  // namespace

// The session's delegate: hands the news to the resource.
class PlatformMediaResourceDelegate : public NSURLSessionDelegate {
public:
    std::weak_ptr<PlatformMediaResource> resource;

    void didReceiveResponse(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>& task,
                            const std::shared_ptr<NSURLResponse>& response,
                            std::function<void(NSURLSessionResponseDisposition)> completionHandler) override {
        auto r = resource.lock();
        if (!r) {
            completionHandler(NSURLSessionResponseCancel);
            return;
        }
        int status = 200;
        std::int64_t start = 0, total = response->expectedContentLength();
        bool ranges = false;
        if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response)) {
            status = http->statusCode();
            ranges = http->valueForHTTPHeaderField("Accept-Ranges").value_or("") == "bytes";
            if (status == 206) {
                ranges = true;
                if (!mediaResourceContentRange(http->valueForHTTPHeaderField("Content-Range").value_or(""), start,
                                               total)) {
                    status = -206;  // a partial answer that does not say which part
                }
            }
        }
        r->taskReceivedResponse(task->taskIdentifier(), status, start, total, ranges);
        completionHandler(NSURLSessionResponseAllow);
    }
    void didReceiveData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>& task,
                        const NSData& data) override {
        if (auto r = resource.lock()) r->taskReceivedData(task->taskIdentifier(), data);
    }
    void didCompleteWithError(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>& task,
                              const NSErrorPtr& error) override {
        if (auto r = resource.lock()) r->taskCompleted(task->taskIdentifier(), error);
    }
};

PlatformMediaResource::PlatformMediaResource(NSURL url) : url_(std::move(url)) {}

PlatformMediaResource::~PlatformMediaResource() {
    if (session_) session_->invalidateAndCancel();
}

std::shared_ptr<PlatformMediaResource> PlatformMediaResource::load(const NSURL& url) {
    auto resource = std::make_shared<PlatformMediaResource>(url);
    resource->delegate_ = std::make_shared<PlatformMediaResourceDelegate>();
    resource->delegate_->resource = resource;
    resource->session_ = NSURLSession::sessionWithConfiguration(
        NSURLSessionConfiguration::defaultSessionConfiguration(), resource->delegate_,
        dispatch_queue_create("media resource", DISPATCH_QUEUE_SERIAL));
    std::lock_guard<std::mutex> lock(resource->mutex_);
    resource->startFetchLocked(0);
    return resource;
}

std::shared_ptr<PlatformMediaByteReader> PlatformMediaResource::reader() {
    return std::make_shared<MediaResourceReader>(shared_from_this());
}

void PlatformMediaResource::startFetchLocked(std::int64_t offset) {
    if (task_) task_->cancel();
    NSURLRequest request(url_);
    if (offset > 0) request.setValue("bytes=" + std::to_string(offset) + "-", "Range");
    task_ = session_->dataTaskWithRequest(request);
    taskNumber_ = task_->taskIdentifier();
    fetchStart_ = fetchAt_ = offset;
    fetching_ = true;
    task_->resume();
}

void PlatformMediaResource::addReceivedLocked(std::int64_t start, std::int64_t end) {
    if (end <= start) return;
    auto it = received_.upper_bound(start);
    if (it != received_.begin()) {
        auto before = std::prev(it);
        if (before->second >= start) {
            start = before->first;
            end = std::max(end, before->second);
            it = received_.erase(before);
        }
    }
    while (it != received_.end() && it->first <= end) {
        end = std::max(end, it->second);
        it = received_.erase(it);
    }
    received_[start] = end;
}

std::int64_t PlatformMediaResource::firstGapLocked() const {
    std::int64_t at = 0;
    for (const auto& [start, end] : received_) {
        if (start > at) return at;
        at = end;
    }
    return total_ < 0 || at < total_ ? at : -1;
}

void PlatformMediaResource::failLocked(NSErrorPtr error) {
    if (error_) return;
    error_ = std::move(error);
    fetching_ = false;
    if (task_) task_->cancel();
    changed_.notify_all();
}

int PlatformMediaResource::readAt(std::int64_t offset, std::uint8_t* buffer, int size) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (cancelled_ || error_) return -1;
        if (size <= 0 || (total_ >= 0 && offset >= total_)) return 0;
        auto it = received_.upper_bound(offset);
        if (it != received_.begin()) {
            auto range = std::prev(it);
            if (range->second > offset) {
                const auto n = static_cast<int>(std::min<std::int64_t>(size, range->second - offset));
                std::memcpy(buffer, bytes_.data() + offset, static_cast<std::size_t>(n));
                return n;
            }
        }
        if (answered_ && !fetching_ && total_ < 0) return 0;  // the whole unsized body came
        const bool comingSoon = fetching_ && offset >= fetchAt_ && offset < fetchAt_ + kMediaResourceReadAhead;
        if (answered_ && !comingSoon) {
            if (acceptsRanges_) {
                startFetchLocked(offset);
            } else if (!fetching_) {
                return -1;  // it will not come
            }
        }
        changed_.wait(lock);
    }
}

std::int64_t PlatformMediaResource::waitForLength() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return answered_ || error_ || cancelled_; });
    return total_;
}

void PlatformMediaResource::taskReceivedResponse(std::uint64_t task, int status, std::int64_t start, std::int64_t total,
                                                 bool acceptsRanges) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (task != taskNumber_ || error_) return;
    if (status == 200) {
        start = 0;  // the whole file, whatever was asked
    } else if (status != 206 || start != fetchStart_) {
        failLocked(NSError::errorWithDomain(
            AVFoundationErrorDomain, AVErrorUnknown,
            Json{{NSLocalizedDescriptionKey, status == 206 || status == -206
                                                 ? "The server answered another part than asked"
                                                 : "The server answered " + std::to_string(status)}}));
        notifyChange();
        return;
    }
    answered_ = true;
    acceptsRanges_ = acceptsRanges;
    fetchStart_ = fetchAt_ = start;
    if (total >= 0 && (status == 206 || start == 0)) {
        total_ = total;
        if (bytes_.size() < static_cast<std::size_t>(total)) bytes_.resize(static_cast<std::size_t>(total));
    }
    changed_.notify_all();
    notifyChange();
}

void PlatformMediaResource::taskReceivedData(std::uint64_t task, const NSData& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (task != taskNumber_ || error_ || cancelled_) return;
    std::int64_t n = static_cast<std::int64_t>(data.size());
    if (total_ >= 0) n = std::min(n, total_ - fetchAt_);
    if (n <= 0) return;
    if (bytes_.size() < static_cast<std::size_t>(fetchAt_ + n)) bytes_.resize(static_cast<std::size_t>(fetchAt_ + n));
    std::memcpy(bytes_.data() + fetchAt_, data.data(), static_cast<std::size_t>(n));
    addReceivedLocked(fetchAt_, fetchAt_ + n);
    fetchAt_ += n;
    changed_.notify_all();
    notifyChange();
}

void PlatformMediaResource::taskCompleted(std::uint64_t task, const NSErrorPtr& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (task != taskNumber_ || cancelled_ || error_) return;
    fetching_ = false;
    task_.reset();
    if (error) {
        failLocked(NSError::errorWithDomain(
            AVFoundationErrorDomain, AVErrorUnknown,
            Json{{NSLocalizedDescriptionKey, "The media could not be loaded: " + error->localizedDescription()},
                 {"NSUnderlyingErrorCode", error->code()},
                 {"NSUnderlyingErrorDomain", error->domain()}}));
    } else {
        if (total_ < 0) total_ = received_.empty() ? 0 : received_.rbegin()->second;
        const std::int64_t gap = firstGapLocked();
        if (gap >= 0) {
            if (acceptsRanges_) {
                startFetchLocked(gap);
            } else {
                failLocked(NSError::errorWithDomain(AVFoundationErrorDomain, AVErrorUnknown,
                                                    Json{{NSLocalizedDescriptionKey, "The answer ended early"}}));
            }
        }
    }
    changed_.notify_all();
    notifyChange();
}

std::vector<std::pair<std::int64_t, std::int64_t>> PlatformMediaResource::receivedRanges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {received_.begin(), received_.end()};
}

std::int64_t PlatformMediaResource::expectedLength() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
}

bool PlatformMediaResource::isComplete() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_ >= 0 && received_.size() == 1 && received_.begin()->first == 0 && received_.begin()->second == total_;
}

NSErrorPtr PlatformMediaResource::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

NSData PlatformMediaResource::completeBytes() const {
    if (!isComplete()) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

void PlatformMediaResource::setChangeHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    changeHandler_ = std::move(handler);
}

void PlatformMediaResource::notifyChange() {
    if (changePending_) return;
    changePending_ = true;
    std::weak_ptr<PlatformMediaResource> weak = weak_from_this();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->changePending_ = false;
            handler = self->changeHandler_;
        }
        if (handler) handler();
    });
}

void PlatformMediaResource::cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    fetching_ = false;
    if (task_) task_->cancel();
    task_.reset();
    changed_.notify_all();
}
