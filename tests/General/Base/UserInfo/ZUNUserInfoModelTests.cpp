#include "General/Base/UserInfo/ZUNUserInfoModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "General/Base/UserInfo/ZUNUserInfoGameForumCapacityModel.h"
#include "PlatformTest.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

// Avatars point at a closed loopback port: the preload fails at once.
constexpr const char* kUserInfoTestAvatar = "http://127.0.0.1:9/avatar.png";

Json userInfoTestProfile() {
    return Json{{"_id", "5a1"},
                {"nickname", "Lin"},
                {"is_default_nickname", false},
                {"avatar", kUserInfoTestAvatar},
                {"is_default_avatar", false},
                {"tag", "expert"},
                {"inform", true},
                {"gender", "female"},
                {"desc", "hello"},
                {"background", "https://img.example.com/bg.jpg"},
                {"privacy", {{"allow_access_roles", true}}},
                {"manifesto", "play"},
                {"favored_gender", "any"},
                {"liked_games", {"g1", "g2"}},
                {"region", {{"country", "中国"}, {"province", "广东"}, {"city", "广州"}, {"district", nullptr}}},
                {"images", {{{"_id", "p1"}, {"url", "https://img.example.com/p1.jpg"}, {"desc", "one"}}}},
                {"status_cert", "pass"},
                {"initial", "L"},
                {"pinyin", {"lin"}},
                {"forum_perm", {{{"game_id", "g1"}, {"level", "senior"}}, {{"game_id", "g2"}, {"level", "junior"}}}},
                {"audio", {{"url", "https://media.example.com/a.mp3"}, {"duration", 12}}},
                {"remain_task_count", 3},
                {"flowers_count", 40},
                {"diamond_count", 7},
                {"status", "ok"}};
}

class ZUNUserInfoModelTest : public PlatformTest {
protected:
    // Records with avatars start image loads; they end before the process does.
    void TearDown() override {
        EXPECT_TRUE(runUntil([] { return !ZUNWebImageManager::sharedManager()->isRunning(); }, 30));
        PlatformTest::TearDown();
    }
};

TEST_F(ZUNUserInfoModelTest, MapsTheServerProfileAndWritesItBackUnderTheServerKeys) {
    const auto model = ZUNUserInfoModel::modelFromJSON(userInfoTestProfile());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->userId, "5a1");
    EXPECT_EQ(model->avatarURL()->absoluteString(), kUserInfoTestAvatar);
    EXPECT_TRUE(model->shouldOpenFirstTimeLogin);
    EXPECT_EQ(model->likedGames, (std::vector<std::string>{"g1", "g2"}));
    ASSERT_NE(model->region, nullptr);
    EXPECT_EQ(model->region->city, "广州");
    EXPECT_EQ(model->region->district, std::nullopt);
    ASSERT_EQ(model->images.size(), 1u);
    EXPECT_EQ(model->images[0]->identifier, "p1");
    ASSERT_EQ(model->gameForumCapacities.size(), 2u);
    EXPECT_EQ(model->gameForumCapacities[0]->level, 2);
    EXPECT_EQ(model->audioURL->absoluteString(), "https://media.example.com/a.mp3");
    EXPECT_DOUBLE_EQ(model->audioDuration, 12.0);
    EXPECT_EQ(model->diamondCount, 7);
    EXPECT_EQ(model->privacy, (Json{{"allow_access_roles", true}}));

    const Json written = model->JSONDictionary();
    for (const char* key : {"_id", "avatar", "background", "inform", "status_cert", "forum_perm", "remain_task_count",
                            "flowers_count", "diamond_count", "tag", "initial", "pinyin", "liked_games"})
        EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_FALSE(written.contains("userId"));
    EXPECT_FALSE(written.contains("status"));
    EXPECT_EQ(written["audio"], (Json{{"url", "https://media.example.com/a.mp3"}, {"duration", 12.0}}));
    // Forum levels keep their texts, so a cached profile reads back the same.
    EXPECT_EQ(written["forum_perm"][0]["level"], "senior");
    EXPECT_EQ(written["forum_perm"][1]["level"], "junior");

    const auto again = ZUNUserInfoModel::modelFromJSON(written);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isEqual(*model));
    EXPECT_EQ(again->JSONDictionary(), written);
}

TEST_F(ZUNUserInfoModelTest, MissingAndNullValuesLeaveFieldsUnset) {
    const auto model = ZUNUserInfoModel::modelFromJSON(Json{{"_id", "1"}, {"avatar", nullptr}, {"audio", nullptr}});
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->shouldOpenFirstTimeLogin);
    EXPECT_EQ(model->avatarURL(), std::nullopt);
    EXPECT_EQ(model->audioURL, std::nullopt);
    EXPECT_DOUBLE_EQ(model->audioDuration, 0);
    EXPECT_EQ(model->region, nullptr);
    const Json written = model->JSONDictionary();
    EXPECT_TRUE(written["avatar"].is_null());
    EXPECT_TRUE(written["nickname"].is_null());

    EXPECT_EQ(ZUNUserInfoModel::modelFromJSON(Json::array()), nullptr);
    EXPECT_EQ(ZUNUserInfoModel::modelFromJSON(Json{{"nickname", Json::array()}}), nullptr);
}

TEST_F(ZUNUserInfoModelTest, FileURLsAreWrittenAsNull) {
    ZUNUserInfoModel model;
    model.setAvatarURL(NSURL::fileURLWithPath("/tmp/avatar.jpg"));
    model.backgroundURL = NSURL::URLWithString("https://img.example.com/bg.jpg");
    model.audioURL = NSURL::fileURLWithPath("/tmp/a.mp3");
    const Json written = model.JSONDictionary();
    EXPECT_TRUE(written["avatar"].is_null());
    EXPECT_TRUE(written["audio"]["url"].is_null());
    EXPECT_EQ(written["background"], "https://img.example.com/bg.jpg");
}

TEST_F(ZUNUserInfoModelTest, ForumLevelsAndBadges) {
    const auto model = ZUNUserInfoModel::modelFromJSON(Json{{"forum_perm",
                                                             {{{"game_id", ""}, {"level", "senior"}},
                                                              {{"game_id", "g1"}, {"level", "junior"}},
                                                              {{"game_id", "g1"}, {"level", "senior"}},
                                                              {{"game_id", "g2"}, {"level", "admin"}},
                                                              {{"game_id", "g3"}, {"level", 2}}}}});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->capacityLevelForGame(""), 0);
    EXPECT_EQ(model->capacityLevelForGame(std::nullopt), 0);
    EXPECT_EQ(model->capacityLevelForGame("g1"), 1);  // the first entry wins
    EXPECT_EQ(model->capacityLevelForGame("g2"), 0);
    EXPECT_EQ(model->capacityLevelForGame("g3"), 0);
    EXPECT_EQ(model->capacityLevelForGame("none"), 0);

    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> badges{
        {"senior_forum_admin", "badge_adminstor_big"},
        {"junior_forum_admin", "badge_viceadminstor_big"},
        {"editor", "badge_editor_big"},
        {"expert", "badge_master_big"},
        {"on_flower_rank", "badge_champion_big"},
        {"other", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [tag, image] : badges) EXPECT_EQ(ZUNUserInfoModel::imageNameFromTag(tag), image);

    ZUNUserInfoModel person;
    const std::vector<std::tuple<std::optional<std::string>, std::string, std::optional<std::string>>> genders{
        {"male", "他", "ic_male"},
        {"female", "她", "ic_female"},
        {"", "Ta", std::nullopt},
        {std::nullopt, "Ta", std::nullopt}};
    for (const auto& [gender, pronoun, icon] : genders) {
        person.gender = gender;
        EXPECT_EQ(person.thirdPersonGenderString(), pronoun);
        EXPECT_EQ(person.genderIconName(), icon);
    }
}

TEST_F(ZUNUserInfoModelTest, CompletionRatios) {
    ZUNUserInfoModel defaults;
    defaults.nickname = "玩家123";
    defaults.isDefaultNickname = true;
    defaults.setAvatarURL(NSURL::URLWithString(kUserInfoTestAvatar));
    defaults.isDefaultAvatar = true;
    defaults.manifesto = "hi";
    EXPECT_DOUBLE_EQ(defaults.informationCompletion(), 0.2);
    EXPECT_FALSE(defaults.requiredInformationForFindingFriendCompleted());

    ZUNUserInfoModel custom;
    custom.nickname = "Lin";
    custom.setAvatarURL(NSURL::URLWithString(kUserInfoTestAvatar));
    custom.gender = "male";
    for (int i = 0; i < 5; ++i) custom.images.push_back(std::make_shared<ZUNPrivateAlbumModel>());
    EXPECT_TRUE(custom.requiredInformationForFindingFriendCompleted());
    EXPECT_DOUBLE_EQ(custom.authenticationInformationCompletion(), 0.75);
    custom.images.push_back(std::make_shared<ZUNPrivateAlbumModel>());
    EXPECT_DOUBLE_EQ(custom.authenticationInformationCompletion(), 1.0);

    custom.region = ZUNRegion::regionFromArray({});
    EXPECT_DOUBLE_EQ(custom.informationCompletion(), 0.45);  // an empty region does not count
    custom.region = ZUNRegion::regionFromArray({"广东", "广州"});
    custom.manifesto = "m";
    custom.likedGames = {"g"};
    EXPECT_DOUBLE_EQ(custom.informationCompletion(), 1.0);
    EXPECT_FALSE(custom.isAuthentication());
    custom.personAuthenticationStatus = "pass";
    EXPECT_TRUE(custom.isAuthentication());
}

TEST_F(ZUNUserInfoModelTest, RegionArrays) {
    EXPECT_EQ(ZUNRegion::regionFromArray({"x"})->country, "海外地区");
    EXPECT_EQ(ZUNRegion::regionFromArray({"x"})->regionArray(), std::vector<std::string>{"海外地区"});
    const auto china = ZUNRegion::regionFromArray({"广东", "广州", "天河"});
    EXPECT_EQ(china->country, "中国");
    EXPECT_EQ(china->regionArray(), (std::vector<std::string>{"广东", "广州", "天河"}));
    EXPECT_TRUE(ZUNRegion::regionFromArray({})->isEmpty());
}

}  // namespace
