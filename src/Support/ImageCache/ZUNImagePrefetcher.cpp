#include "Support/ImageCache/ZUNImagePrefetcher.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

#include <algorithm>

ZUNImagePrefetcher::ZUNImagePrefetcher(std::shared_ptr<ZUNWebImageManager> manager) : manager_(std::move(manager)) {}

std::shared_ptr<ZUNImagePrefetcher> ZUNImagePrefetcher::sharedImagePrefetcher() {
    static std::shared_ptr<ZUNImagePrefetcher> shared = prefetcher(ZUNWebImageManager::sharedManager());
    return shared;
}

std::shared_ptr<ZUNImagePrefetcher> ZUNImagePrefetcher::prefetcher(std::shared_ptr<ZUNWebImageManager> manager) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNImagePrefetcher>(std::move(manager));
}

void ZUNImagePrefetcher::cancelPrefetching() {
    ZUN_ASSERT_MAIN_THREAD();
    ++generation_;
    auto operations = std::move(operations_);
    operations_.clear();
    for (const auto& operation : operations)
        if (operation) operation->cancel();
    urls_.clear();
    next_ = finished_ = skipped_ = 0;
    progress_ = nullptr;
    completed_ = nullptr;
}

void ZUNImagePrefetcher::prefetchURLs(std::vector<NSURL> urls, ProgressBlock progress, CompletionBlock completed) {
    ZUN_ASSERT_MAIN_THREAD();
    cancelPrefetching();
    urls_ = std::move(urls);
    progress_ = std::move(progress);
    completed_ = std::move(completed);
    if (urls_.empty()) {
        if (completed_) completed_(0, 0);
        return;
    }
    for (std::size_t i = 0; i < std::max<std::size_t>(1, maxConcurrentDownloads) && next_ < urls_.size(); ++i)
        startNext();
}

void ZUNImagePrefetcher::startNext() {
    if (next_ >= urls_.size()) return;
    const NSURL url = urls_[next_++];
    auto self = std::static_pointer_cast<ZUNImagePrefetcher>(shared_from_this());
    const std::uint64_t generation = generation_;
    auto operation = manager_->downloadImageWithURL(
        url, options, nullptr,
        [self, generation](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, bool finished,
                           const std::optional<NSURL>&) {
            if (generation != self->generation_ || !finished) return;
            if (image)
                ++self->finished_;
            else
                ++self->skipped_;
            std::size_t done = self->finished_ + self->skipped_;
            if (self->progress_) self->progress_(done, self->urls_.size());
            if (done == self->urls_.size()) {
                auto completed = std::move(self->completed_);
                std::size_t finishedCount = self->finished_, skippedCount = self->skipped_;
                self->operations_.clear();
                if (completed) completed(finishedCount, skippedCount);
                return;
            }
            self->startNext();
        });
    operations_.push_back(operation);
}
