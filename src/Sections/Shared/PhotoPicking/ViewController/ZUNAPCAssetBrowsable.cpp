#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"

#include <cmath>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIImage.h"

std::shared_ptr<ZUNAPCAssetBrowsable> ZUNAPCAssetBrowsable::initWithAsset(std::shared_ptr<ZUNAPCAsset> asset) {
    return std::make_shared<ZUNAPCAssetBrowsable>(std::move(asset));
}

ZUNAPCAssetBrowsable::ZUNAPCAssetBrowsable(std::shared_ptr<ZUNAPCAsset> asset) : asset_(std::move(asset)) {}
ZUNAPCAssetBrowsable::~ZUNAPCAssetBrowsable() = default;

void ZUNAPCAssetBrowsable::beginShowPhotoWithCompletion(ImageBlock completion) {
    if (!completion) return;
    if (!asset_) {
        completion(nullptr);
        return;
    }
    auto self = this->self<ZUNAPCAssetBrowsable>();
    asset_->fetchThumbnailWithCompletion([self, completion](const std::shared_ptr<UIImage>& thumbnail) {
        if (thumbnail) completion(thumbnail);
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [self, completion] {
            auto image = self->imageForDisplay();
            dispatch_async(dispatch_get_main_queue(), [self, completion, image] { completion(image); });
        });
    });
}

std::shared_ptr<UIImage> ZUNAPCAssetBrowsable::imageForDisplay() const {
    if (!asset_) return nullptr;
    const CGSize size = asset_->pixelSize();
    const double width = size.width;
    const double height = size.height;
    if (width <= 0 || height <= 0) return asset_->fullResolutionImage();
    const double ratio = width / height;
    const double limit = std::sqrt(ratio * static_cast<double>(maximumPixelSize));
    if (width <= limit) return asset_->fullResolutionImage();
    return asset_->imageWithPreferredPixelSize(CGSizeMake(std::floor(limit), std::floor(limit / ratio)));
}
