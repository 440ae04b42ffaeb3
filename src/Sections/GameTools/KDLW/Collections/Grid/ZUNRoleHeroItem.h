#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// One hero a game role owns: its id in the game database and its level.
// "id" is read as text (an integer is taken as its digits); "level" is kept
// as a JSON integer when the server sent a number (fraction dropped) or a text
// beginning with an integer, and is null otherwise.
class ZUNRoleHeroItem : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;  // "id"
    Json level;                             // "level"

    // The level, none when the item has none.
    std::optional<std::int64_t> levelValue() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
