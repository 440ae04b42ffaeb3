#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWLineupHeroModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

ZUNKDLWLineupHeroModel::~ZUNKDLWLineupHeroModel() = default;

const JSONModelClass& ZUNKDLWLineupHeroModel::modelClass() {
    using M = ZUNKDLWLineupHeroModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNKDLWLineupHeroModel", &ZUNKDLWHeroModel::modelClass())
            .property("position", &M::position, std::nullopt)
            .property("headerImageUrl", &M::headerImageUrl, std::string("image"), JSONTransformers::textTransformer())
            .build();
    return cls;
}
