#pragma once

#include <optional>
#include <string>

#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroModel.h"

// A KDLW hero that also knows its line-up position. Read like a hero record
// (the hero's keys, "id" into idString), with "image" into headerImageUrl.
class ZUNKDLWLineupHeroModel : public ZUNKDLWHeroModel {
public:
    ZUNKDLWLineupHeroModel() = default;
    ZUNKDLWLineupHeroModel(const ZUNKDLWLineupHeroModel&) = default;
    ~ZUNKDLWLineupHeroModel() override;

    std::optional<std::string> position;        // not read from JSON
    std::optional<std::string> headerImageUrl;  // "image"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
