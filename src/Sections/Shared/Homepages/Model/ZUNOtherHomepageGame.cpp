#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// The models of a JSON array, leaving out every element that cannot be one;
// no models for a value that is no array.
template <typename T>
JSONTransformer<std::vector<std::shared_ptr<T>>> lenientModelsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<T>>> {
                std::vector<std::shared_ptr<T>> models;
                if (!value.is_array()) return models;
                for (auto& model : JSONAdapter::modelsOfClassLeavingOutFailures<T>(value)) {
                    if (model) models.push_back(std::move(model));
                }
                return models;
            },
            [](const std::vector<std::shared_ptr<T>>& models, Json& out) {
                out = JSONAdapter::JSONArrayFromModels(models);
            }};
}

// A model from a JSON object; anything else, or an object that does not fit,
// reads as none.
template <typename T>
JSONTransformer<std::shared_ptr<T>> lenientModelTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<T>> {
                if (!value.is_object()) return std::shared_ptr<T>();
                return JSONAdapter::modelOfClass<T>(value);
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNOtherHomepageRole::modelClass() {
    using M = ZUNOtherHomepageRole;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNOtherHomepageRole", &ZUNBaseRoleModel::modelClass())
            .property("onBoard", &M::onBoard, std::string("on_board"), JSONTransformers::booleanTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNOtherHomepageGameInfo::modelClass() {
    using M = ZUNOtherHomepageGameInfo;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNOtherHomepageGameInfo", &ZUNBaseGameModel::modelClass())
            .property("roles", &M::roles, std::string("roles"), lenientModelsTransformer<ZUNOtherHomepageRole>())
            .property("colors", &M::colors, std::string("colors"), JSONTransformers::textArrayTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNOtherHomepageGame::modelClass() {
    using M = ZUNOtherHomepageGame;
    using JSONTransformers::integerValueTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNOtherHomepageGame", &ZUNBaseModel::modelClass())
            .property("userInfo", &M::userInfo, std::string("user_info"), lenientModelTransformer<ZUNUserInfoModel>())
            .property("gameCount", &M::gameCount, std::string("game_count"), integerValueTransformer())
            .property("postCount", &M::postCount, std::string("post_count"), integerValueTransformer())
            .property("commonGameCount", &M::commonGameCount, std::string("common_game_count"),
                      integerValueTransformer())
            .property("games", &M::games, std::string("games"), lenientModelsTransformer<ZUNOtherHomepageGameInfo>())
            .property("timeline", &M::timeline, std::string("timeline"), JSONTransformers::arrayValueTransformer())
            .property("flowersTotal", &M::flowersTotal, std::string("flowers_total"), integerValueTransformer())
            .property("shareData", &M::shareData, std::string("share_data"),
                      lenientModelTransformer<ZUNShareWebPageModel>())
            .build();
    return cls;
}

std::shared_ptr<ZUNOtherHomepageGame> ZUNOtherHomepageGame::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    if (!dictionary.is_object()) return nullptr;
    auto game = JSONAdapter::modelOfClass<ZUNOtherHomepageGame>(dictionary, error);
    if (game && !game->timeline.is_array()) game->timeline = Json::array();
    return game;
}

bool ZUNOtherHomepageGame::hasAlbum() const {
    return userInfo && !userInfo->images.empty();
}
