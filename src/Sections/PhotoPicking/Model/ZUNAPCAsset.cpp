#include "Sections/PhotoPicking/Model/ZUNAPCAsset.h"

#include "Platform/UIKit/UIImage.h"

ZUNAPCAsset::ZUNAPCAsset(std::shared_ptr<UIImage> thumbnail) : thumbnail_(std::move(thumbnail)) {}
ZUNAPCAsset::~ZUNAPCAsset() = default;

std::shared_ptr<UIImage> ZUNAPCAsset::fullResolutionImage() const {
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
