#pragma once

#include <memory>
#include <vector>

#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"

class ZUNKDLWHeroModel;

// The KDLW kind of formation; no fields of its own.
class ZUNKDLWHeroFormModel : public ZUNHeroFormModel {
public:
    ZUNKDLWHeroFormModel() = default;
    ZUNKDLWHeroFormModel(const ZUNKDLWHeroFormModel&) = default;
    ~ZUNKDLWHeroFormModel() override;

    // A new formation with one entry {"id": idString, "pos": i + 1} per picked
    // hero, in pick order: the front column first, then the middle one. The
    // grid has nine places, so heroes after the ninth (and heroes without an
    // id) are left out.
    static std::shared_ptr<ZUNKDLWHeroFormModel> heroFormModelFromPickedHeroModels(
        const std::vector<std::shared_ptr<ZUNKDLWHeroModel>>& pickedHeroModels);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
