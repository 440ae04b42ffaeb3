#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageDownloader.h"

class UIImage;

using ZUNWebImageOptions = unsigned long;
// Try again a URL whose download failed before (otherwise it fails at once).
inline constexpr ZUNWebImageOptions ZUNWebImageRetryFailed = 1 << 0;
// Download behind every download of normal priority.
inline constexpr ZUNWebImageOptions ZUNWebImageLowPriority = 1 << 1;
// Keep the downloaded image in memory only.
inline constexpr ZUNWebImageOptions ZUNWebImageCacheMemoryOnly = 1 << 2;
// Do not show the placeholder while loading (view categories).
inline constexpr ZUNWebImageOptions ZUNWebImageDelayPlaceholder = 1 << 3;

using ZUNWebImageCompletionWithFinishedBlock =
    std::function<void(std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType cacheType, bool finished,
                       const std::optional<NSURL>& imageURL)>;

// One load started by the manager; cancel() stops it and makes sure its
// block is never called afterwards (when cancelled on the main thread, also
// not for a result already on its way there).
class ZUNWebImageOperation : public NSObject {
public:
    void cancel();
    bool isCancelled() const;

private:
    friend class ZUNWebImageManager;
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::shared_ptr<ZUNImageCacheQuery> query_;
    std::shared_ptr<ZUNWebImageDownloadToken> token_;
};

// Loads an image URL through the cache: memory, then disk, then the
// downloader; a downloaded image is stored in memory and on disk (the bytes
// as downloaded) under the URL's cache key.
//
// The completion block runs on the main thread, once, with finished true:
// with the image and where it came from, or with the error. A memory hit
// asked for on the main thread is answered before downloadImageWithURL
// returns (a view shows it without a placeholder flashing); everything else
// later. A URL whose download failed (for a reason other than being
// cancelled, offline or timed out) fails at once with
// NSURLErrorFileDoesNotExist until asked with ZUNWebImageRetryFailed.
class ZUNWebImageManager : public NSObject {
public:
    static std::shared_ptr<ZUNWebImageManager> sharedManager();
    // Over the shared cache and downloader when none are given.
    static std::shared_ptr<ZUNWebImageManager> manager(std::shared_ptr<ZUNImageCache> cache = nullptr,
                                                       std::shared_ptr<ZUNWebImageDownloader> downloader = nullptr);

    const std::shared_ptr<ZUNImageCache>& imageCache() const { return cache_; }
    const std::shared_ptr<ZUNWebImageDownloader>& imageDownloader() const { return downloader_; }

    // Maps a URL to its cache key; the default (null) is its absolute text.
    std::function<std::string(const NSURL&)> cacheKeyFilter;
    std::string cacheKeyForURL(const std::optional<NSURL>& url) const;

    // Without a URL the block gets NSURLErrorFileDoesNotExist (on the main
    // thread, after return) and the answer is null. completed must be given.
    std::shared_ptr<ZUNWebImageOperation> downloadImageWithURL(const std::optional<NSURL>& url,
                                                               ZUNWebImageOptions options,
                                                               ZUNWebImageDownloaderProgressBlock progress,
                                                               ZUNWebImageCompletionWithFinishedBlock completed);
    bool cachedImageExistsForURL(const NSURL& url);
    void cancelAll();
    bool isRunning() const;

    ZUNWebImageManager(std::shared_ptr<ZUNImageCache> cache, std::shared_ptr<ZUNWebImageDownloader> downloader);

private:
    void deliver(const std::shared_ptr<ZUNWebImageOperation>& operation, ZUNWebImageCompletionWithFinishedBlock block,
                 std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type, std::optional<NSURL> url);
    void download(const std::shared_ptr<ZUNWebImageOperation>& operation, const NSURL& url, const std::string& key,
                  ZUNWebImageOptions options, ZUNWebImageDownloaderProgressBlock progress,
                  ZUNWebImageCompletionWithFinishedBlock completed);
    void finished(const std::shared_ptr<ZUNWebImageOperation>& operation);

    std::shared_ptr<ZUNImageCache> cache_;
    std::shared_ptr<ZUNWebImageDownloader> downloader_;
    mutable std::mutex mutex_;
    std::set<std::string> failedURLs_;
    std::set<std::shared_ptr<ZUNWebImageOperation>> running_;
};
