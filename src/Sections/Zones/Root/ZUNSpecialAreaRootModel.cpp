#include "Sections/Zones/Root/ZUNSpecialAreaRootModel.h"

#include <array>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceModel.h"
#include "Support/Model/JSONAdapter.h"

JSONTransformer<std::optional<NSURL>> ZUNZoneRemoteURLTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<NSURL>> {
                if (!zun_isValidStringAsRemoteData(value)) return std::nullopt;
                return NSURL::URLWithString(value.get<std::string>());
            },
            [](const std::optional<NSURL>& url, Json& out) { out = url ? Json(url->absoluteString()) : Json(); }};
}

long ZUNSpecialAreaRootModel::roleTypeOfValue(const Json& value) {
    static const std::array<const char*, 4> names = {"login_required", "no_game_data", "no_role", "has_role"};
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return NoGameData;
    const auto& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i]) return static_cast<long>(i);
    }
    return NoRole;
}

CGFloat ZUNSpecialAreaRootModel::headerHeightForModel(const ZUNSpecialAreaRootModel* model) {
    const std::size_t count = model ? model->entrances.size() : 0;
    const CGFloat n = count >= 4 ? 540 : count >= 1 ? 428 : 344;
    return ZUNStyleSheet::scaledLength(n);
}

namespace {

JSONTransformer<long> roleTypeTransformer() {
    return {
        [](const Json& value, NSErrorPtr*) -> std::optional<long> {
            return ZUNSpecialAreaRootModel::roleTypeOfValue(value);
        },
        [](const long& type, Json& out) {
            static const std::array<const char*, 4> names = {"login_required", "no_game_data", "no_role", "has_role"};
            out = type >= 0 && type < 4 ? Json(names[static_cast<std::size_t>(type)]) : Json();
        }};
}

JSONTransformer<std::vector<std::shared_ptr<ZUNSpecialAreaEntranceModel>>> entrancesTransformer() {
    return {
        [](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<ZUNSpecialAreaEntranceModel>>> {
            if (!value.is_array()) return std::nullopt;
            auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNSpecialAreaEntranceModel>(value);
            std::erase(models, nullptr);
            return models;
        },
        [](const std::vector<std::shared_ptr<ZUNSpecialAreaEntranceModel>>& models, Json& out) {
            out = JSONAdapter::JSONArrayFromModels(models);
        }};
}

JSONTransformer<Json> objectsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                if (!value.is_array()) return std::nullopt;
                Json objects = Json::array();
                for (const auto& element : value) {
                    if (element.is_object()) objects.push_back(element);
                }
                return objects;
            },
            [](const Json& objects, Json& out) { out = objects; }};
}

}  // namespace

const JSONModelClass& ZUNSpecialAreaRootModel::modelClass() {
    using M = ZUNSpecialAreaRootModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSpecialAreaRootModel", &ZUNBaseModel::modelClass())
            .property("roleType", &M::roleType, std::string("role.type"), roleTypeTransformer())
            .property("roleIconURL", &M::roleIconURL, std::string("role.icon"), ZUNZoneRemoteURLTransformer())
            .property("gameIconURL", &M::gameIconURL, std::string("game_desc.icon"), ZUNZoneRemoteURLTransformer())
            .property("gameName", &M::gameName, std::string("game_desc.name"), JSONTransformers::textTransformer())
            .property("gameBackgroundURL", &M::gameBackgroundURL, std::string("game_desc.zone_background"),
                      ZUNZoneRemoteURLTransformer())
            .property("entrances", &M::entrances, std::string("entrances"), entrancesTransformer())
            .property("tabs", &M::tabs, std::string("tabs"), objectsTransformer())
            .build();
    return cls;
}
