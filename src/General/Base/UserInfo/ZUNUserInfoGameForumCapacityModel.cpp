#include "General/Base/UserInfo/ZUNUserInfoGameForumCapacityModel.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kForumCapacityJunior = "junior";
constexpr const char* kForumCapacitySenior = "senior";

JSONTransformer<long> forumCapacityLevelTransformer() {
    JSONTransformer<long> transformer;
    transformer.forward = [](const Json& value, NSErrorPtr*) -> std::optional<long> {
        if (!value.is_string()) return ZUNUserInfoGameForumCapacityModel::kLevelNone;
        return ZUNUserInfoGameForumCapacityModel::levelFromString(value.get_ref<const std::string&>());
    };
    transformer.reverse = [](const long& level, Json& out) {
        if (level == ZUNUserInfoGameForumCapacityModel::kLevelJunior) {
            out = kForumCapacityJunior;
        } else if (level == ZUNUserInfoGameForumCapacityModel::kLevelSenior) {
            out = kForumCapacitySenior;
        } else {
            out = nullptr;
        }
    };
    return transformer;
}

}  // namespace

long ZUNUserInfoGameForumCapacityModel::levelFromString(const std::string& text) {
    if (text == kForumCapacityJunior) return kLevelJunior;
    if (text == kForumCapacitySenior) return kLevelSenior;
    return kLevelNone;
}

const JSONModelClass& ZUNUserInfoGameForumCapacityModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNUserInfoGameForumCapacityModel>("ZUNUserInfoGameForumCapacityModel",
                                                                 &ZUNBaseModel::modelClass())
            .property("gameId", &ZUNUserInfoGameForumCapacityModel::gameId, "game_id")
            .property("level", &ZUNUserInfoGameForumCapacityModel::level, "level", forumCapacityLevelTransformer())
            .build();
    return cls;
}
