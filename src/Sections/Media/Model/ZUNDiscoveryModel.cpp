#include "Sections/Media/Model/ZUNDiscoveryModel.h"

#include <nlohmann/json.hpp>

const JSONModelClass& ZUNDiscoveryModel::modelClass() {
    static const JSONModelClass cls =
        JSONModelClassBuilder<ZUNDiscoveryModel>("ZUNDiscoveryModel", &ZUNBaseModel::modelClass())
            .property("target", &ZUNDiscoveryModel::target, std::string("target"))
            .property("entry", &ZUNDiscoveryModel::entry, std::string("entry"))
            .property("action", &ZUNDiscoveryModel::action, std::string("action"))
            .property("visitedState", &ZUNDiscoveryModel::visitedState)
            .build();
    return cls;
}
