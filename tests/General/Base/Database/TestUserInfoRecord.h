#pragma once

#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/NSURL.h"

// A profile record with the user-info model's stored properties and two that
// the table leaves out, for the shared user table's tests.
class TestUserInfoRecord : public ZUNBaseModel {
public:
    std::string userId;
    std::string nickname;
    std::string tag;
    std::optional<NSURL> avatarURL;
    std::optional<NSURL> backgroundURL;
    std::string desc;
    std::string gender;
    std::string manifesto;
    std::vector<std::string> pinyin;
    std::string initial;
    std::string favoredGender;
    std::vector<std::string> likedGames;
    Json region;
    std::string personAuthenticationStatus;
    std::int64_t flowerCount = 0;  // not stored
    bool isFirstLogin = false;     // not stored

    static const JSONModelClass& modelClass() {
        static const JSONModelClass& cls =
            JSONModelClassBuilder<TestUserInfoRecord>("TestUserInfoRecord", &ZUNBaseModel::modelClass())
                .property("userId", &TestUserInfoRecord::userId, "_id")
                .property("nickname", &TestUserInfoRecord::nickname)
                .property("tag", &TestUserInfoRecord::tag)
                .property("avatarURL", &TestUserInfoRecord::avatarURL, "avatar")
                .property("backgroundURL", &TestUserInfoRecord::backgroundURL, "background")
                .property("desc", &TestUserInfoRecord::desc)
                .property("gender", &TestUserInfoRecord::gender)
                .property("manifesto", &TestUserInfoRecord::manifesto)
                .property("pinyin", &TestUserInfoRecord::pinyin)
                .property("initial", &TestUserInfoRecord::initial)
                .property("favoredGender", &TestUserInfoRecord::favoredGender, "favored_gender")
                .property("likedGames", &TestUserInfoRecord::likedGames, "liked_games")
                .property("region", &TestUserInfoRecord::region)
                .property("personAuthenticationStatus", &TestUserInfoRecord::personAuthenticationStatus,
                          "person_authentication_status")
                .property("flowerCount", &TestUserInfoRecord::flowerCount, "flower_count")
                .property("isFirstLogin", &TestUserInfoRecord::isFirstLogin, "is_first_login")
                .build();
        return cls;
    }
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

    static std::shared_ptr<TestUserInfoRecord> make(std::string userId, std::string nickname) {
        auto record = std::make_shared<TestUserInfoRecord>();
        record->userId = std::move(userId);
        record->nickname = std::move(nickname);
        return record;
    }
};
