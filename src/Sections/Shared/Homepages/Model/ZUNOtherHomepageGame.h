#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Homepages/Model/ZUNBaseRoleModel.h"

class ZUNShareWebPageModel;
class ZUNUserInfoModel;

// A role as a homepage shows it: the base role plus "on_board", true when
// the role is listed on one of the game's ranking lists.
class ZUNOtherHomepageRole : public ZUNBaseRoleModel {
public:
    bool onBoard = false;  // "on_board"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// One game of a homepage's owner: every field of the base game plus the
// owner's roles in it (server order) and the game's hex colour texts.
class ZUNOtherHomepageGameInfo : public ZUNBaseGameModel {
public:
    std::vector<std::shared_ptr<ZUNOtherHomepageRole>> roles;  // "roles"
    std::vector<std::string> colors;                           // "colors"

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

// The whole homepage of one user, the answer of GET
// "/shortcut/user-homepages/<user>". The homepage screen keeps one and hands
// the same instance to its three tabs.
//
// Read leniently: counts from numbers or numeric texts (else 0); the game
// list leaves out elements that are no game object and is empty for anything
// but an array; a "user_info" or "share_data" that is no object reads as
// none. Only a value that is no JSON object at all fails the record.
class ZUNOtherHomepageGame : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNUserInfoModel> userInfo;                    // "user_info"
    std::int64_t gameCount = 0;                                    // "game_count"
    std::int64_t postCount = 0;                                    // "post_count"
    std::int64_t commonGameCount = 0;                              // "common_game_count"
    std::vector<std::shared_ptr<ZUNOtherHomepageGameInfo>> games;  // "games"
    // The first page of the owner's posts, the objects as the server sent
    // them (the posts tab maps them into its item records).
    Json timeline = Json::array();                    // "timeline"
    std::int64_t flowersTotal = 0;                    // "flowers_total"; raised locally after each flower sent
    std::shared_ptr<ZUNShareWebPageModel> shareData;  // "share_data"

    // The record of an answer's JSON; null for anything but an object.
    static std::shared_ptr<ZUNOtherHomepageGame> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);

    // The owner's album is not empty.
    bool hasAlbum() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
