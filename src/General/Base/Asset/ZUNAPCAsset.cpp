#include "General/Base/Asset/ZUNAPCAsset.h"

#include "Platform/UIKit/UIImage.h"

#include <functional>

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

std::size_t ZUNAPCAsset::assetHash() const {
    return std::hash<const void*>()(this);
}

long ZUNAPCImageAsset::fileSize() const {
    const CGSize pixels = pixelSize();
    return static_cast<long>(pixels.width * pixels.height * 4);
}

bool ZUNAPCImageAsset::isEqualToAsset(const ZUNAPCAsset& other) const {
    auto image = dynamic_cast<const ZUNAPCImageAsset*>(&other);
    return image && image->image_ == image_;
}

std::size_t ZUNAPCImageAsset::assetHash() const {
    return std::hash<const void*>()(image_.get());
}

std::optional<std::size_t> ZUNAPCAssetIndexInList(const std::vector<std::shared_ptr<ZUNAPCAsset>>& list,
                                                  const std::shared_ptr<ZUNAPCAsset>& asset) {
    if (!asset) return std::nullopt;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->isEqualToAsset(*asset)) return i;
    }
    return std::nullopt;
}
