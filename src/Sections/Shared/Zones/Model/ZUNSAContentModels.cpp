#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNSAHeaderEntranceItemModel::modelClass() {
    using M = ZUNSAHeaderEntranceItemModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSAHeaderEntranceItemModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("type"), textTransformer())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("iconURL", &M::iconURL, std::string("icon"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNSABannerItemModel::modelClass() {
    using M = ZUNSABannerItemModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSABannerItemModel", &ZUNDiscoveryModel::modelClass())
            .property("identifier", &M::identifier, std::string("_id"), textTransformer())
            .property("iconURL", &M::iconURL, std::string("cover_url"), textTransformer())
            .property("type", &M::type, std::string("target_type"), textTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNSAColumnItemModel::modelClass() {
    using M = ZUNSAColumnItemModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSAColumnItemModel", &ZUNDiscoveryModel::modelClass())
            .keyPath("target", std::string("_id"))
            .property("identifier", &M::identifier, std::string("_id"), textTransformer())
            .property("iconURL", &M::iconURL, std::string("icon"), textTransformer())
            .property("title", &M::title, std::string("title"), textTransformer())
            .property("type", &M::type, std::string("type"), textTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNSAHeaderEntranceModel::modelClass() {
    using M = ZUNSAHeaderEntranceModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNSAHeaderEntranceModel", &ZUNBaseModel::modelClass())
                                           .property("entranceItems", &M::entranceItems, std::nullopt)
                                           .build();
    return cls;
}

const JSONModelClass& ZUNSABannerModel::modelClass() {
    using M = ZUNSABannerModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNSABannerModel", &ZUNBaseModel::modelClass())
                                           .property("bannerItems", &M::bannerItems, std::nullopt)
                                           .build();
    return cls;
}

const JSONModelClass& ZUNSAColumnModel::modelClass() {
    using M = ZUNSAColumnModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNSAColumnModel", &ZUNBaseModel::modelClass())
                                           .property("columnItems", &M::columnItems, std::nullopt)
                                           .build();
    return cls;
}
