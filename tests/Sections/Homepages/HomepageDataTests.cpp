// The homepage record read from the server's JSON: what each field becomes,
// and how values of the wrong kind are read without losing the rest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "HomepageTestSupport.h"
#include "PlatformTest.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"

namespace {

class HomepageDataTest : public PlatformTest {};

TEST_F(HomepageDataTest, ReadsTheWholeRecord) {
    Json json = homepageRecord("u-1", 2, 3, 4, 1);
    json["share_data"] = {{"title", "t"}, {"url", "http://127.0.0.1:1/h"}};
    auto record = ZUNOtherHomepageGame::modelFromJSON(json);
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->userInfo);
    EXPECT_EQ(record->userInfo->userId, "u-1");
    EXPECT_EQ(record->userInfo->images.size(), 3u);
    EXPECT_EQ(record->gameCount, 2);
    EXPECT_EQ(record->postCount, 4);
    EXPECT_EQ(record->commonGameCount, 1);
    EXPECT_EQ(record->flowersTotal, 7);
    ASSERT_EQ(record->games.size(), 2u);
    EXPECT_EQ(record->games[0]->code, "game0");
    EXPECT_EQ(record->games[0]->colors, (std::vector<std::string>{"#112233", "#445566"}));
    ASSERT_EQ(record->games[0]->roles.size(), 2u);
    EXPECT_EQ(record->games[0]->roles[0]->identifier, "r1");
    EXPECT_EQ(record->games[0]->roles[0]->levelString, "30级");
    EXPECT_FALSE(record->games[0]->roles[0]->onBoard);
    EXPECT_TRUE(record->games[0]->roles[1]->onBoard);
    EXPECT_TRUE(record->shareData);
    EXPECT_TRUE(record->hasAlbum());
}

TEST_F(HomepageDataTest, MissingAndWrongKindsReadAsEmptyWithoutLosingTheRest) {
    struct Case {
        const char* name;
        Json patch;  // merged into a record of one game, no photos
        std::size_t games;
        bool userInfo;
        bool shareData;
    };
    const std::vector<Case> cases = {
        {"no games key", {{"games", nullptr}}, 0, true, false},
        {"games not an array", {{"games", "many"}}, 0, true, false},
        {"one game entry not an object", {{"games", {42, {{"_id", "g"}, {"name", "n"}}}}}, 1, true, false},
        {"user info not an object", {{"user_info", "x"}}, 1, false, false},
        {"share data not an object", {{"share_data", 3}}, 1, true, false},
        {"counts as texts", {{"game_count", "5"}, {"flowers_total", "x"}}, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = homepageRecord("u-1", 1, 0, 0);
        for (auto& [key, value] : c.patch.items()) {
            if (value.is_null()) {
                json.erase(key);
            } else {
                json[key] = value;
            }
        }
        auto record = ZUNOtherHomepageGame::modelFromJSON(json);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->games.size(), c.games);
        EXPECT_EQ(record->userInfo != nullptr, c.userInfo);
        EXPECT_EQ(record->shareData != nullptr, c.shareData);
    }
    EXPECT_FALSE(ZUNOtherHomepageGame::modelFromJSON(Json::array()));
    EXPECT_FALSE(ZUNOtherHomepageGame::modelFromJSON("text"));
}

TEST_F(HomepageDataTest, RoleLevelTextOnlyFromANonEmptyString) {
    struct Case {
        Json levelString;
        std::optional<std::string> expected;
    };
    for (const auto& c :
         std::vector<Case>{{30, std::nullopt}, {nullptr, std::nullopt}, {"", std::nullopt}, {"满级", "满级"}}) {
        SCOPED_TRACE(c.levelString.dump());
        Json json = homepageRecord("u-1", 1, 0, 0);
        json["games"][0]["roles"] = Json::array({{{"role_id", "r"}, {"level", 9}, {"level_str", c.levelString}}});
        auto record = ZUNOtherHomepageGame::modelFromJSON(json);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->games.at(0)->roles.size(), 1u);
        EXPECT_EQ(record->games[0]->roles[0]->levelString, c.expected);
        EXPECT_EQ(record->games[0]->roles[0]->level, 9);
    }
}

}  // namespace
