#include "Sections/Media/Model/ZUNWebImageModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNWebImageModel::modelClass() {
    static const JSONModelClass cls =
        JSONModelClassBuilder<ZUNWebImageModel>("ZUNWebImageModel", &ZUNBaseModel::modelClass())
            .property("icon", &ZUNWebImageModel::icon, std::string("url"))
            .property("desc", &ZUNWebImageModel::desc, std::string("desc"))
            .build();
    return cls;
}

std::vector<std::shared_ptr<ZUNWebImageModel>> ZUNWebImageModel::modelsFromImageRecords(const Json& records) {
    if (!records.is_array()) return {};
    auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNWebImageModel>(records);
    std::erase(models, nullptr);
    return models;
}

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
