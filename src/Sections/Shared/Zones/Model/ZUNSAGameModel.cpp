#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"

#include <nlohmann/json.hpp>

#include "General/Lists/BatchUpdates/ZUNDataSourceBatchUpdateHelper.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A container of the item class made from a JSON array: all elements mapped,
// or no items when any of them cannot be. No container for a value that is
// no array. Written back as the array of its items.
template <typename Container, typename Item>
JSONTransformer<std::shared_ptr<Container>> containerTransformer(std::vector<std::shared_ptr<Item>> Container::*items) {
    return {[items](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<Container>> {
                if (!value.is_array()) return std::nullopt;
                auto container = std::make_shared<Container>();
                if (auto mapped = JSONAdapter::modelsOfClass<Item>(value)) (*container).*items = std::move(*mapped);
                return container;
            },
            [items](const std::shared_ptr<Container>& container, Json& out) {
                out = container ? JSONAdapter::JSONArrayFromModels((*container).*items) : Json();
            }};
}

// The role objects of a JSON array, leaving out every element that is not
// one; no roles for a value that is no array.
JSONTransformer<std::vector<std::shared_ptr<ZUNSARoleModel>>> rolesTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<ZUNSARoleModel>>> {
                std::vector<std::shared_ptr<ZUNSARoleModel>> roles;
                for (auto& role : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNSARoleModel>(value)) {
                    if (role) roles.push_back(std::move(role));
                }
                return roles;
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNSARoleModel::modelClass() {
    using M = ZUNSARoleModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSARoleModel", &ZUNBaseRoleModel::modelClass())
            .property("entrances", &M::entrances, std::string("entrances"),
                      containerTransformer(&ZUNSAHeaderEntranceModel::entranceItems))
            .property("banners", &M::banners, std::string("banners"),
                      containerTransformer(&ZUNSABannerModel::bannerItems))
            .property("columns", &M::columns, std::string("columns"),
                      containerTransformer(&ZUNSAColumnModel::columnItems))
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNSpecialAreaRoleModel::modelClass() {
    using M = ZUNSpecialAreaRoleModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSpecialAreaRoleModel", &ZUNBaseRoleModel::modelClass())
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .build();
    return cls;
}

static_assert(ZUNBatchUpdatableDataSourceItemProtocol<ZUNSAGameModel, NSObject>,
              "zone games tell the zone list's diff which rows they stand for");

bool ZUNSAGameModel::zunbu_isEqual(const NSObject& other) const {
    const auto* game = dynamic_cast<const ZUNSAGameModel*>(&other);
    return game && game->code == code;
}

const JSONModelClass& ZUNSAGameModel::modelClass() {
    using M = ZUNSAGameModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSAGameModel", &ZUNBaseGameModel::modelClass())
            .property("supportRole", &M::supportRole, std::string("support_role"),
                      JSONTransformers::booleanTransformer())
            .property("common", &M::common, std::string("common"),
                      JSONTransformers::dictionaryTransformer<ZUNSARoleModel>())
            .property("roles", &M::roles, std::string("roles"), rolesTransformer())
            .property("isBlocked", &M::isBlocked, std::string("is_blocked"), JSONTransformers::booleanTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNPlayerModel::modelClass() {
    using M = ZUNPlayerModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNPlayerModel", &ZUNBaseModel::modelClass())
                                           .property("identifier", &M::identifier, std::string("_id"))
                                           .property("name", &M::name, std::string("nickname"), textTransformer())
                                           .property("icon", &M::icon, std::string("avatar"), textTransformer())
                                           .build();
    return cls;
}
