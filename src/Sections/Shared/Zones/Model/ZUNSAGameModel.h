#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"
#include "Sections/Shared/Zones/Model/ZUNSAContentModels.h"

// A role of the player with the zone content shown for it. The containers are
// made from the JSON arrays under "entrances", "banners" and "columns" (none
// when the key is missing or holds no array); "entry" is kept only as an
// object.
class ZUNSARoleModel : public ZUNBaseRoleModel {
public:
    std::shared_ptr<ZUNSAHeaderEntranceModel> entrances;
    std::shared_ptr<ZUNSABannerModel> banners;
    std::shared_ptr<ZUNSAColumnModel> columns;
    Json entry;  // the entry opened for the role

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The lighter role of the role list page: the base role and its entry.
class ZUNSpecialAreaRoleModel : public ZUNBaseRoleModel {
public:
    Json entry;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The zone of one game: every key of the game record plus the zone's own.
// "common" is read only from an object, "roles" only from an array (elements
// that are not role objects are left out).
class ZUNSAGameModel : public ZUNBaseGameModel {
public:
    bool supportRole = false;                            // "support_role"
    std::shared_ptr<ZUNSARoleModel> common;              // "common": the content when no role applies
    std::vector<std::shared_ptr<ZUNSARoleModel>> roles;  // "roles": the player's roles, server order
    bool isBlocked = false;                              // "is_blocked"

    // The same zone for list diffs: the other is a zone game with an equal code.
    bool zunbu_isEqual(const NSObject& other) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// A small player record.
class ZUNPlayerModel : public ZUNBaseModel {
public:
    Json identifier;                  // "_id": any JSON value
    std::optional<std::string> name;  // "nickname"
    std::optional<std::string> icon;  // "avatar"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
