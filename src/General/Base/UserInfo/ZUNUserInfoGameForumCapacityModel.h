#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// A user's forum rights in one game: "game_id" and "level" ("junior" 1,
// "senior" 2, anything else 0). Written back as the same texts (0 as null),
// so a cached profile keeps its levels.
class ZUNUserInfoGameForumCapacityModel : public ZUNBaseModel {
public:
    static constexpr long kLevelNone = 0;
    static constexpr long kLevelJunior = 1;
    static constexpr long kLevelSenior = 2;

    std::optional<std::string> gameId;
    long level = kLevelNone;

    // "junior" 1, "senior" 2 (exact), anything else 0.
    static long levelFromString(const std::string& text);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
