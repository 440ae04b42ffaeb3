#include "Sections/Zones/Root/ZUNSpecialAreaEntranceModel.h"

#include <nlohmann/json.hpp>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "Platform/CoreText/UIColor.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

JSONTransformer<std::optional<std::string>> remoteTextTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<std::string>> {
                if (!zun_isValidStringAsRemoteData(value)) return std::nullopt;
                return value.get<std::string>();
            },
            nullptr};
}

}  // namespace

const JSONModelClass& ZUNSpecialAreaEntranceModel::modelClass() {
    using M = ZUNSpecialAreaEntranceModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNSpecialAreaEntranceModel", &ZUNBaseModel::modelClass())
            .property("iconURL", &M::iconURL, std::string("mini_icon"), ZUNZoneRemoteURLTransformer())
            .property("colorText", &M::colorText, std::string("background_color"), remoteTextTransformer())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("entry", &M::entry, std::string("entry"), JSONTransformers::objectValueTransformer())
            .property("type", &M::type, std::string("type"), textTransformer())
            .build();
    return cls;
}

std::shared_ptr<UIColor> ZUNSpecialAreaEntranceModel::color() const {
    if (!colorText) return nullptr;
    return colorWithHexString(*colorText);
}
