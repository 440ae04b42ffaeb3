#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"

#include <map>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNPresentFlowerModel::modelClass() {
    using M = ZUNPresentFlowerModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPresentFlowerModel", &ZUNBaseModel::modelClass())
            .property("user", &M::user, std::string("user"),
                      JSONTransformers::dictionaryTransformer<ZUNUserInfoModel>())
            .property("count", &M::count, std::string("count"))
            .property("photoCount", &M::photoCount, std::string("user_images_count"))
            .property("games", &M::games, std::string("games"), JSONTransformers::arrayValueTransformer())
            .property("ranking", &M::ranking, std::string("ranking"))
            .build();
    return cls;
}

std::shared_ptr<ZUNPresentFlowerModel> ZUNPresentFlowerModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    auto model = JSONAdapter::modelOfClass<ZUNPresentFlowerModel>(dictionary, error);
    if (model && !model->games.is_array()) model->games = Json::array();
    return model;
}

std::vector<std::shared_ptr<ZUNPresentFlowerModel>> ZUNPresentFlowerModel::modelsFromJSONArray(const Json& array) {
    std::vector<std::shared_ptr<ZUNPresentFlowerModel>> entries;
    if (!array.is_array()) return entries;
    for (const auto& element : array) {
        if (auto entry = modelFromJSON(element)) entries.push_back(std::move(entry));
    }
    return entries;
}

Json ZUNPresentFlowerModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

void ZUNPresentFlowerModel::numberPlaces(const std::vector<std::shared_ptr<ZUNPresentFlowerModel>>& entries,
                                         const ZUNPresentFlowerModel* previous, std::size_t onBoard) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& entry = *entries[i];
        if (previous && entry.count < previous->count) {
            entry.ranking = static_cast<std::int64_t>(i + onBoard + 1);
        } else {
            entry.ranking = previous ? previous->ranking : 1;
        }
        previous = &entry;
    }
}

std::optional<std::string> ZUNPresentFlowerModel::crownImageNameForRanking(std::int64_t ranking) {
    static const std::map<std::int64_t, std::string> names = {
        {1, "ic_crown_gold"}, {2, "ic_crown_silver"}, {3, "ic_crown_copper"}};
    auto found = names.find(ranking);
    if (found == names.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<UIImage> ZUNPresentFlowerModel::crownImageForRanking(std::int64_t ranking) {
    auto name = crownImageNameForRanking(ranking);
    return name ? UIImage::imageNamed(*name) : nullptr;
}
