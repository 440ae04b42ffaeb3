#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr const char* kFriendCorrelationLikeOperation = "like";

}  // namespace

ZUNFriendCorrelationModel::ZUNFriendCorrelationModel() = default;
ZUNFriendCorrelationModel::ZUNFriendCorrelationModel(const ZUNFriendCorrelationModel&) = default;
ZUNFriendCorrelationModel::~ZUNFriendCorrelationModel() = default;

bool ZUNFriendCorrelationModel::liked() const {
    return operation == kFriendCorrelationLikeOperation;
}

void ZUNFriendCorrelationModel::setLiked(bool liked) {
    if (liked) operation = kFriendCorrelationLikeOperation;
}

std::string ZUNFriendCorrelationModel::thirdPersonGenderString() const {
    return user ? user->thirdPersonGenderString() : ZUNUserInfoModel().thirdPersonGenderString();
}

JSONTransformer<std::shared_ptr<ZUNNewsModel>> ZUNFriendCorrelationModel::articleJSONTransformer() {
    // One block both ways: an array's first element as a news model; the
    // written form is the article inside an array.
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNNewsModel>> {
                if (!value.is_array() || value.empty() || !value.front().is_object()) return std::nullopt;
                auto model = std::dynamic_pointer_cast<ZUNNewsModel>(
                    JSONAdapter::modelOfClass(ZUNNewsModel::modelClass(), value.front()));
                if (!model) return std::nullopt;
                return model;
            },
            [](const std::shared_ptr<ZUNNewsModel>& article, Json& out) {
                out = article ? Json::array({JSONAdapter::JSONDictionaryFromModel(*article)}) : Json(nullptr);
            }};
}

JSONTransformer<Json> ZUNFriendCorrelationModel::noCommonJSONTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                if (!value.is_object()) return std::nullopt;
                return value;
            },
            [](const Json& value, Json& out) { out = value.is_object() ? value : Json(nullptr); }};
}

std::optional<std::vector<std::shared_ptr<ZUNFriendCorrelationModel>>> ZUNFriendCorrelationModel::modelsFromJSONArray(
    const Json& array) {
    return JSONAdapter::modelsOfClass<ZUNFriendCorrelationModel>(array);
}

const JSONModelClass& ZUNFriendCorrelationModel::modelClass() {
    using M = ZUNFriendCorrelationModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNFriendCorrelationModel", &ZUNBaseModel::modelClass())
            .property("user", &M::user, std::string("user"))
            .property("likedMe", &M::likedMe, std::string("liked_me"))
            .property("operation", &M::operation)
            .property("cardType", &M::cardType, std::string("type"))
            .property("playedGames", &M::playedGames, std::string("played"))
            .property("likedGames", &M::likedGames, std::string("liked-games"))
            .property("noCommon", &M::noCommon, std::string("no-common"), noCommonJSONTransformer())
            .property("gameGenres", &M::gameGenres, std::string("game-genres"))
            .property("location", &M::location, std::string("location"))
            .property("article", &M::article, std::string("articles"), articleJSONTransformer())
            .property("userImagesCount", &M::userImagesCount, std::string("user_images_count"))
            .build();
    return cls;
}
