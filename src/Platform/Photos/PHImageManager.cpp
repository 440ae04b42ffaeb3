#include "Platform/Photos/PHImageManager.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

namespace {

std::shared_ptr<UIImage> imageManagerFittedImage(const std::shared_ptr<UIImage>& image, CGSize target,
                                                 PHImageContentMode mode) {
    if (!image) return nullptr;
    const CGSize points = image->size();
    const double width = points.width * image->scale(), height = points.height * image->scale();
    if (width <= 0 || height <= 0) return nullptr;
    double factor = 1;
    if (target.width > 0 && target.height > 0) {
        const double fit = std::min(target.width / width, target.height / height);
        const double fill = std::max(target.width / width, target.height / height);
        factor = std::min(1.0, mode == PHImageContentMode::AspectFit ? fit : fill);
    }
    const CGSize size =
        CGSizeMake(std::max(1.0, std::round(width * factor)), std::max(1.0, std::round(height * factor)));
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image->drawInRect(CGRectMake(0, 0, size.width, size.height));
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

}  // namespace

std::shared_ptr<PHImageManager> PHImageManager::defaultManager() {
    static const auto manager = std::make_shared<PHImageManager>();
    return manager;
}

void PHImageManager::requestImageForAsset(const std::shared_ptr<PHAsset>& asset, CGSize targetSize,
                                          PHImageContentMode contentMode, const PHImageRequestOptions& options,
                                          ResultHandler resultHandler) {
    if (!resultHandler) return;
    auto result = asset ? imageManagerFittedImage(asset->platformImage(), targetSize, contentMode) : nullptr;
    if (options.synchronous) {
        resultHandler(std::move(result));
        return;
    }
    dispatch_async(dispatch_get_main_queue(),
                   [handler = std::move(resultHandler), result = std::move(result)] { handler(result); });
}
