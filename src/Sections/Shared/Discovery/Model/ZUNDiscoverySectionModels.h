#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Media/Model/ZUNDiscoveryModel.h"

// The items of the discovery page's gift, activity and treasure blocks, and
// the recommended item with a cover picture. The blocks come from the server
// as they are, so every field is read leniently: a value of another kind
// counts as missing instead of dropping the item (and with it the block).
// Texts are kept only when sent as JSON strings, "entry" only as an object,
// "labels" only as an array (its strings), counts only as JSON numbers
// (fraction dropped, negative 0; a numeric text is 0, as for feed articles).
// Models are plain records, made and read on the main thread by the section
// managers and cells that show them.

// One gift of the "gift" block.
class ZUNDiscoveryGiftSectionModel : public ZUNBaseModel {
public:
    std::optional<std::string> banner;  // "banner"
    std::optional<std::string> icon;    // "icon"
    std::optional<std::string> title;   // "title"
    Json entry;                         // "entry": an object, else null
    std::uint64_t viewCount = 0;        // "view_count"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The game that an item of the "activity" block promotes.
class ZUNDiscoveryActivitySectionGameModel : public ZUNBaseModel {
public:
    std::vector<std::string> labels;   // "labels": the game's offers, "gift" and "activity"
    std::optional<std::string> name;   // "name"
    std::optional<std::string> icon;   // "icon"
    std::optional<std::string> genre;  // "genre"
    std::optional<std::string> phase;  // "phase"
    std::uint64_t playerCount = 0;     // "player_count"

    // The line under the game's name: the phase while nobody plays (none when
    // there is no phase), else the player count's display form + "+人在玩".
    std::optional<std::string> detail() const;
    bool hasLabel(const std::string& label) const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One item of the "activity" block: an activity, or a game when it carries
// a "game" object and its "target_type" is "game".
class ZUNDiscoveryActivitySectionModel : public ZUNBaseModel {
public:
    std::optional<std::string> identifier;                       // "_id"
    std::optional<std::string> targetType;                       // "target_type"
    std::optional<std::string> banner;                           // "banner"
    std::optional<std::string> icon;                             // "icon"
    std::optional<std::string> title;                            // "title"
    Json entry;                                                  // "entry": an object, else null
    std::uint64_t viewCount = 0;                                 // "view_count"
    std::shared_ptr<ZUNDiscoveryActivitySectionGameModel> game;  // "game": an object, else none

    // True without a game; with one, exactly when the target type is not "game".
    bool isActivity() const;

    // "game": a JSON object becomes the game model; anything else none.
    static JSONTransformer<std::shared_ptr<ZUNDiscoveryActivitySectionGameModel>> gameJSONTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One treasure of the "treasure" block.
class ZUNDiscoveryTreasureSectionModel : public ZUNBaseModel {
public:
    std::optional<std::string> banner;    // "banner"
    std::optional<std::string> title;     // "title"
    std::optional<std::string> desc;      // "desc"
    std::optional<std::string> gameName;  // "game_name"
    Json entry;                           // "entry": an object, else null
    std::uint64_t viewCount = 0;          // "view_count"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// A recommended item with a cover picture; target, entry and action are the
// feed item's (ZUNDiscoveryModel).
class ZUNDiscoveryRecommandItemModel : public ZUNDiscoveryModel {
public:
    std::optional<std::string> iconURL;     // "cover_url"
    Json rect;                              // "rect": an array, else null
    std::optional<std::string> targetType;  // "target_type"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
