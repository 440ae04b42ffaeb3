#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

// Loads a list of image URLs into the cache, maxConcurrentDownloads (3) at a
// time, in list order, with the manager's low-priority option. A new list
// replaces the one under way (whose loads are cancelled). Main thread only;
// its blocks run there: progress after each URL (finished so far, total),
// completed once when every URL is done (finished, skipped: failed ones).
class ZUNImagePrefetcher : public NSObject {
public:
    using ProgressBlock = std::function<void(std::size_t finishedCount, std::size_t totalCount)>;
    using CompletionBlock = std::function<void(std::size_t finishedCount, std::size_t skippedCount)>;

    // Over the shared manager.
    static std::shared_ptr<ZUNImagePrefetcher> sharedImagePrefetcher();
    static std::shared_ptr<ZUNImagePrefetcher> prefetcher(std::shared_ptr<ZUNWebImageManager> manager);

    std::size_t maxConcurrentDownloads = 3;
    ZUNWebImageOptions options = ZUNWebImageLowPriority;

    void prefetchURLs(std::vector<NSURL> urls, ProgressBlock progress = nullptr, CompletionBlock completed = nullptr);
    void cancelPrefetching();
    const std::shared_ptr<ZUNWebImageManager>& manager() const { return manager_; }

    explicit ZUNImagePrefetcher(std::shared_ptr<ZUNWebImageManager> manager);

private:
    void startNext();
    std::shared_ptr<ZUNWebImageManager> manager_;
    std::vector<NSURL> urls_;
    std::size_t next_ = 0, finished_ = 0, skipped_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<std::shared_ptr<ZUNWebImageOperation>> operations_;
    ProgressBlock progress_;
    CompletionBlock completed_;
};
