#include "Sections/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"

#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHImageManager.h"
#include "Platform/UIKit/UIImage.h"

ZUNAPCPHLibraryAsset::ZUNAPCPHLibraryAsset(std::shared_ptr<PHAsset> asset) : asset_(std::move(asset)) {}
ZUNAPCPHLibraryAsset::~ZUNAPCPHLibraryAsset() = default;

std::shared_ptr<UIImage> ZUNAPCPHLibraryAsset::thumbnail() const {
    std::shared_ptr<UIImage> image;
    PHImageManager::defaultManager()->requestImageForAsset(
        asset_, CGSizeMake(300, 300), PHImageContentMode::AspectFit, {true},
        [&](std::shared_ptr<UIImage> result, const Json&) { image = result; });
    return image;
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
    PHImageManager::defaultManager()->requestImageForAsset(
        asset_, size, PHImageContentMode::AspectFit, {true},
        [&](std::shared_ptr<UIImage> result, const Json&) { image = result; });
    return image;
}

void ZUNAPCPHLibraryAsset::fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const {
    if (completion) completion(thumbnail());
}
