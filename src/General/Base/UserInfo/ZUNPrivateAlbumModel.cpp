#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"

#include <utility>

#include "Platform/UIKit/UIImage.h"

std::shared_ptr<ZUNPrivateAlbumModel> ZUNPrivateAlbumModel::initWithImage(std::shared_ptr<UIImage> image) {
    auto model = std::make_shared<ZUNPrivateAlbumModel>();
    model->image = std::move(image);
    model->state = Failed;
    model->progress = 0;
    return model;
}

const JSONModelClass& ZUNPrivateAlbumModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNPrivateAlbumModel>("ZUNPrivateAlbumModel", &ZUNWebImageModel::modelClass())
            .property("identifier", &ZUNPrivateAlbumModel::identifier, "_id")
            .build();
    return cls;
}
