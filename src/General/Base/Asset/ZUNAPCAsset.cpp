#include "General/Base/Asset/ZUNAPCAsset.h"

#include "Platform/UIKit/UIImage.h"

ZUNAPCAsset::ZUNAPCAsset(std::shared_ptr<UIImage> thumbnail) : thumbnail_(std::move(thumbnail)) {}
ZUNAPCAsset::~ZUNAPCAsset() = default;

std::shared_ptr<UIImage> ZUNAPCAsset::fullResolutionImage() const {
    return nullptr;
}

std::shared_ptr<UIImage> ZUNAPCAsset::imageWithPreferredPixelSize(CGSize) const {
    return nullptr;
}

void ZUNAPCAsset::fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const {
    if (completion) completion(thumbnail_);
}

ZUNAPCImageAsset::ZUNAPCImageAsset(std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> thumbnail)
    : ZUNAPCAsset(thumbnail ? std::move(thumbnail) : image), image_(std::move(image)) {}
ZUNAPCImageAsset::~ZUNAPCImageAsset() = default;

std::shared_ptr<UIImage> ZUNAPCImageAsset::fullResolutionImage() const {
    return image_;
}

CGSize ZUNAPCImageAsset::pixelSize() const {
    if (!image_) return CGSizeZero;
    const CGSize points = image_->size();
    return CGSizeMake(points.width * image_->scale(), points.height * image_->scale());
}

std::shared_ptr<UIImage> ZUNAPCImageAsset::imageWithPreferredPixelSize(CGSize) const {
    return image_;
}
