#pragma once

#include <memory>
#include <optional>

#include "General/Media/ZUNWebImageModel.h"
#include "Platform/Foundation/NSURL.h"
#include "Sections/Shared/Media/Model/ZUNPhotoBrowsable.h"

class UIImage;

// A web image model as a photo-browser item: its image at once, else the
// download of its URL through the shared manager (null on failure), else null.
class ZUNWebImageModelBrowsable : public ZUNPhotoBrowsable {
public:
    explicit ZUNWebImageModelBrowsable(std::shared_ptr<ZUNWebImageModel> model) : model(std::move(model)) {}
    static std::shared_ptr<ZUNWebImageModelBrowsable> initWithModel(std::shared_ptr<ZUNWebImageModel> model) {
        return std::make_shared<ZUNWebImageModelBrowsable>(std::move(model));
    }
    std::shared_ptr<ZUNWebImageModel> model;

    void beginShowPhotoWithCompletion(ImageBlock completion) override;
    // The model's image, else the shared cache's memory copy of its URL.
    std::shared_ptr<UIImage> initialImage() override;
};

// Downloads url through the shared image manager (default options) and
// calls completion on the main thread with the image, or null on failure;
// null at once without a URL. The browsable items' remote loads.
void zun_downloadBrowsableImage(const std::optional<NSURL>& url, ZUNPhotoBrowsable::ImageBlock completion);
// The shared cache's memory copy (never the disk's) of url's image; null
// without a URL.
std::shared_ptr<UIImage> zun_memoryCachedBrowsableImage(const std::optional<NSURL>& url);
