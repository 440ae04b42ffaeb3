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

// The picture's pixels drawn at pixelSize (scale 1, orientation applied).
std::shared_ptr<UIImage> imageManagerDrawnImage(const CGImageRef& bitmap, UIImageOrientation orientation,
                                                CGSize pixelSize) {
    auto picture = UIImage::imageWithCGImage(bitmap, 1, orientation);
    if (!picture) return nullptr;
    UIGraphicsBeginImageContextWithOptions(pixelSize, false, 1);
    picture->drawInRect(CGRectMake(0, 0, pixelSize.width, pixelSize.height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

// The asset's stored picture, decoded at most once for one request (and not
// kept by the asset's image: the library does not hold originals decoded).
class ImageManagerOriginal {
public:
    explicit ImageManagerOriginal(const PHAsset& asset) : asset_(asset) {}
    CGImageRef bitmap() {
        if (!decoded_) {
            decoded_ = true;
            if (const auto& image = asset_.platformImage()) bitmap_ = image->platformBitmapWithoutKeeping();
        }
        return bitmap_;
    }

private:
    const PHAsset& asset_;
    bool decoded_ = false;
    CGImageRef bitmap_;
};

// The picture fitted to the target: small ones from the asset's stored
// thumbnails (made once per asset and size; each answer is its own image
// over the stored pixels), larger ones drawn for this request.
std::shared_ptr<UIImage> imageManagerFittedImage(const PHAsset& asset, ImageManagerOriginal& original, CGSize target,
                                                 PHImageContentMode mode) {
    const auto& image = asset.platformImage();
    const auto size = imageManagerFittedSize(image, target, mode);
    if (!size) return nullptr;
    const auto orientation = image->imageOrientation();
    auto draw = [&] {
        auto bitmap = original.bitmap();
        return bitmap ? imageManagerDrawnImage(bitmap, orientation, *size) : nullptr;
    };
    const double side = PHImageManager::kStoredThumbnailSide;
    if (size->width > side || size->height > side) return draw();
    auto stored = asset.platformStoredThumbnail(*size, draw);
    return stored ? UIImage::imageWithCGImage(stored->CGImage(), 1) : nullptr;
}

// The target of the quick picture: the asked one, at most the thumbnail's side.
CGSize imageManagerThumbnailTarget(CGSize target) {
    const double side = PHImageManager::kThumbnailSide;
    if (target.width <= 0 || target.height <= 0) return CGSizeMake(side, side);
    return CGSizeMake(std::min(target.width, side), std::min(target.height, side));
}

std::shared_ptr<UIImage> imageManagerBestImage(const PHAsset& asset, ImageManagerOriginal& original, CGSize targetSize,
                                               PHImageContentMode contentMode,
                                               PHImageRequestOptionsResizeMode resizeMode) {
    if (resizeMode == PHImageRequestOptionsResizeMode::None) targetSize = PHImageManagerMaximumSize;
    return imageManagerFittedImage(asset, original, targetSize, contentMode);
}

// Where asynchronous requests are rendered: one at a time, so a fast scroll
// does not set many threads drawing against the main thread.
const dispatch_queue_t& imageManagerRenderQueue() {
    static const auto queue = dispatch_queue_create("PHImageManager.rendering", DISPATCH_QUEUE_SERIAL);
    return queue;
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
    ImageManagerOriginal original(asset);
    return imageManagerBestImage(asset, original, targetSize, contentMode, resizeMode);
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
    if (options.synchronous) {
        auto image = prepared
                         ? prepared
                         : (asset ? platformRenderImage(*asset, targetSize, contentMode, options.resizeMode) : nullptr);
        resultHandler(std::move(image),
                      Json{{PHImageResultIsDegradedKey, false}, {PHImageResultRequestIDKey, requestID}});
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
    // Ready ahead: one answer, nothing to render.
    if (prepared) {
        post(std::move(prepared), false, true);
        return requestID;
    }
    // Rendering happens off the calling thread; the answers come on the main
    // queue in order (the degraded one first).
    dispatch_async(imageManagerRenderQueue(), [manager, post, requestID, asset, targetSize, contentMode, options] {
        if (!manager->isPending(requestID)) return;  // cancelled before its turn
        std::optional<ImageManagerOriginal> original;
        if (asset) original.emplace(*asset);
        auto best = [&] {
            return asset ? imageManagerBestImage(*asset, *original, targetSize, contentMode, options.resizeMode)
                         : nullptr;
        };
        auto quick = [&] {
            return asset ? imageManagerFittedImage(*asset, *original, imageManagerThumbnailTarget(targetSize),
                                                   contentMode)
                         : nullptr;
        };
        switch (options.deliveryMode) {
            case PHImageRequestOptionsDeliveryMode::Opportunistic:
                post(quick(), true, false);
                if (manager->isPending(requestID)) post(best(), false, true);
                break;
            case PHImageRequestOptionsDeliveryMode::HighQualityFormat:
                post(best(), false, true);
                break;
            case PHImageRequestOptionsDeliveryMode::FastFormat: {
                auto image = quick();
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
    });
    return requestID;
}

bool PHImageManager::isPending(PHImageRequestID requestID) const {
    std::lock_guard lock(mutex_);
    return pending_.count(requestID) != 0;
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
