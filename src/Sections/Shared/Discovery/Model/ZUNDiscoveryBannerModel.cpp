#include "Sections/Shared/Discovery/Model/ZUNDiscoveryBannerModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNDiscoveryBannerItemModel::modelClass() {
    using M = ZUNDiscoveryBannerItemModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNDiscoveryBannerItemModel", &ZUNBaseModel::modelClass())
            .property("imageURL", &M::imageURL, std::string("cover_url"), JSONTransformers::URLTransformer())
            .property("title", &M::title, std::string("title"), textTransformer())
            .property("target", &M::target, std::string("target"), textTransformer())
            .property("targetType", &M::targetType, std::string("target_type"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .build();
    return cls;
}

ZUNDiscoveryBannerModel::ZUNDiscoveryBannerModel(const Json& data) {
    if (data.is_object()) {
        const auto banners = data.find("banners");
        if (banners != data.end() && banners->is_array()) {
            for (auto& item : JSONAdapter::modelsOfClassLeavingOutFailures<ZUNDiscoveryBannerItemModel>(*banners)) {
                if (item) items.push_back(std::move(item));
            }
        }
    }
    ready = true;
}

const ZUNDiscoveryBannerItemModel* ZUNDiscoveryBannerModel::itemAt(NSInteger index) const {
    if (index < 0 || index >= number()) return nullptr;
    return items[static_cast<std::size_t>(index)].get();
}

std::optional<std::string> ZUNDiscoveryBannerModel::titleForIndex(NSInteger index) const {
    const auto* item = itemAt(index);
    return item ? item->title : std::nullopt;
}

std::optional<NSURL> ZUNDiscoveryBannerModel::imageURLForIndex(NSInteger index) const {
    const auto* item = itemAt(index);
    return item ? item->imageURL : std::nullopt;
}

std::optional<std::string> ZUNDiscoveryBannerModel::targetForIndex(NSInteger index) const {
    const auto* item = itemAt(index);
    return item ? item->target : std::nullopt;
}

std::optional<std::string> ZUNDiscoveryBannerModel::targetTypeForIndex(NSInteger index) const {
    const auto* item = itemAt(index);
    return item ? item->targetType : std::nullopt;
}

Json ZUNDiscoveryBannerModel::entryForIndex(NSInteger index) const {
    const auto* item = itemAt(index);
    return item ? item->entry : Json();
}

const JSONModelClass& ZUNDiscoveryBannerModel::modelClass() {
    // Filled by hand: nothing is read from JSON.
    using M = ZUNDiscoveryBannerModel;
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNDiscoveryBannerModel", &ZUNBaseModel::modelClass())
                                           .property("items", &M::items, std::nullopt)
                                           .property("ready", &M::ready, std::nullopt)
                                           .build();
    return cls;
}
