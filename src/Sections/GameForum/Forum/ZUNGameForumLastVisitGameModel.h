#pragma once
#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"

// The forum visited last on this device: "gameId" and "gameForumName".
class ZUNGameForumLastVisitGameModel : public ZUNBaseModel {
public:
    std::optional<std::string> gameId;
    std::optional<std::string> gameForumName;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
