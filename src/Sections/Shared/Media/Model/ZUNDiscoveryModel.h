#pragma once

#include <optional>
#include <string>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// Base of the tappable feed items of the discovery page (articles, banners,
// videos): "target" is the item's id in the read-state store, "entry" the
// entry it opens and "action" its action text (texts of another kind count as
// missing). visitedState: 0 not looked up, 1 not visited, 2 visited; kept by
// the read-state store, never read from the server's objects.
class ZUNDiscoveryModel : public ZUNBaseModel {
public:
    std::optional<std::string> target;
    Json entry;
    std::optional<std::string> action;
    unsigned long visitedState = 0;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
