#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"

#include <mutex>
#include <unordered_map>

#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHCachingImageManager.h"
#include "Platform/Photos/PHImageManager.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Shared/PhotoPicking/Model/PHCachingImageManager+ZUNAPCSharedManager.h"

namespace {

struct PHLibraryAssetThumbnailCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<UIImage>> images;
};

PHLibraryAssetThumbnailCache& phLibraryAssetThumbnailCache() {
    static PHLibraryAssetThumbnailCache cache;
    return cache;
}

}  // namespace

ZUNAPCPHLibraryAsset::ZUNAPCPHLibraryAsset(std::shared_ptr<PHAsset> asset) : asset_(std::move(asset)) {}
ZUNAPCPHLibraryAsset::~ZUNAPCPHLibraryAsset() = default;

std::shared_ptr<UIImage> ZUNAPCPHLibraryAsset::cachedThumbnail(const std::string& localIdentifier) {
    auto& cache = phLibraryAssetThumbnailCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.images.find(localIdentifier);
    return it == cache.images.end() ? nullptr : it->second;
}

void ZUNAPCPHLibraryAsset::cacheThumbnail(const std::string& localIdentifier, std::shared_ptr<UIImage> thumbnail) {
    if (!thumbnail) return;
    auto& cache = phLibraryAssetThumbnailCache();
    std::lock_guard lock(cache.mutex);
    cache.images[localIdentifier] = std::move(thumbnail);
}

std::shared_ptr<UIImage> ZUNAPCPHLibraryAsset::knownThumbnail() const {
    if (auto known = thumbnail_.load(std::memory_order_acquire)) return known;
    auto cached = asset_ ? cachedThumbnail(asset_->localIdentifier()) : nullptr;
    if (cached) rememberThumbnail(cached);
    return cached;
}

void ZUNAPCPHLibraryAsset::rememberThumbnail(const std::shared_ptr<UIImage>& thumbnail) const {
    if (thumbnail) thumbnail_.store(thumbnail, std::memory_order_release);
}

std::shared_ptr<UIImage> ZUNAPCPHLibraryAsset::thumbnail() const {
    if (!asset_) return nullptr;
    if (auto known = knownThumbnail()) return known;
    std::shared_ptr<UIImage> image;
    PHImageRequestOptions options;
    options.synchronous = true;
    PHImageManager::defaultManager()->requestImageForAsset(
        asset_, zunapc_thumbnailTargetSize, zunapc_thumbnailContentMode, options,
        [&](std::shared_ptr<UIImage> result, const Json&) { image = result; });
    cacheThumbnail(asset_->localIdentifier(), image);
    rememberThumbnail(image);
    return image;
}

void ZUNAPCPHLibraryAsset::fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const {
    if (!completion) return;
    if (!asset_) {
        completion(nullptr);
        return;
    }
    if (auto known = knownThumbnail()) {
        completion(known);
        return;
    }
    // Answered on the main queue, maybe after this asset went: the cache keeps
    // the thumbnail for the others on the same photo.
    zunapc_sharedManager()->requestImageForAsset(
        asset_, zunapc_thumbnailTargetSize, zunapc_thumbnailContentMode, zunapc_thumbnailAsyncOptions(),
        [identifier = asset_->localIdentifier(), completion](std::shared_ptr<UIImage> result, const Json&) {
            cacheThumbnail(identifier, result);
            completion(result);
        });
}

std::shared_ptr<UIImage> ZUNAPCPHLibraryAsset::fullResolutionImage() const {
    std::shared_ptr<UIImage> image;
    if (!asset_) return image;
    const CGSize pixels = CGSizeMake(asset_->pixelWidth(), asset_->pixelHeight());
    PHImageManager::defaultManager()->requestImageForAsset(
        asset_, pixels, PHImageContentMode::AspectFill, {true},
        [&](std::shared_ptr<UIImage> result, const Json&) { image = result; });
    return image;
}

CGSize ZUNAPCPHLibraryAsset::pixelSize() const {
    if (!asset_) return CGSizeZero;
    return CGSizeMake(asset_->pixelWidth(), asset_->pixelHeight());
}

std::shared_ptr<UIImage> ZUNAPCPHLibraryAsset::imageWithPreferredPixelSize(CGSize size) const {
    std::shared_ptr<UIImage> image;
    if (!asset_ || size.width <= 0 || size.height <= 0) return image;
    PHImageRequestOptions options;
    options.synchronous = true;
    options.deliveryMode = PHImageRequestOptionsDeliveryMode::HighQualityFormat;
    PHImageManager::defaultManager()->requestImageForAsset(
        asset_, size, PHImageContentMode::AspectFit, options,
        [&](std::shared_ptr<UIImage> result, const Json&) { image = result; });
    return image;
}

unsigned long ZUNAPCPHLibraryAsset::type() const {
    return asset_ && asset_->mediaType() == PHAssetMediaType::Image ? 1 : 0;
}

long ZUNAPCPHLibraryAsset::fileSize() const {
    if (!asset_) return 0;
    return static_cast<long>(asset_->pixelWidth() * asset_->pixelHeight() * 4);
}

bool ZUNAPCPHLibraryAsset::isEqualToAsset(const ZUNAPCAsset& other) const {
    auto library = dynamic_cast<const ZUNAPCPHLibraryAsset*>(&other);
    if (!library || !library->asset_ || !asset_) return library == this;
    return library->asset_->localIdentifier() == asset_->localIdentifier();
}

std::size_t ZUNAPCPHLibraryAsset::assetHash() const {
    return asset_ ? std::hash<std::string>()(asset_->localIdentifier()) : ZUNAPCAsset::assetHash();
}
