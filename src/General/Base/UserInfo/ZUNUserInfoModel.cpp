#include "General/Base/UserInfo/ZUNUserInfoModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Base/UserInfo/ZUNUserInfoGameForumCapacityModel.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/ImageCache/ZUNWebImageManager.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// Starts loading an avatar into the shared image cache; nothing waits for it.
void userInfoPreloadAvatar(const NSURL& url) {
    ZUNWebImageManager::sharedManager()->downloadImageWithURL(url, 0, nullptr, [](auto&&...) {});
}

// A URL from a JSON text; anything else leaves the field unset. Back: the
// absolute text, null for a file URL.
JSONTransformer<std::optional<NSURL>> userInfoURLTransformer(bool preload) {
    JSONTransformer<std::optional<NSURL>> transformer;
    transformer.forward = [preload](const Json& value, NSErrorPtr*) -> std::optional<std::optional<NSURL>> {
        if (!value.is_string()) return std::nullopt;
        auto url = NSURL::URLWithString(value.get_ref<const std::string&>());
        if (preload && url) userInfoPreloadAvatar(*url);
        return url;
    };
    transformer.reverse = [](const std::optional<NSURL>& url, Json& out) {
        if (url && !url->isFileURL()) {
            out = url->absoluteString();
        } else {
            out = nullptr;
        }
    };
    return transformer;
}

bool userInfoTextIsEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

}  // namespace

ZUNUserInfoModel::ZUNUserInfoModel() = default;
ZUNUserInfoModel::ZUNUserInfoModel(const ZUNUserInfoModel&) = default;
ZUNUserInfoModel::~ZUNUserInfoModel() = default;

const JSONModelClass& ZUNUserInfoModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNUserInfoModel>("ZUNUserInfoModel", &ZUNBaseModel::modelClass())
            .property("userId", &ZUNUserInfoModel::userId, "_id")
            .property("nickname", &ZUNUserInfoModel::nickname, "nickname")
            .property("isDefaultNickname", &ZUNUserInfoModel::isDefaultNickname, "is_default_nickname")
            .property("avatarURL", &ZUNUserInfoModel::avatarURL_, "avatar", userInfoURLTransformer(true))
            .property("isDefaultAvatar", &ZUNUserInfoModel::isDefaultAvatar, "is_default_avatar")
            .property("tag", &ZUNUserInfoModel::tag)
            .property("shouldOpenFirstTimeLogin", &ZUNUserInfoModel::shouldOpenFirstTimeLogin, "inform")
            .property("gender", &ZUNUserInfoModel::gender, "gender")
            .property("desc", &ZUNUserInfoModel::desc, "desc")
            .property("backgroundURL", &ZUNUserInfoModel::backgroundURL, "background", userInfoURLTransformer(false))
            .property("privacy", &ZUNUserInfoModel::privacy, "privacy")
            .property("manifesto", &ZUNUserInfoModel::manifesto, "manifesto")
            .property("favoredGender", &ZUNUserInfoModel::favoredGender, "favored_gender")
            .property("likedGames", &ZUNUserInfoModel::likedGames, "liked_games")
            .property("region", &ZUNUserInfoModel::region, "region")
            .property("images", &ZUNUserInfoModel::images, "images")
            .property("personAuthenticationStatus", &ZUNUserInfoModel::personAuthenticationStatus, "status_cert")
            .property("initial", &ZUNUserInfoModel::initial)
            .property("pinyin", &ZUNUserInfoModel::pinyin)
            .property("gameForumCapacities", &ZUNUserInfoModel::gameForumCapacities, "forum_perm")
            .property("audioURL", &ZUNUserInfoModel::audioURL, "audio.url", userInfoURLTransformer(false))
            .property("audioDuration", &ZUNUserInfoModel::audioDuration, "audio.duration")
            .property("remainTaskCount", &ZUNUserInfoModel::remainTaskCount, "remain_task_count")
            .property("flowersCount", &ZUNUserInfoModel::flowersCount, "flowers_count")
            .property("diamondCount", &ZUNUserInfoModel::diamondCount, "diamond_count")
            .build();
    return cls;
}

void ZUNUserInfoModel::setAvatarURL(std::optional<NSURL> url) {
    if (url == avatarURL_) return;
    avatarURL_ = std::move(url);
    if (avatarURL_) userInfoPreloadAvatar(*avatarURL_);
}

std::shared_ptr<ZUNUserInfoModel> ZUNUserInfoModel::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNUserInfoModel>(dictionary, error);
}

Json ZUNUserInfoModel::JSONDictionary() const {
    return JSONAdapter::JSONDictionaryFromModel(*this);
}

std::optional<std::string> ZUNUserInfoModel::imageNameFromTag(const std::optional<std::string>& tag) {
    if (!tag) return std::nullopt;
    if (*tag == "senior_forum_admin") return "badge_adminstor_big";
    if (*tag == "junior_forum_admin") return "badge_viceadminstor_big";
    if (*tag == "editor") return "badge_editor_big";
    if (*tag == "expert") return "badge_master_big";
    if (*tag == "on_flower_rank") return "badge_champion_big";
    return std::nullopt;
}

std::shared_ptr<UIImage> ZUNUserInfoModel::imageFromTag(const std::optional<std::string>& tag) {
    const auto name = imageNameFromTag(tag);
    return name ? UIImage::imageNamed(*name) : nullptr;
}

std::shared_ptr<UIImage> ZUNUserInfoModel::decorateImage() const {
    return imageFromTag(tag);
}

std::string ZUNUserInfoModel::thirdPersonGenderString() const {
    if (gender == std::optional<std::string>("male")) return "他";
    if (gender == std::optional<std::string>("female")) return "她";
    return "Ta";
}

std::optional<std::string> ZUNUserInfoModel::genderIconName() const {
    if (gender == std::optional<std::string>("female")) return "ic_female";
    if (gender == std::optional<std::string>("male")) return "ic_male";
    return std::nullopt;
}

std::shared_ptr<UIImage> ZUNUserInfoModel::genderIcon() const {
    const auto name = genderIconName();
    return name ? UIImage::imageNamed(*name) : nullptr;
}

bool ZUNUserInfoModel::hasChosenNickname() const {
    return !isDefaultNickname && !userInfoTextIsEmpty(nickname);
}

bool ZUNUserInfoModel::hasChosenAvatar() const {
    return !isDefaultAvatar && avatarURL_.has_value();
}

bool ZUNUserInfoModel::hasGender() const {
    return !userInfoTextIsEmpty(gender);
}

bool ZUNUserInfoModel::requiredInformationForFindingFriendCompleted() const {
    return hasChosenNickname() && hasChosenAvatar() && hasGender();
}

long ZUNUserInfoModel::capacityLevelForGame(const std::optional<std::string>& gameId) const {
    if (userInfoTextIsEmpty(gameId)) return ZUNUserInfoGameForumCapacityModel::kLevelNone;
    for (const auto& capacity : gameForumCapacities) {
        if (capacity && capacity->gameId == gameId) return capacity->level;
    }
    return ZUNUserInfoGameForumCapacityModel::kLevelNone;
}

double ZUNUserInfoModel::informationCompletion() const {
    double completion = 0;
    if (hasChosenNickname()) completion += 0.15;
    if (hasChosenAvatar()) completion += 0.15;
    if (hasGender()) completion += 0.15;
    if (region && !region->isEmpty()) completion += 0.15;
    if (!userInfoTextIsEmpty(manifesto)) completion += 0.2;
    if (!likedGames.empty()) completion += 0.2;
    return completion;
}

bool ZUNUserInfoModel::isAuthentication() const {
    return personAuthenticationStatus == std::optional<std::string>("pass");
}

double ZUNUserInfoModel::authenticationInformationCompletion() const {
    double completion = 0;
    if (hasChosenNickname()) completion += 0.25;
    if (hasChosenAvatar()) completion += 0.25;
    if (hasGender()) completion += 0.25;
    if (images.size() >= 6) completion += 0.25;
    return completion;
}
