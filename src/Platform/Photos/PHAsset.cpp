#include "Platform/Photos/PHAsset.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/Photos/PlatformPhotoLibraryState.h"
#include "Platform/UIKit/UIImage.h"

struct PHAsset::StoredThumbnails {
    struct Entry {
        std::once_flag made;
        std::shared_ptr<UIImage> image;
    };
    std::mutex mutex;
    std::map<std::pair<long, long>, std::shared_ptr<Entry>> entries;
};

PHAsset::PHAsset(std::string localIdentifier, PHAssetMediaType mediaType, NSDate creationDate,
                 std::shared_ptr<UIImage> image, unsigned long saveOrder, PHAssetMediaSubtype mediaSubtypes,
                 std::optional<NSDate> addedDate)
    : localIdentifier_(std::move(localIdentifier)),
      mediaType_(mediaType),
      creationDate_(creationDate),
      image_(std::move(image)),
      saveOrder_(saveOrder),
      mediaSubtypes_(mediaSubtypes),
      addedDate_(addedDate.value_or(creationDate)),
      thumbnails_(std::make_shared<StoredThumbnails>()) {
    if (image_) {
        const CGSize points = image_->size();
        pixelWidth_ = static_cast<unsigned long>(std::lround(points.width * image_->scale()));
        pixelHeight_ = static_cast<unsigned long>(std::lround(points.height * image_->scale()));
    }
}

PHAsset::~PHAsset() = default;

std::shared_ptr<UIImage> PHAsset::platformStoredThumbnail(CGSize pixelSize,
                                                          const std::function<std::shared_ptr<UIImage>()>& make) const {
    std::shared_ptr<StoredThumbnails::Entry> entry;
    {
        std::lock_guard lock(thumbnails_->mutex);
        auto& slot = thumbnails_->entries[{std::lround(pixelSize.width), std::lround(pixelSize.height)}];
        if (!slot) slot = std::make_shared<StoredThumbnails::Entry>();
        entry = slot;
    }
    std::call_once(entry->made, [&] { entry->image = make(); });
    return entry->image;
}

PHFetchResult<PHAsset> PHAsset::fetchAssetsWithOptions(const PHFetchOptions& options) {
    if (PHPhotoLibrary::authorizationStatus() != PHAuthorizationStatus::Authorized)
        return PHFetchResult<PHAsset>(options, {});
    auto state = PHPhotoLibrary::sharedPhotoLibrary()->platformState();
    return PHFetchResult<PHAsset>(options, state->matching(nullptr, options, NSDate::date()));
}

PHFetchResult<PHAsset> PHAsset::fetchAssetsInAssetCollection(const std::shared_ptr<PHAssetCollection>& collection,
                                                             const PHFetchOptions& options) {
    if (!collection || PHPhotoLibrary::authorizationStatus() != PHAuthorizationStatus::Authorized)
        return PHFetchResult<PHAsset>(options, {}, collection);
    auto state = PHPhotoLibrary::sharedPhotoLibrary()->platformState();
    return PHFetchResult<PHAsset>(options, state->matching(collection.get(), options, NSDate::date()), collection);
}

void PHAssetSortByCreationDate(std::vector<std::shared_ptr<PHAsset>>& assets, bool ascending) {
    std::sort(assets.begin(), assets.end(), [ascending](const auto& a, const auto& b) {
        const auto left = std::make_pair(a->creationDate().timeIntervalSince1970(), a->platformSaveOrder());
        const auto right = std::make_pair(b->creationDate().timeIntervalSince1970(), b->platformSaveOrder());
        return ascending ? left < right : right < left;
    });
}
