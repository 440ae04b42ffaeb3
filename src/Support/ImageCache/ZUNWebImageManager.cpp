/*
 * Answers image requests from the memory cache, then the disk cache, then the downloader, and
 * hands the result over on the main thread. Each load is an operation that can hold a disk query
 * and a download token, so that cancel() can stop the stage it is in. The later stages run in
 * callbacks that capture the manager strongly and the operation weakly, and they check for
 * cancellation before going on. The manager's mutex guards the failed URLs and the running set;
 * each operation has a mutex of its own for its flag and handles.
 */
#include "Support/ImageCache/ZUNWebImageManager.h"

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/UIKit/UIImage.h"

void ZUNWebImageOperation::cancel() {
    std::shared_ptr<ZUNImageCacheQuery> query;
    std::shared_ptr<ZUNWebImageDownloadToken> token;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
        // The handles are moved out under the lock and cancelled after it, so this mutex is not
        // held while the downloader takes its own. A token not stored yet is missed here;
        // download() checks the flag before it stores one.
        query = std::move(query_);
        token = std::move(token_);
    }
    if (query) query->cancel();
    if (token) token->cancel();
}

bool ZUNWebImageOperation::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

ZUNWebImageManager::ZUNWebImageManager(std::shared_ptr<ZUNImageCache> cache,
                                       std::shared_ptr<ZUNWebImageDownloader> downloader)
    : cache_(std::move(cache)), downloader_(std::move(downloader)) {}

std::shared_ptr<ZUNWebImageManager> ZUNWebImageManager::sharedManager() {
    static std::shared_ptr<ZUNWebImageManager> shared = manager();
    return shared;
}

// A manager has to be owned by a shared_ptr, since its callbacks get hold of it through
// shared_from_this().
std::shared_ptr<ZUNWebImageManager> ZUNWebImageManager::manager(std::shared_ptr<ZUNImageCache> cache,
                                                                std::shared_ptr<ZUNWebImageDownloader> downloader) {
    if (!cache) cache = ZUNImageCache::sharedImageCache();
    if (!downloader) downloader = ZUNWebImageDownloader::sharedDownloader();
    return std::make_shared<ZUNWebImageManager>(std::move(cache), std::move(downloader));
}

// A filter may give several URLs one key, and they then share a cache entry. Failed URLs are still
// recorded by their absolute text.
std::string ZUNWebImageManager::cacheKeyForURL(const std::optional<NSURL>& url) const {
    if (!url) return "";
    return cacheKeyFilter ? cacheKeyFilter(*url) : url->absoluteString();
}

bool ZUNWebImageManager::cachedImageExistsForURL(const NSURL& url) {
    std::string key = cacheKeyForURL(url);
    return cache_->imageFromMemoryCacheForKey(key) || cache_->diskImageExistsWithKey(key);
}

bool ZUNWebImageManager::isRunning() const {
    std::lock_guard lock(mutex_);
    return !running_.empty();
}

void ZUNWebImageManager::cancelAll() {
    std::set<std::shared_ptr<ZUNWebImageOperation>> running;
    {
        std::lock_guard lock(mutex_);
        // The local set keeps the operations alive until each has been cancelled, with the
        // manager's mutex already released.
        running.swap(running_);
    }
    for (const auto& operation : running) operation->cancel();
}

void ZUNWebImageManager::finished(const std::shared_ptr<ZUNWebImageOperation>& operation) {
    std::lock_guard lock(mutex_);
    running_.erase(operation);
}

void ZUNWebImageManager::deliver(const std::shared_ptr<ZUNWebImageOperation>& operation,
                                 ZUNWebImageCompletionWithFinishedBlock block, std::shared_ptr<UIImage> image,
                                 NSErrorPtr error, ZUNImageCacheType type, std::optional<NSURL> url) {
    if (!NSThread::isMainThread()) {
        auto self = std::static_pointer_cast<ZUNWebImageManager>(shared_from_this());
        dispatch_async(dispatch_get_main_queue(), [self, operation, block = std::move(block), image = std::move(image),
                                                   error = std::move(error), type, url = std::move(url)]() mutable {
            self->deliver(operation, std::move(block), std::move(image), std::move(error), type, std::move(url));
        });
        return;
    }
    // Comes before the check, so a cancelled operation leaves the set too, and before the block,
    // so isRunning() no longer counts this load inside it. No lock is held when the block runs, so
    // it may start another load.
    finished(operation);
    // Checked on the main thread, where views cancel: a cancelled load never
    // reaches its view.
    if (operation->isCancelled()) return;
    block(image, error, type, true, url);
}

std::shared_ptr<ZUNWebImageOperation> ZUNWebImageManager::downloadImageWithURL(
    const std::optional<NSURL>& url, ZUNWebImageOptions options, ZUNWebImageDownloaderProgressBlock progress,
    ZUNWebImageCompletionWithFinishedBlock completed) {
    if (!completed) return nullptr;
    auto operation = std::make_shared<ZUNWebImageOperation>();
    {
        std::lock_guard lock(mutex_);
        // The set owns the operation while the callbacks hold it weakly, so a caller may drop the
        // returned pointer without ending the load.
        running_.insert(operation);
    }
    if (!url || url->absoluteString().empty()) {
        auto self = std::static_pointer_cast<ZUNWebImageManager>(shared_from_this());
        auto error = PlatformURLErrors::error(NSURLErrorFileDoesNotExist, std::nullopt);
        // The caller gets no operation here, so cancelAll() is the one way to stop this block.
        dispatch_async(dispatch_get_main_queue(), [self, operation, completed, error] {
            self->finished(operation);
            if (!operation->isCancelled()) completed(nullptr, error, ZUNImageCacheType::None, true, std::nullopt);
        });
        return nullptr;
    }
    bool failedBefore;
    {
        std::lock_guard lock(mutex_);
        // Looked up ahead of both caches: a listed URL fails without the retry flag even if its
        // key has an image.
        failedBefore = failedURLs_.count(url->absoluteString()) > 0;
    }
    if (failedBefore && !(options & ZUNWebImageRetryFailed)) {
        auto error = PlatformURLErrors::error(NSURLErrorFileDoesNotExist, url);
        auto self = std::static_pointer_cast<ZUNWebImageManager>(shared_from_this());
        dispatch_async(dispatch_get_main_queue(), [self, operation, completed, error, u = *url] {
            self->finished(operation);
            if (!operation->isCancelled()) completed(nullptr, error, ZUNImageCacheType::None, true, u);
        });
        return operation;
    }
    const std::string key = cacheKeyForURL(url);
    if (auto image = cache_->imageFromMemoryCacheForKey(key)) {
        deliver(operation, std::move(completed), image, nullptr, ZUNImageCacheType::Memory, *url);
        return operation;
    }
    auto self = std::static_pointer_cast<ZUNWebImageManager>(shared_from_this());
    std::weak_ptr<ZUNWebImageOperation> weakOperation = operation;
    auto query = cache_->queryDiskCacheForKey(key, [self, weakOperation, u = *url, key, options, progress, completed](
                                                       std::shared_ptr<UIImage> image, ZUNImageCacheType type) {
        // The operation may have been cancelled during the disk lookup, or released after
        // cancelAll(); in both cases no download starts.
        auto operation = weakOperation.lock();
        if (!operation || operation->isCancelled()) {
            if (operation) self->finished(operation);
            return;
        }
        if (image) return self->deliver(operation, completed, image, nullptr, type, u);
        self->download(operation, u, key, options, progress, completed);
    });
    // A cancel that comes before the query is stored is caught by the checks in the callback above
    // and in download().
    std::lock_guard lock(operation->mutex_);
    operation->query_ = std::move(query);
    return operation;
}

void ZUNWebImageManager::download(const std::shared_ptr<ZUNWebImageOperation>& operation, const NSURL& url,
                                  const std::string& key, ZUNWebImageOptions options,
                                  ZUNWebImageDownloaderProgressBlock progress,
                                  ZUNWebImageCompletionWithFinishedBlock completed) {
    auto self = std::static_pointer_cast<ZUNWebImageManager>(shared_from_this());
    std::weak_ptr<ZUNWebImageOperation> weakOperation = operation;
    auto token = downloader_->downloadImageWithURL(
        url, options & ZUNWebImageLowPriority ? ZUNWebImageDownloaderLowPriority : 0, std::move(progress),
        [self, weakOperation, url, key, options, completed](std::shared_ptr<UIImage> image, std::optional<NSData> data,
                                                            NSErrorPtr error, bool) {
            auto operation = weakOperation.lock();
            if (!operation || operation->isCancelled()) return;
            if (error) {
                long code = error->code();
                // Transient failures say nothing about the URL, so it is not listed. A 404 or
                // undecodable bytes come with another domain and are listed. So is an unsupported
                // scheme: its first request reports NSURLErrorUnsupportedURL, the next one without
                // the retry flag NSURLErrorFileDoesNotExist.
                bool transient = error->domain() == NSURLErrorDomain &&
                                 (code == NSURLErrorCancelled || code == NSURLErrorNotConnectedToInternet ||
                                  code == NSURLErrorTimedOut || code == NSURLErrorNetworkConnectionLost);
                if (!transient) {
                    std::lock_guard lock(self->mutex_);
                    self->failedURLs_.insert(url.absoluteString());
                }
            } else {
                // A URL already listed when its load began gets this far with the retry flag
                // alone, so that is when an entry is removed.
                if (options & ZUNWebImageRetryFailed) {
                    std::lock_guard lock(self->mutex_);
                    self->failedURLs_.erase(url.absoluteString());
                }
                self->cache_->storeImage(image, false, data, key, !(options & ZUNWebImageCacheMemoryOnly));
            }
            self->deliver(operation, completed, image, error, ZUNImageCacheType::None, url);
        });
    if (!token) return;  // the block reports the refusal
    std::lock_guard lock(operation->mutex_);
    // cancel() may have run after the download started but while token_ was still empty, and so
    // had nothing to stop. Without this check the transfer would go on for nobody.
    if (operation->cancelled_) {
        token->cancel();
        return;
    }
    operation->token_ = std::move(token);
}
