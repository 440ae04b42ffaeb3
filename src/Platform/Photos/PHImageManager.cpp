#include "Platform/Photos/PHImageManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// The pixel size of the picture fitted to the target (none without pixels).
std::optional<CGSize> imageManagerFittedSize(const std::shared_ptr<UIImage>& image, CGSize target,
                                             PHImageContentMode mode) {
    if (!image) return std::nullopt;
    const CGSize points = image->size();
    const double width = points.width * image->scale(), height = points.height * image->scale();
    if (width <= 0 || height <= 0) return std::nullopt;
    double factor = 1;
    if (target.width > 0 && target.height > 0) {
        const double fit = std::min(target.width / width, target.height / height);
        const double fill = std::max(target.width / width, target.height / height);
        factor = std::min(1.0, mode == PHImageContentMode::AspectFit ? fit : fill);
    }
    return CGSizeMake(std::max(1.0, std::round(width * factor)), std::max(1.0, std::round(height * factor)));
}

std::shared_ptr<UIImage> imageManagerFittedImage(const std::shared_ptr<UIImage>& image, CGSize target,
                                                 PHImageContentMode mode) {
    const auto size = imageManagerFittedSize(image, target, mode);
    if (!size) return nullptr;
    UIGraphicsBeginImageContextWithOptions(*size, false, 1);
    image->drawInRect(CGRectMake(0, 0, size->width, size->height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

// The target of the quick picture: the asked one, at most the thumbnail's side.
CGSize imageManagerThumbnailTarget(CGSize target) {
    const double side = PHImageManager::kThumbnailSide;
    if (target.width <= 0 || target.height <= 0) return CGSizeMake(side, side);
    return CGSizeMake(std::min(target.width, side), std::min(target.height, side));
}

}  // namespace

PHImageManager::PHImageManager() = default;
PHImageManager::~PHImageManager() = default;

std::shared_ptr<PHImageManager> PHImageManager::defaultManager() {
    static const auto manager = std::make_shared<PHImageManager>();
    return manager;
}

std::shared_ptr<UIImage> PHImageManager::platformRenderImage(const PHAsset& asset, CGSize targetSize,
                                                             PHImageContentMode contentMode,
                                                             PHImageRequestOptionsResizeMode resizeMode) {
    if (resizeMode == PHImageRequestOptionsResizeMode::None) targetSize = PHImageManagerMaximumSize;
    return imageManagerFittedImage(asset.platformImage(), targetSize, contentMode);
}

std::shared_ptr<UIImage> PHImageManager::platformPreparedImage(const PHAsset&, CGSize, PHImageContentMode) const {
    return nullptr;
}

PHImageRequestID PHImageManager::requestImageForAsset(const std::shared_ptr<PHAsset>& asset, CGSize targetSize,
                                                      PHImageContentMode contentMode,
                                                      const PHImageRequestOptions& options,
                                                      ResultHandler resultHandler) {
    PHImageRequestID requestID;
    {
        std::lock_guard lock(mutex_);
        requestID = nextRequestID_++;
    }
    if (!resultHandler) return requestID;
    auto prepared = asset ? platformPreparedImage(*asset, targetSize, contentMode) : nullptr;
    auto best = [&] {
        if (prepared) return prepared;
        return asset ? platformRenderImage(*asset, targetSize, contentMode, options.resizeMode) : nullptr;
    };
    auto quick = [&] {
        return asset ? imageManagerFittedImage(asset->platformImage(), imageManagerThumbnailTarget(targetSize),
                                               contentMode)
                     : nullptr;
    };
    if (options.synchronous) {
        resultHandler(best(), Json{{PHImageResultIsDegradedKey, false}, {PHImageResultRequestIDKey, requestID}});
        return requestID;
    }
    {
        std::lock_guard lock(mutex_);
        pending_.insert(requestID);
    }
    auto handler = std::make_shared<ResultHandler>(std::move(resultHandler));
    auto manager = self<PHImageManager>();
    auto post = [manager, handler, requestID](std::shared_ptr<UIImage> image, bool degraded, bool last) {
        dispatch_async(dispatch_get_main_queue(), [manager, handler, requestID, image, degraded, last] {
            manager->deliver(requestID, *handler, image, degraded, last);
        });
    };
    switch (options.deliveryMode) {
        case PHImageRequestOptionsDeliveryMode::Opportunistic:
            if (!prepared) post(quick(), true, false);
            post(best(), false, true);
            break;
        case PHImageRequestOptionsDeliveryMode::HighQualityFormat:
            post(best(), false, true);
            break;
        case PHImageRequestOptionsDeliveryMode::FastFormat: {
            auto image = prepared ? prepared : quick();
            const auto bestSize =
                asset ? imageManagerFittedSize(asset->platformImage(),
                                               options.resizeMode == PHImageRequestOptionsResizeMode::None
                                                   ? PHImageManagerMaximumSize
                                                   : targetSize,
                                               contentMode)
                      : std::nullopt;
            const bool degraded = image && bestSize && image->size() != *bestSize;
            post(std::move(image), degraded, true);
            break;
        }
    }
    return requestID;
}

void PHImageManager::cancelImageRequest(PHImageRequestID requestID) {
    std::lock_guard lock(mutex_);
    pending_.erase(requestID);
}

void PHImageManager::deliver(PHImageRequestID requestID, const ResultHandler& handler, std::shared_ptr<UIImage> image,
                             bool degraded, bool last) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_.count(requestID)) return;
        if (last) pending_.erase(requestID);
    }
    handler(std::move(image), Json{{PHImageResultIsDegradedKey, degraded}, {PHImageResultRequestIDKey, requestID}});
}
