#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class UIImage;
class ZUNUserInfoModel;

// One entry of a flower board: a user with the flowers received in the
// ranked period, the user's photo count and games, and the entry's place.
// Built from the elements of a board answer's "board" (the discovery feed's
// flower section and the flower ranking lists). Written back with the same
// keys, the place included, so a slice of a board can be handed on as JSON.
//
// Mapping: "user" an object (anything else: no user; an object that does not
// map fails the entry), "count" and "user_images_count" numbers, "games" the
// array of game objects as sent (anything else: empty), "ranking" a number. A
// missing key leaves its field 0 or empty. Plain values; no thread of its own.
class ZUNPresentFlowerModel : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNUserInfoModel> user;  // "user"
    std::int64_t count = 0;                  // "count"
    std::int64_t photoCount = 0;             // "user_images_count"
    // "games": the user's game objects as sent (each with its "icon"); the
    // game record class comes with the game lists.
    Json games = Json::array();
    // 1-based place on the board, set by whoever builds the board
    // (numberPlaces); 0 until then.
    std::int64_t ranking = 0;  // "ranking"

    static std::shared_ptr<ZUNPresentFlowerModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The entries of a board array, in order; elements that do not map are
    // left out; anything but an array gives none.
    static std::vector<std::shared_ptr<ZUNPresentFlowerModel>> modelsFromJSONArray(const Json& array);
    Json JSONDictionary() const;

    // Places as sports tables number them: equal counts share a place and the
    // next lower count takes its position. `entries` are appended after
    // `onBoard` entries already numbered, the last of which is `previous`
    // (null on an empty board). Counts 90, 80, 80, 70 give 1, 2, 2, 4; the
    // first entry of a board is 1 whatever its count; a count higher than its
    // predecessor's shares the predecessor's place.
    static void numberPlaces(const std::vector<std::shared_ptr<ZUNPresentFlowerModel>>& entries,
                             const ZUNPresentFlowerModel* previous = nullptr, std::size_t onBoard = 0);

    // "ic_crown_gold", "ic_crown_silver", "ic_crown_copper" for places 1, 2 and
    // 3; none for any other place. Thread-safe.
    static std::optional<std::string> crownImageNameForRanking(std::int64_t ranking);
    // The bundle image of that name, or null. Main thread.
    static std::shared_ptr<UIImage> crownImageForRanking(std::int64_t ranking);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
