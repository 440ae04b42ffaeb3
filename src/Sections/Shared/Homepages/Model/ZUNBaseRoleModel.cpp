#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// A non-empty JSON string; anything else (the empty text included) is none.
JSONTransformer<std::optional<std::string>> nonEmptyTextTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::optional<std::string>> {
                if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
                return std::optional<std::string>(value.get<std::string>());
            },
            nullptr};
}

}  // namespace

void ZUNBaseRoleModel::modelDidReadJSON() {
    if (!icon) return;
    if (auto url = NSURL::URLWithString(*icon)) ZUNWebImagePrefetcher::sharedImagePrefetcher()->prefetchURL(url);
}

const JSONModelClass& ZUNBaseRoleModel::modelClass() {
    using M = ZUNBaseRoleModel;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNBaseRoleModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("role_id"), textTransformer())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("icon", &M::icon, std::string("icon"), textTransformer())
            .property("level", &M::level, std::string("level"), JSONTransformers::integerValueTransformer())
            .property("levelString", &M::levelString, std::string("level_str"), nonEmptyTextTransformer())
            .property("server", &M::server, std::string("server"), textTransformer())
            .build();
    return cls;
}
