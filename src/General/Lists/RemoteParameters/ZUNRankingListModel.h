#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Platform/Foundation/Json.h"

// One answer of the game ranking endpoint, mapped from the whole reply:
// {"categories": [choice…], "current_category": "…", "params": [parameter…],
// "css": {class: style}, "board": [row…], "myself": {…}}. css and myself
// are kept only as objects and board only as an array of objects (other
// elements left out); anything else reads as null.
class ZUNRankingListModel : public ZUNBaseModel {
public:
    ZUNRemoteParamChoices categories;
    std::optional<std::string> currentCategory;
    ZUNRemoteParamItems params;
    Json css;
    Json board;
    Json myself;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
