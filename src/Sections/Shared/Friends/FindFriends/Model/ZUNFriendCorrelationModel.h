#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

class ZUNNewsModel;
class ZUNUserInfoModel;

// One card of friend finding, as an element of the "cards" array of GET
// "/encounters/": the suggested user, whether that user liked the current
// user, the card type and the data of that type. The find-friends page marks
// a liked card through liked (the record is shared by the page and the card
// shown for it).
class ZUNFriendCorrelationModel : public ZUNBaseModel {
public:
    std::shared_ptr<ZUNUserInfoModel> user;  // "user"
    bool likedMe = false;                    // "liked_me"
    std::optional<std::string> operation;    // "operation": "like" once liked
    std::optional<std::string> cardType;     // "type"
    Json playedGames;                        // "played": "common_game_count", "games", "recommend_reasons"
    Json likedGames;                         // "liked-games": the same layout
    Json noCommon;                           // "no-common": an object ("games"), else null
    std::vector<std::string> gameGenres;     // "game-genres"
    Json location;                           // "location": "desc", "distance" (metres)
    std::shared_ptr<ZUNNewsModel> article;   // the first element of "articles", else none
    std::uint64_t userImagesCount = 0;       // "user_images_count"

    ZUNFriendCorrelationModel();
    ZUNFriendCorrelationModel(const ZUNFriendCorrelationModel&);
    ~ZUNFriendCorrelationModel() override;

    // True exactly when operation is "like"; setting true stores "like".
    bool liked() const;
    void setLiked(bool liked);
    // The user's pronoun: "他", "她" or "Ta" (also without a user).
    std::string thirdPersonGenderString() const;

    // The cards of an answer's "cards" value: none when it is not an array or
    // an element does not map.
    static std::optional<std::vector<std::shared_ptr<ZUNFriendCorrelationModel>>> modelsFromJSONArray(
        const Json& array);

    static JSONTransformer<std::shared_ptr<ZUNNewsModel>> articleJSONTransformer();
    static JSONTransformer<Json> noCommonJSONTransformer();

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
