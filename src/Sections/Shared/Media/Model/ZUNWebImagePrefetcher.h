#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

class ZUNWebImageManager;

// The app's background image loader: a first-in first-out queue of URLs
// downloaded into the shared image cache at low priority, at most three of
// its own at a time, so prefetching never crowds out the images on screen.
//
// Created once (sharedImagePrefetcher, any thread); creating it sets the
// shared downloader's limit of concurrent downloads to 3 (the launch raises
// that app-wide limit afterwards). prefetchURL / prefetchURLs may be called
// from any thread: they hop to the main queue before touching the queue.
// startPrefetch and every completion run on the main thread. A download that
// ends (image, cache hit or failure) frees its slot and starts the next URL;
// the queue keeps duplicates. Nothing is reported back.
class ZUNWebImagePrefetcher : public NSObject {
public:
    using URLOrString = std::variant<NSURL, std::string>;

    static std::shared_ptr<ZUNWebImagePrefetcher> sharedImagePrefetcher();

    // Nothing for no URL.
    void prefetchURL(const std::optional<NSURL>& url);
    // Nothing for an empty list. URL texts are accepted; one that is no URL
    // takes its slot and fails like a download of no URL.
    void prefetchURLs(const std::vector<URLOrString>& urls);
    void prefetchURLs(const std::vector<NSURL>& urls);
    void prefetchURLs(const std::vector<std::string>& urls);
    // Starts downloads while slots are free. Main thread.
    void startPrefetch();

    const std::shared_ptr<ZUNWebImageManager>& manager() const { return manager_; }
    // Main thread.
    long availableDownloads() const { return availableDownloads_; }
    std::size_t queuedCount() const { return urls_.size(); }

    ZUNWebImagePrefetcher();

private:
    std::shared_ptr<ZUNWebImageManager> manager_;
    std::deque<URLOrString> urls_;
    long availableDownloads_ = 3;
};
