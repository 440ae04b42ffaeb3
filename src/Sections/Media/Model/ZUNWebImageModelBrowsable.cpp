#include "Sections/Media/Model/ZUNWebImageModelBrowsable.h"

#include "Platform/Foundation/NSURL.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

void ZUNWebImageModelBrowsable::beginShowPhotoWithCompletion(ImageBlock completion) {
    if (!completion) return;
    if (model && model->image) {
        completion(model->image);
        return;
    }
    if (!model || !model->icon) {
        completion(nullptr);
        return;
    }
    ZUNWebImageManager::sharedManager()->downloadImageWithURL(
        NSURL::URLWithString(*model->icon), 0, nullptr,
        [completion](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType, bool,
                     const std::optional<NSURL>&) { completion(error ? nullptr : image); });
}

std::shared_ptr<UIImage> ZUNWebImageModelBrowsable::initialImage() {
    if (!model) return nullptr;
    if (model->image) return model->image;
    if (!model->icon) return nullptr;
    auto url = NSURL::URLWithString(*model->icon);
    if (!url) return nullptr;
    auto manager = ZUNWebImageManager::sharedManager();
    return manager->imageCache()->imageFromMemoryCacheForKey(manager->cacheKeyForURL(url));
}
