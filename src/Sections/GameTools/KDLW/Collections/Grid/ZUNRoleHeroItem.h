#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// One hero a game role owns: its id in the game database and its level.
// "id" is read as text (a number is taken as its digits), "level" as a JSON
// number or numeric text; anything else leaves the field empty.
class ZUNRoleHeroItem : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;  // "id"
    std::optional<std::int64_t> level;      // "level"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
