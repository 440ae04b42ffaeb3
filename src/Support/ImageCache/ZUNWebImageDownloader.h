#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

class UIImage;
struct NSURLSessionConfiguration;

using ZUNWebImageDownloaderOptions = unsigned long;
// Waits behind every download of normal priority.
inline constexpr ZUNWebImageDownloaderOptions ZUNWebImageDownloaderLowPriority = 1 << 0;

inline constexpr const char* ZUNWebImageErrorDomain = "ZUNWebImageErrorDomain";
// Codes of ZUNWebImageErrorDomain: an HTTP status of 400 or more is its own
// code; these are ours.
enum : long {
    ZUNWebImageErrorUndecodable = -2000,  // the bytes are no image the platform decodes
};

using ZUNWebImageDownloaderProgressBlock = std::function<void(long long receivedSize, long long expectedSize)>;
using ZUNWebImageDownloaderCompletedBlock =
    std::function<void(std::shared_ptr<UIImage> image, std::optional<NSData> data, NSErrorPtr error, bool finished)>;

// One caller's interest in a download; cancel() drops it (its block is never
// called afterwards).
class ZUNWebImageDownloadToken : public NSObject {
public:
    void cancel();
    const std::string& URLString() const { return url_; }

private:
    friend class ZUNWebImageDownloader;
    std::weak_ptr<class ZUNWebImageDownloader> downloader_;
    std::string url_;
    std::uint64_t id_ = 0;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

// Downloads image URLs over NSURLSession, at most maxConcurrentDownloads at
// a time (default 6); the others wait in request order, low priority ones
// behind all others. Requests for a URL that is already waiting or loading
// join that download: one transfer per URL however many callers ask.
// A download ends when its last caller cancelled (the transfer is cancelled
// or never starts).
//
// Progress blocks run on the downloader's queue as bytes arrive (expected
// size -1 when the server does not say). The image is decoded off the main
// thread before the completion blocks run. They run on a global queue (not
// the main thread), once each, with the image and its
// bytes, or the error (HTTP status 400 or more: ZUNWebImageErrorDomain with
// the status as code; bytes that do not decode: ZUNWebImageErrorUndecodable;
// transport failures: NSURLErrorDomain). Thread-safe.
class ZUNWebImageDownloader : public NSObject {
public:
    static std::shared_ptr<ZUNWebImageDownloader> sharedDownloader();
    static std::shared_ptr<ZUNWebImageDownloader> downloader(
        std::shared_ptr<NSURLSessionConfiguration> configuration = nullptr);
    ~ZUNWebImageDownloader() override;

    long maxConcurrentDownloads() const;
    // Values below 1 count as 1; raising the limit starts waiting downloads.
    void setMaxConcurrentDownloads(long count);
    // Downloads loading now / waiting.
    long currentDownloadCount() const;
    long waitingDownloadCount() const;
    // Seconds without a byte before a download fails (default 15).
    double downloadTimeout() const;
    void setDownloadTimeout(double seconds);

    // Null (and the block called with an error, on a global queue) for a URL
    // that is not http or https.
    std::shared_ptr<ZUNWebImageDownloadToken> downloadImageWithURL(const NSURL& url,
                                                                   ZUNWebImageDownloaderOptions options,
                                                                   ZUNWebImageDownloaderProgressBlock progress,
                                                                   ZUNWebImageDownloaderCompletedBlock completed);
    void cancel(const std::shared_ptr<ZUNWebImageDownloadToken>& token);
    void cancelAllDownloads();

    struct Impl;
    explicit ZUNWebImageDownloader(std::unique_ptr<Impl> impl);

private:
    friend class ZUNWebImageDownloaderSessionDelegate;
    void startWaiting();
    void received(unsigned long taskIdentifier, const NSData* data, long long expected);
    void finish(unsigned long taskIdentifier, std::shared_ptr<class NSURLResponse> response, NSErrorPtr error);
    std::unique_ptr<Impl> impl_;
};
