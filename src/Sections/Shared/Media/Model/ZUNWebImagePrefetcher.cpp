#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/ImageCache/ZUNWebImageDownloader.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {
constexpr long kWebImagePrefetcherSlots = 3;
}

std::shared_ptr<ZUNWebImagePrefetcher> ZUNWebImagePrefetcher::sharedImagePrefetcher() {
    static std::shared_ptr<ZUNWebImagePrefetcher> shared = std::make_shared<ZUNWebImagePrefetcher>();
    return shared;
}

ZUNWebImagePrefetcher::ZUNWebImagePrefetcher()
    : manager_(ZUNWebImageManager::manager()), availableDownloads_(kWebImagePrefetcherSlots) {
    manager_->imageDownloader()->setMaxConcurrentDownloads(kWebImagePrefetcherSlots);
}

void ZUNWebImagePrefetcher::prefetchURL(const std::optional<NSURL>& url) {
    if (!url) return;
    prefetchURLs(std::vector<URLOrString>{*url});
}

void ZUNWebImagePrefetcher::prefetchURLs(const std::vector<NSURL>& urls) {
    prefetchURLs(std::vector<URLOrString>(urls.begin(), urls.end()));
}

void ZUNWebImagePrefetcher::prefetchURLs(const std::vector<std::string>& urls) {
    prefetchURLs(std::vector<URLOrString>(urls.begin(), urls.end()));
}

void ZUNWebImagePrefetcher::prefetchURLs(const std::vector<URLOrString>& urls) {
    if (urls.empty()) return;
    std::weak_ptr<ZUNWebImagePrefetcher> weakSelf = self<ZUNWebImagePrefetcher>();
    dispatch_async(dispatch_get_main_queue(), [weakSelf, urls] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->urls_.insert(self->urls_.end(), urls.begin(), urls.end());
        self->startPrefetch();
    });
}

void ZUNWebImagePrefetcher::startPrefetch() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNWebImagePrefetcher> weakSelf = self<ZUNWebImagePrefetcher>();
    while (availableDownloads_ > 0 && !urls_.empty()) {
        --availableDownloads_;
        URLOrString next = std::move(urls_.front());
        urls_.pop_front();
        std::optional<NSURL> url;
        if (auto* asURL = std::get_if<NSURL>(&next)) {
            url = *asURL;
        } else {
            url = NSURL::URLWithString(std::get<std::string>(next));
        }
        manager_->downloadImageWithURL(url, ZUNWebImageLowPriority, nullptr,
                                       [weakSelf](std::shared_ptr<UIImage>, NSErrorPtr, ZUNImageCacheType,
                                                  bool finished, const std::optional<NSURL>&) {
                                           if (!finished) return;
                                           dispatch_async(dispatch_get_main_queue(), [weakSelf] {
                                               auto self = weakSelf.lock();
                                               if (!self) return;
                                               ++self->availableDownloads_;
                                               self->startPrefetch();
                                           });
                                       });
    }
}
