#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

void zun_downloadBrowsableImage(const std::optional<NSURL>& url, ZUNPhotoBrowsable::ImageBlock completion) {
    if (!completion) return;
    if (!url) {
        completion(nullptr);
        return;
    }
    ZUNWebImageManager::sharedManager()->downloadImageWithURL(
        url, 0, nullptr,
        [completion](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType, bool,
                     const std::optional<NSURL>&) { completion(error ? nullptr : image); });
}

std::shared_ptr<UIImage> zun_memoryCachedBrowsableImage(const std::optional<NSURL>& url) {
    if (!url) return nullptr;
    auto manager = ZUNWebImageManager::sharedManager();
    return manager->imageCache()->imageFromMemoryCacheForKey(manager->cacheKeyForURL(url));
}

void ZUNWebImageModelBrowsable::beginShowPhotoWithCompletion(ImageBlock completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!completion) return;
    if (model && model->image) {
        completion(model->image);
        return;
    }
    if (!model || !model->icon) {
        completion(nullptr);
        return;
    }
    zun_downloadBrowsableImage(NSURL::URLWithString(*model->icon), std::move(completion));
}

std::shared_ptr<UIImage> ZUNWebImageModelBrowsable::initialImage() {
    if (!model) return nullptr;
    if (model->image) return model->image;
    if (!model->icon) return nullptr;
    return zun_memoryCachedBrowsableImage(NSURL::URLWithString(*model->icon));
}
