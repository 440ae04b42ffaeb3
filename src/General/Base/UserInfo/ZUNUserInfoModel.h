#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSURL.h"

class UIImage;
class ZUNPrivateAlbumModel;
class ZUNRegion;
class ZUNUserInfoGameForumCapacityModel;

// The profile of one user of the app, as the application server sends it
// (the current user's from GET "/shortcut/user-info/", other users' in
// lists), with the derived values screens need: the badge of the tag, the
// gender pronoun and icon, two completion ratios and the forum level.
//
// JSON ↔ record: every field has a key path (see modelClass()); JSON null or
// a missing key leaves the field unset. URLs are written back as their
// absolute text, a file URL as null; forum levels as "junior"/"senior".
// A record is a value: whoever shares it does not change it any more.
class ZUNUserInfoModel : public ZUNBaseModel {
public:
    std::optional<std::string> userId;                          // "_id"
    std::optional<std::string> nickname;                        // "nickname"
    bool isDefaultNickname = false;                             // "is_default_nickname"
    bool isDefaultAvatar = false;                               // "is_default_avatar"
    std::optional<std::string> tag;                             // "tag"
    bool shouldOpenFirstTimeLogin = false;                      // "inform"
    std::optional<std::string> gender;                          // "gender": "male", "female" or empty
    std::optional<std::string> desc;                            // "desc"
    std::optional<NSURL> backgroundURL;                         // "background"
    Json privacy;                                               // "privacy" ("allow_access_roles")
    std::optional<std::string> manifesto;                       // "manifesto"
    std::optional<std::string> favoredGender;                   // "favored_gender"
    std::vector<std::string> likedGames;                        // "liked_games"
    std::shared_ptr<ZUNRegion> region;                          // "region"
    std::vector<std::shared_ptr<ZUNPrivateAlbumModel>> images;  // "images"
    std::optional<std::string> personAuthenticationStatus;      // "status_cert": "", "init", "reject", "pass"
    std::optional<std::string> initial;                         // "initial"
    std::vector<std::string> pinyin;                            // "pinyin"
    std::vector<std::shared_ptr<ZUNUserInfoGameForumCapacityModel>> gameForumCapacities;  // "forum_perm"
    std::optional<NSURL> audioURL;                                                        // "audio.url"
    double audioDuration = 0;                                                             // "audio.duration"
    std::int64_t remainTaskCount = 0;                                                     // "remain_task_count"
    std::int64_t flowersCount = 0;                                                        // "flowers_count"
    std::int64_t diamondCount = 0;                                                        // "diamond_count"

    ZUNUserInfoModel();
    ZUNUserInfoModel(const ZUNUserInfoModel&);
    ~ZUNUserInfoModel() override;

    // "avatar". Setting a different URL starts loading the image into the
    // shared image cache (also when a record is mapped from JSON).
    const std::optional<NSURL>& avatarURL() const { return avatarURL_; }
    void setAvatarURL(std::optional<NSURL> url);

    // The record of a JSON dictionary; null (and the error) when it is not an
    // object or a field does not fit.
    static std::shared_ptr<ZUNUserInfoModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The record's JSON dictionary (server key paths, unset values as null).
    Json JSONDictionary() const;

    // The badge image of the tag, or null; and its name in the app bundle.
    std::shared_ptr<UIImage> decorateImage() const;
    static std::shared_ptr<UIImage> imageFromTag(const std::optional<std::string>& tag);
    static std::optional<std::string> imageNameFromTag(const std::optional<std::string>& tag);

    // "他", "她" or "Ta".
    std::string thirdPersonGenderString() const;
    // "ic_female", "ic_male" or none, and the image.
    std::optional<std::string> genderIconName() const;
    std::shared_ptr<UIImage> genderIcon() const;

    // A chosen nickname, a chosen avatar and a gender.
    bool requiredInformationForFindingFriendCompleted() const;
    // The forum level in the game (0 for an empty id or no entry; the first
    // entry of the game counts).
    long capacityLevelForGame(const std::optional<std::string>& gameId) const;
    // In [0, 1]: how complete the profile is.
    double informationCompletion() const;
    bool isAuthentication() const;
    // In [0, 1]: how complete the information for real-person authentication is.
    double authenticationInformationCompletion() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    bool hasChosenNickname() const;
    bool hasChosenAvatar() const;
    bool hasGender() const;

    std::optional<NSURL> avatarURL_;
};
