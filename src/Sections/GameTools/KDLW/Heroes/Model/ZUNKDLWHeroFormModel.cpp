#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"

#include <nlohmann/json.hpp>

#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

ZUNKDLWHeroFormModel::~ZUNKDLWHeroFormModel() = default;

std::shared_ptr<ZUNKDLWHeroFormModel> ZUNKDLWHeroFormModel::heroFormModelFromPickedHeroModels(
    const std::vector<std::shared_ptr<ZUNKDLWHeroModel>>& pickedHeroModels) {
    auto model = std::make_shared<ZUNKDLWHeroFormModel>();
    Json lineup = Json::array();
    for (std::size_t i = 0; i < pickedHeroModels.size() && i < static_cast<std::size_t>(kSlotCount); ++i) {
        const auto& hero = pickedHeroModels[i];
        if (!hero || !hero->idString) continue;
        lineup.push_back(Json{{"id", *hero->idString}, {"pos", static_cast<long>(i) + 1}});
    }
    model->setLineup(lineup);
    return model;
}

const JSONModelClass& ZUNKDLWHeroFormModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNKDLWHeroFormModel>("ZUNKDLWHeroFormModel", &ZUNHeroFormModel::modelClass()).build();
    return cls;
}
