#include "Sections/Messages/MyMessages/ZUNMyMessageModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

// A JSON number as seconds; anything else counts as missing.
JSONTransformer<double> myMessageSecondsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<double> {
                if (!value.is_number()) return std::nullopt;
                return value.get<double>();
            },
            [](const double& value, Json& out) { out = value; }};
}

}  // namespace

ZUNMyMessageModel::~ZUNMyMessageModel() = default;

const JSONModelClass& ZUNMyMessageModel::modelClass() {
    using M = ZUNMyMessageModel;
    using namespace JSONTransformers;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNMyMessageModel", &ZUNBaseModel::modelClass())
            .property("entry", &M::entry, std::string("entry"), objectValueTransformer())
            .property("who", &M::who, std::string("content.nickname"), textTransformer())
            .property("avatar", &M::avatar, std::string("content.avatar"), textTransformer())
            .property("tag", &M::tag, std::string("content.tag"), textTransformer())
            .property("whoId", &M::whoId, std::string("content.user_id"), textTransformer())
            .property("behavior", &M::behavior, std::string("content.event"), textTransformer())
            .property("identify", &M::identify, std::string("_id"), textTransformer())
            .property("title", &M::title, std::string("content.text"), textTransformer())
            .property("timestamp", &M::timestamp, std::string("time"), myMessageSecondsTransformer())
            .property("imageURL", &M::imageURL, std::string("image.url"), URLTransformer())
            .property("type", &M::type, std::string("image.class"), textTransformer())
            .property("detail", &M::detail, std::string("detail"), textTransformer())
            .property("commentInfo", &M::commentInfo, std::string("comment_info"), objectValueTransformer())
            .property("images", &M::images, std::string("content.images"), arrayValueTransformer())
            .property("imagesPortrait", &M::imagesPortrait, std::string("content.image_portrait"), booleanTransformer())
            .property("targetImageCount", &M::targetImageCount, std::string("image.count"), numberValueTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNMyMessageModel> ZUNMyMessageModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNMyMessageModel>(dictionary, error);
}

std::optional<std::vector<std::shared_ptr<ZUNMyMessageModel>>> ZUNMyMessageModel::modelsFromJSONArray(
    const Json& array) {
    return JSONAdapter::modelsOfClass<ZUNMyMessageModel>(array);
}
