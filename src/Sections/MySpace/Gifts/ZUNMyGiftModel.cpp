#include "Sections/MySpace/Gifts/ZUNMyGiftModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNMyGiftModel::modelClass() {
    using M = ZUNMyGiftModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNMyGiftModel", &ZUNBaseModel::modelClass())
            .property("identify", &M::identify, std::string("_id"), JSONTransformers::textTransformer())
            .property("title", &M::title, std::string("title"), JSONTransformers::textTransformer())
            .property("timestamp", &M::timestamp, std::string("timestamp"))
            .property("imageURL", &M::imageURL, std::string("image"), JSONTransformers::URLTransformer())
            .property("key", &M::key, std::string("act_key"), JSONTransformers::textTransformer())
            .build();
    return cls;
}

std::vector<std::shared_ptr<ZUNMyGiftModel>> ZUNMyGiftModel::modelsFromJSONArray(const Json& array) {
    std::vector<std::shared_ptr<ZUNMyGiftModel>> gifts;
    if (!array.is_array()) return gifts;
    for (const auto& element : array) {
        if (!element.is_object()) continue;
        if (auto gift = JSONAdapter::modelOfClass<ZUNMyGiftModel>(element)) gifts.push_back(std::move(gift));
    }
    return gifts;
}
