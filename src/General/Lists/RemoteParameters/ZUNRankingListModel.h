#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"

// The filters of a ranking-list page: {"categories": [choice…],
// "current_category": "…", "params": [parameter…]}. Only the fields the
// parameter manager reads; the rankings screens extend the page models.
class ZUNRankingListModel : public ZUNBaseModel {
public:
    ZUNRemoteParamChoices categories;
    std::optional<std::string> currentCategory;
    ZUNRemoteParamItems params;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
