#include "Platform/Photos/PHCachingImageManager.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Photos/PHAsset.h"

struct PHCachingImageManager::PreparationQueue {
    dispatch_queue_t queue = dispatch_queue_create("com.apple.photos.imagecaching", DISPATCH_QUEUE_SERIAL);
};

PHCachingImageManager::PHCachingImageManager() : queue_(std::make_shared<PreparationQueue>()) {}
PHCachingImageManager::~PHCachingImageManager() = default;

PHCachingImageManager::Key PHCachingImageManager::keyFor(const PHAsset& asset, CGSize targetSize,
                                                         PHImageContentMode contentMode) {
    return {asset.localIdentifier(), targetSize.width, targetSize.height, static_cast<long>(contentMode)};
}

void PHCachingImageManager::startCachingImagesForAssets(const std::vector<std::shared_ptr<PHAsset>>& assets,
                                                        CGSize targetSize, PHImageContentMode contentMode,
                                                        const PHImageRequestOptions& options) {
    std::weak_ptr<PHCachingImageManager> weak = self<PHCachingImageManager>();
    for (const auto& asset : assets) {
        if (!asset) continue;
        const auto key = keyFor(*asset, targetSize, contentMode);
        {
            std::lock_guard lock(mutex_);
            if (prepared_.count(key)) continue;
            prepared_.emplace(key, nullptr);
        }
        dispatch_async(queue_->queue, [weak, asset, key, targetSize, contentMode, resize = options.resizeMode] {
            auto manager = weak.lock();
            if (!manager) return;
            {
                std::lock_guard lock(manager->mutex_);
                if (!manager->prepared_.count(key)) return;  // stopped meanwhile
            }
            auto image = platformRenderImage(*asset, targetSize, contentMode, resize);
            std::lock_guard lock(manager->mutex_);
            auto entry = manager->prepared_.find(key);
            if (entry != manager->prepared_.end()) entry->second = std::move(image);
        });
    }
}

void PHCachingImageManager::stopCachingImagesForAssets(const std::vector<std::shared_ptr<PHAsset>>& assets,
                                                       CGSize targetSize, PHImageContentMode contentMode,
                                                       const PHImageRequestOptions&) {
    std::lock_guard lock(mutex_);
    for (const auto& asset : assets)
        if (asset) prepared_.erase(keyFor(*asset, targetSize, contentMode));
}

void PHCachingImageManager::stopCachingImagesForAllAssets() {
    std::lock_guard lock(mutex_);
    prepared_.clear();
}

std::size_t PHCachingImageManager::platformPreparedImageCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& entry : prepared_) count += entry.second != nullptr;
    return count;
}

std::shared_ptr<UIImage> PHCachingImageManager::platformPreparedImage(const PHAsset& asset, CGSize targetSize,
                                                                      PHImageContentMode contentMode) const {
    std::lock_guard lock(mutex_);
    auto entry = prepared_.find(keyFor(asset, targetSize, contentMode));
    return entry == prepared_.end() ? nullptr : entry->second;
}
