#include "Sections/GameForum/Model/ZUNGameForumPostDetailModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

// The size of one "images" entry under the key; 0 where it is not a number.
double sizeOf(const Json& image, const char* key) {
    const auto size = image.find(key);
    if (size == image.end() || !size->is_number()) return 0;
    return size->get<double>();
}

// The entries the post record takes as images (objects with a usable "url").
bool isImageEntry(const Json& image) {
    if (!image.is_object()) return false;
    const auto url = image.find("url");
    return url != image.end() && url->is_string() && !url->get_ref<const std::string&>().empty();
}

}  // namespace

ZUNGameForumPostDetailModel::~ZUNGameForumPostDetailModel() = default;

const JSONModelClass& ZUNGameForumPostDetailModel::modelClass() {
    using M = ZUNGameForumPostDetailModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNGameForumPostDetailModel", &ZUNGameForumPostModel::modelClass())
            // Written after the post record's "images" so the entries keep
            // their sizes when the record is written back.
            .property("imageObjects", &M::imageObjects_, "images", JSONTransformers::arrayValueTransformer())
            .property("shareData", &M::shareData_, "share_data", JSONTransformers::objectValueTransformer())
            .property("haveLiked", &M::haveLiked, "have_liked", JSONTransformers::booleanTransformer())
            .property("haveBookmarked", &M::haveBookmarked, "have_bookmarked", JSONTransformers::booleanTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNGameForumPostDetailModel> ZUNGameForumPostDetailModel::modelFromJSON(const Json& dictionary,
                                                                                        NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNGameForumPostDetailModel>(dictionary, error);
}

void ZUNGameForumPostDetailModel::modelDidReadJSON() {
    ZUNGameForumPostModel::modelDidReadJSON();
    widths_.clear();
    heights_.clear();
    if (!imageObjects_.is_array()) return;
    for (const auto& image : imageObjects_) {
        if (!isImageEntry(image)) continue;
        widths_.push_back(sizeOf(image, "width"));
        heights_.push_back(sizeOf(image, "height"));
    }
}

double ZUNGameForumPostDetailModel::widthAtIndex(std::size_t index) const {
    return index < widths_.size() ? widths_[index] : 0;
}

double ZUNGameForumPostDetailModel::heightAtIndex(std::size_t index) const {
    return index < heights_.size() ? heights_[index] : 0;
}
