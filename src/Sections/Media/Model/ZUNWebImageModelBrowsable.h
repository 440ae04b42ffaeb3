#pragma once

#include <memory>

#include "General/Media/ZUNWebImageModel.h"
#include "Sections/Media/Model/ZUNPhotoBrowsable.h"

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
