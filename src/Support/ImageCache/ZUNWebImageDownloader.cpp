/*
 * Runs image transfers on one NSURLSession and shares each transfer among the callers that asked
 * for the same URL. A request adds a caller to the download keyed by its URL and queues the key if
 * it is new; startWaiting turns queued keys into tasks while slots are free. The session delegate
 * feeds response, bytes and completion back by task identifier. The end of a transfer frees its
 * slot, starts the next one and decodes on a global queue. One mutex guards the shared state, and
 * caller blocks run after it is released.
 */
#include "Support/ImageCache/ZUNWebImageDownloader.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/UIKit/UIImage.h"

// The downloader is held weakly because a session keeps its delegate strongly until it is
// invalidated, which happens in the downloader's destructor. A strong pointer here would close a
// cycle and that destructor would not run.
class ZUNWebImageDownloaderSessionDelegate : public NSURLSessionDelegate {
public:
    std::weak_ptr<ZUNWebImageDownloader> downloader;
    void didReceiveResponse(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>& task,
                            const std::shared_ptr<NSURLResponse>& response,
                            std::function<void(NSURLSessionResponseDisposition)> completionHandler) override {
        if (auto d = downloader.lock()) d->received(task->taskIdentifier(), nullptr, response->expectedContentLength());
        // Answered even when the downloader is gone, since the task waits for this decision. Error
        // statuses are let through as well; finish() turns them into errors.
        completionHandler(NSURLSessionResponseAllow);
    }
    void didReceiveData(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionDataTask>& task,
                        const NSData& data) override {
        if (auto d = downloader.lock()) d->received(task->taskIdentifier(), &data, 0);
    }
    void didCompleteWithError(const std::shared_ptr<NSURLSession>&, const std::shared_ptr<NSURLSessionTask>& task,
                              const NSErrorPtr& error) override {
        if (auto d = downloader.lock()) d->finish(task->taskIdentifier(), task->response(), error);
    }
};

void ZUNWebImageDownloadToken::cancel() {
    if (auto downloader = downloader_.lock())
        downloader->cancel(std::static_pointer_cast<ZUNWebImageDownloadToken>(shared_from_this()));
}

// Rules kept under the mutex: an identifier in taskURLs has an entry in downloads whose task is
// set, and running is the number of those tasks. The waiting queues are looser: they may hold keys
// whose download is gone or already started, and startWaiting drops these.
struct ZUNWebImageDownloader::Impl {
    struct Caller {
        std::uint64_t id;
        ZUNWebImageDownloaderProgressBlock progress;
        ZUNWebImageDownloaderCompletedBlock completed;
        // Shared with the token, so a cancel still reaches the caller after finish() has moved it
        // out of the map.
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    struct Download {
        NSURL url;
        std::vector<Caller> callers;
        std::shared_ptr<NSURLSessionDataTask> task;  // set once started
        NSData data;
        long long expected = -1;
    };
    mutable std::mutex mutex;
    std::map<std::string, Download> downloads;
    std::map<unsigned long, std::string> taskURLs;  // task identifier → download
    std::deque<std::string> waiting, waitingLow;
    long running = 0;
    long limit = 6;
    double timeout = 15;
    std::uint64_t nextId = 1;
    std::shared_ptr<NSURLSession> session;
};

ZUNWebImageDownloader::ZUNWebImageDownloader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ZUNWebImageDownloader::~ZUNWebImageDownloader() {
    impl_->session->invalidateAndCancel();
}

std::shared_ptr<ZUNWebImageDownloader> ZUNWebImageDownloader::sharedDownloader() {
    static std::shared_ptr<ZUNWebImageDownloader> shared = downloader();
    return shared;
}

std::shared_ptr<ZUNWebImageDownloader> ZUNWebImageDownloader::downloader(
    std::shared_ptr<NSURLSessionConfiguration> configuration) {
    if (!configuration) configuration = NSURLSessionConfiguration::defaultSessionConfiguration();
    // The downloader keeps its own limit; the session must not add a lower one.
    configuration->HTTPMaximumConnectionsPerHost = 64;
    auto impl = std::make_unique<Impl>();
    auto delegate = std::make_shared<ZUNWebImageDownloaderSessionDelegate>();
    impl->session = NSURLSession::sessionWithConfiguration(
        configuration, delegate, dispatch_queue_create("ZUNWebImageDownloaderQueue", DISPATCH_QUEUE_SERIAL));
    auto result = std::make_shared<ZUNWebImageDownloader>(std::move(impl));
    // Set last because the session needs its delegate and the downloader needs the session. No
    // task exists yet, so no callback can come too early.
    delegate->downloader = result;
    return result;
}

long ZUNWebImageDownloader::maxConcurrentDownloads() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->limit;
}

void ZUNWebImageDownloader::setMaxConcurrentDownloads(long count) {
    {
        // The inner scope releases the mutex before startWaiting locks it again; std::mutex is not
        // recursive. Lowering the limit leaves running transfers alone: with 6 running and a new
        // limit of 2, nothing starts until running has dropped to 1.
        std::lock_guard lock(impl_->mutex);
        impl_->limit = std::max(1L, count);
    }
    startWaiting();
}

long ZUNWebImageDownloader::currentDownloadCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->running;
}

long ZUNWebImageDownloader::waitingDownloadCount() const {
    std::lock_guard lock(impl_->mutex);
    return long(impl_->waiting.size() + impl_->waitingLow.size());
}

double ZUNWebImageDownloader::downloadTimeout() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->timeout;
}

void ZUNWebImageDownloader::setDownloadTimeout(double seconds) {
    std::lock_guard lock(impl_->mutex);
    // Read when a task is created, so transfers already started keep the old value.
    impl_->timeout = seconds;
}

std::shared_ptr<ZUNWebImageDownloadToken> ZUNWebImageDownloader::downloadImageWithURL(
    const NSURL& url, ZUNWebImageDownloaderOptions options, ZUNWebImageDownloaderProgressBlock progress,
    ZUNWebImageDownloaderCompletedBlock completed) {
    const std::string scheme = url.scheme().value_or("");
    if (scheme != "http" && scheme != "https") {
        if (completed) {
            auto error = PlatformURLErrors::error(NSURLErrorUnsupportedURL, url);
            dispatch_async(dispatch_get_global_queue(0, 0),
                           [completed, error] { completed(nullptr, std::nullopt, error, true); });
        }
        return nullptr;
    }
    auto token = std::make_shared<ZUNWebImageDownloadToken>();
    token->downloader_ = std::static_pointer_cast<ZUNWebImageDownloader>(shared_from_this());
    token->url_ = url.absoluteString();
    {
        std::lock_guard lock(impl_->mutex);
        token->id_ = impl_->nextId++;
        // An existing download is left as it is, so a later request just adds a caller; the bytes
        // so far, the queue place and the priority stay those of the first request. Two requests
        // for one URL give one queued key and two callers.
        auto [it, added] = impl_->downloads.try_emplace(token->url_, Impl::Download{url, {}, nullptr, {}, -1});
        it->second.callers.push_back({token->id_, std::move(progress), std::move(completed), token->cancelled_});
        if (added)
            (options & ZUNWebImageDownloaderLowPriority ? impl_->waitingLow : impl_->waiting).push_back(token->url_);
    }
    startWaiting();
    return token;
}

void ZUNWebImageDownloader::startWaiting() {
    std::vector<std::shared_ptr<NSURLSessionDataTask>> toStart;
    {
        std::lock_guard lock(impl_->mutex);
        while (impl_->running < impl_->limit && (!impl_->waiting.empty() || !impl_->waitingLow.empty())) {
            // Chosen anew for each key, so a low priority download gets a slot just when the
            // normal queue is empty.
            auto& queue = impl_->waiting.empty() ? impl_->waitingLow : impl_->waiting;
            std::string key = queue.front();
            queue.pop_front();
            auto found = impl_->downloads.find(key);
            // Cancelling leaves the key in its queue. If the URL is then asked for again, the key
            // is queued twice: the first starts the download, the second finds its task set and is
            // dropped. A dropped key uses no slot.
            if (found == impl_->downloads.end() || found->second.task) continue;
            // The image cache keeps images; the URL cache would keep them twice.
            NSURLRequest request(found->second.url, NSURLRequestReloadIgnoringLocalCacheData, impl_->timeout);
            found->second.task = impl_->session->dataTaskWithRequest(request);
            // Registered before resume(), so the first callback already finds its download.
            impl_->taskURLs[found->second.task->taskIdentifier()] = key;
            ++impl_->running;
            toStart.push_back(found->second.task);
        }
    }
    for (auto& task : toStart) task->resume();
}

// Serves two delegate callbacks: without data it records the expected length, with data it appends
// and reports the recorded length instead of its argument. Progress carries the running total, not
// the chunk: for a length of 1000 and chunks of 300 and 200 the blocks get (0, 1000), (300, 1000)
// and (500, 1000).
void ZUNWebImageDownloader::received(unsigned long taskIdentifier, const NSData* data, long long expected) {
    std::vector<ZUNWebImageDownloaderProgressBlock> blocks;
    long long received = 0;
    {
        std::lock_guard lock(impl_->mutex);
        auto url = impl_->taskURLs.find(taskIdentifier);
        if (url == impl_->taskURLs.end()) return;
        auto& download = impl_->downloads.at(url->second);
        if (data)
            download.data.insert(download.data.end(), data->begin(), data->end());
        else
            download.expected = expected;
        received = static_cast<long long>(download.data.size());
        expected = download.expected;
        for (const auto& caller : download.callers)
            if (caller.progress) blocks.push_back(caller.progress);
    }
    // Run on copies without the lock, so a block may cancel or start a download without a
    // deadlock.
    for (const auto& block : blocks) block(received, expected);
}

void ZUNWebImageDownloader::finish(unsigned long taskIdentifier, std::shared_ptr<NSURLResponse> response,
                                   NSErrorPtr error) {
    std::vector<Impl::Caller> callers;
    std::string url;
    NSData data;
    {
        std::lock_guard lock(impl_->mutex);
        auto found = impl_->taskURLs.find(taskIdentifier);
        if (found == impl_->taskURLs.end()) return;  // cancelled by its last caller
        url = found->second;
        impl_->taskURLs.erase(found);
        auto download = impl_->downloads.find(url);
        callers = std::move(download->second.callers);
        data = std::move(download->second.data);
        // From here on a new request for this URL starts a fresh download.
        impl_->downloads.erase(download);
        --impl_->running;
    }
    // The slot is given away before decoding begins, so the next transfer does not wait for it.
    startWaiting();
    dispatch_async(dispatch_get_global_queue(0, 0), [url, data = std::move(data), response, error, callers] {
        std::shared_ptr<UIImage> image;
        NSErrorPtr failure = error;
        auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
        // An HTTP error ends as a normal completion with a body. Without this check an error page
        // would count as undecodable, and a picture sent with a 404 as a success.
        if (!failure && http && http->statusCode() >= 400) {
            failure = NSError::errorWithDomain(ZUNWebImageErrorDomain, http->statusCode(),
                                               Json{{"NSErrorFailingURLStringKey", url}});
        }
        if (!failure) {
            image = UIImage::imageWithData(data);
            if (!image || !image->CGImage()) {  // decoded here, not on the main thread
                image = nullptr;
                failure = NSError::errorWithDomain(ZUNWebImageErrorDomain, ZUNWebImageErrorUndecodable,
                                                   Json{{"NSErrorFailingURLStringKey", url}});
            }
        }
        for (const auto& caller : callers) {
            // A caller that cancelled while the image was decoded is skipped.
            if (!caller.completed || caller.cancelled->load()) continue;
            caller.completed(image, failure ? std::nullopt : std::optional<NSData>(data), failure, true);
        }
    });
}

void ZUNWebImageDownloader::cancel(const std::shared_ptr<ZUNWebImageDownloadToken>& token) {
    if (!token) return;
    std::shared_ptr<NSURLSessionDataTask> taskToCancel;
    {
        std::lock_guard lock(impl_->mutex);
        // Set before the lookup: once the transfer has finished, its entry is gone and this flag
        // alone keeps the completion block from running after the decode.
        token->cancelled_->store(true);
        auto found = impl_->downloads.find(token->url_);
        if (found == impl_->downloads.end()) return;
        auto& callers = found->second.callers;
        // Matching by id makes a second cancel harmless when others have since requested the URL:
        // no caller has that id, so their download goes on.
        std::erase_if(callers, [&](const Impl::Caller& c) { return c.id == token->id_; });
        if (!callers.empty()) return;
        taskToCancel = found->second.task;
        if (taskToCancel) {
            --impl_->running;
            // With the identifier gone, the completion callback of the cancelled task returns
            // early from finish(), so running is not lowered twice.
            impl_->taskURLs.erase(taskToCancel->taskIdentifier());
        }
        impl_->downloads.erase(found);
    }
    if (taskToCancel) taskToCancel->cancel();
    startWaiting();
}

void ZUNWebImageDownloader::cancelAllDownloads() {
    std::vector<std::shared_ptr<NSURLSessionDataTask>> tasks;
    {
        std::lock_guard lock(impl_->mutex);
        for (auto& [url, download] : impl_->downloads)
            if (download.task) tasks.push_back(download.task);
        for (auto& [url, download] : impl_->downloads)
            for (auto& caller : download.callers) caller.cancelled->store(true);
        impl_->downloads.clear();
        // Cleared together with running, so late callbacks of the cancelled tasks find no entry
        // and cannot push the count below zero. The completion blocks of the dropped downloads are
        // not called.
        impl_->taskURLs.clear();
        impl_->waiting.clear();
        impl_->waitingLow.clear();
        impl_->running = 0;
    }
    for (auto& task : tasks) task->cancel();
}
