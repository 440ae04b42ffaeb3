#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

const JSONModelClass& ZUNDiscoveryModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNDiscoveryModel>("ZUNDiscoveryModel", &ZUNBaseModel::modelClass())
            .property("target", &ZUNDiscoveryModel::target, std::string("target"), JSONTransformers::textTransformer())
            .property("entry", &ZUNDiscoveryModel::entry, std::string("entry"))
            .property("action", &ZUNDiscoveryModel::action, std::string("action"), JSONTransformers::textTransformer())
            // Kept by the read-state store only; never read from a server's object.
            .property("visitedState", &ZUNDiscoveryModel::visitedState, std::nullopt)
            .build();
    return cls;
}
