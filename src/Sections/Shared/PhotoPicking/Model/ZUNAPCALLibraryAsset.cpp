#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALLibraryAsset.h"

#include <functional>
#include <string>

#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

ZUNAPCALLibraryAsset::ZUNAPCALLibraryAsset(std::shared_ptr<ALAsset> asset) : asset_(std::move(asset)) {}
ZUNAPCALLibraryAsset::~ZUNAPCALLibraryAsset() = default;

std::shared_ptr<UIImage> ZUNAPCALLibraryAsset::thumbnail() const {
    return asset_->thumbnail();
}

void ZUNAPCALLibraryAsset::fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const {
    if (completion) completion(thumbnail());
}

std::shared_ptr<UIImage> ZUNAPCALLibraryAsset::fullResolutionImage() const {
    return asset_->defaultRepresentation().fullScreenImage();
}

CGSize ZUNAPCALLibraryAsset::pixelSize() const {
    const auto representation = asset_->defaultRepresentation();
    const CGSize dimensions = representation.dimensions();
    return CGSizeMake(dimensions.width * representation.scale(), dimensions.height * representation.scale());
}

std::shared_ptr<UIImage> ZUNAPCALLibraryAsset::imageWithPreferredPixelSize(CGSize size) const {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    const auto image = fullResolutionImage();
    if (!image || image->size().width <= 0 || image->size().height <= 0) return nullptr;
    const double width = image->size().width, height = image->size().height;
    const CGSize fitted = size.width / size.height >= width / height
                              ? CGSizeMake(size.height * width / height, size.height)
                              : CGSizeMake(size.width, size.width * height / width);
    // The full-screen picture is dropped as soon as the scaled one is drawn.
    UIGraphicsBeginImageContextWithOptions(fitted, false, 1);
    image->drawInRect(CGRectMake(0, 0, fitted.width, fitted.height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

unsigned long ZUNAPCALLibraryAsset::type() const {
    return asset_->type() == ALAssetTypePhoto ? 1 : 0;
}

long ZUNAPCALLibraryAsset::fileSize() const {
    return static_cast<long>(asset_->defaultRepresentation().size());
}

bool ZUNAPCALLibraryAsset::isEqualToAsset(const ZUNAPCAsset& other) const {
    const auto* library = dynamic_cast<const ZUNAPCALLibraryAsset*>(&other);
    return library && library->asset_->assetURL() == asset_->assetURL();
}

std::size_t ZUNAPCALLibraryAsset::assetHash() const {
    return std::hash<std::string>{}(asset_->assetURL());
}
