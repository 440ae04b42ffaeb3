#include "Platform/Photos/PHAsset.h"

#include <algorithm>
#include <cmath>

#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImage.h"

PHAsset::PHAsset(std::string localIdentifier, PHAssetMediaType mediaType, NSDate creationDate,
                 std::shared_ptr<UIImage> image, unsigned long saveOrder)
    : localIdentifier_(std::move(localIdentifier)),
      mediaType_(mediaType),
      creationDate_(creationDate),
      image_(std::move(image)),
      saveOrder_(saveOrder) {
    if (image_) {
        const CGSize points = image_->size();
        pixelWidth_ = static_cast<unsigned long>(std::lround(points.width * image_->scale()));
        pixelHeight_ = static_cast<unsigned long>(std::lround(points.height * image_->scale()));
    }
}

PHAsset::~PHAsset() = default;

std::shared_ptr<PHAsset> PHFetchResult::objectAtIndex(std::size_t index) const {
    return index < objects_.size() ? objects_[index] : nullptr;
}

PHFetchResult PHAssetFetchAssetsWithOptions(const PHFetchOptions& options) {
    if (PHPhotoLibrary::authorizationStatus() != PHAuthorizationStatus::Authorized) return PHFetchResult(options, {});
    std::vector<std::shared_ptr<PHAsset>> matching;
    for (auto& asset : PHPhotoLibrary::sharedPhotoLibrary()->platformAllAssets())
        if (!options.mediaType || asset->mediaType() == *options.mediaType) matching.push_back(std::move(asset));
    if (options.creationDateAscending) PHAssetSortByCreationDate(matching, *options.creationDateAscending);
    return PHFetchResult(options, std::move(matching));
}

void PHAssetSortByCreationDate(std::vector<std::shared_ptr<PHAsset>>& assets, bool ascending) {
    std::sort(assets.begin(), assets.end(), [ascending](const auto& a, const auto& b) {
        const auto left = std::make_pair(a->creationDate().timeIntervalSince1970(), a->platformSaveOrder());
        const auto right = std::make_pair(b->creationDate().timeIntervalSince1970(), b->platformSaveOrder());
        return ascending ? left < right : right < left;
    });
}
