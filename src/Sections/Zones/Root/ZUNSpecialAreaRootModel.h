#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSURL.h"

class ZUNSpecialAreaEntranceModel;

// A URL from a non-empty JSON text; anything else gives none (written back as
// the URL's text).
JSONTransformer<std::optional<NSURL>> ZUNZoneRemoteURLTransformer();

// One zone's description, the whole answer of GET "/zones/v2/<game code>".
//
// roleType ("role.type"): "login_required" 0, "no_game_data" 1, "no_role" 2,
// "has_role" 3; any other non-empty text 2; missing, empty or not a text 1.
// The URLs count only as non-empty texts. "entrances" keeps the elements
// that are entrance objects, "tabs" the elements that are objects (each with
// "name", the menu title, and "key", the tab's article list), in server order.
class ZUNSpecialAreaRootModel : public ZUNBaseModel {
public:
    enum RoleType : long { LoginRequired = 0, NoGameData = 1, NoRole = 2, HasRole = 3 };

    long roleType = NoGameData;                                           // "role.type"
    std::optional<NSURL> roleIconURL;                                     // "role.icon"
    std::optional<NSURL> gameIconURL;                                     // "game_desc.icon"
    std::optional<std::string> gameName;                                  // "game_desc.name"
    std::optional<NSURL> gameBackgroundURL;                               // "game_desc.zone_background"
    std::vector<std::shared_ptr<ZUNSpecialAreaEntranceModel>> entrances;  // "entrances"
    Json tabs = Json::array();                                            // "tabs": an array of objects

    // The role type of a "role.type" value.
    static long roleTypeOfValue(const Json& value);
    // The header height for a model (none: no model yet), in points: 540
    // design points with 4 or more entrances, 428 with 1 to 3, 344 otherwise.
    static CGFloat headerHeightForModel(const ZUNSpecialAreaRootModel* model);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
