#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PlatformTest.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using ZoneRecords = PlatformTest;

Json roleObject() {
    return {{"role_id", "r1"},
            {"name", "北境之刃"},
            {"icon", "http://127.0.0.1:9/r1.png"},
            {"level", "58"},
            {"level_str", "Lv.58"},
            {"server", "一区"},
            {"entrances", Json::array({{{"type", "encounter"},
                                        {"name", "偶遇"},
                                        {"icon", "http://127.0.0.1:9/e1.png"},
                                        {"entry", {{"type", "encounter"}}}},
                                       {{"type", "gift"}, {"name", "礼包"}, {"entry", "not an entry"}}})},
            {"banners", Json::array({{{"_id", "b2"},
                                      {"cover_url", "http://127.0.0.1:9/b2.png"},
                                      {"target_type", "article"},
                                      {"target", "t2"},
                                      {"entry", {{"type", "article"}}}},
                                     {{"_id", "b1"}}})},
            {"columns", Json::array({{{"_id", "c1"},
                                      {"icon", "http://127.0.0.1:9/c1.png"},
                                      {"title", "攻略"},
                                      {"type", "column"},
                                      {"entry", {{"type", "article_list"}}}}})},
            {"entry", {{"type", "article_list"}, {"params", {{"game_code", "g1"}}}}}};
}

TEST_F(ZoneRecords, AZoneGameKeepsTheGameKeysAndMapsItsRolesAndContentInServerOrder) {
    Json object{{"code", "g1"},           {"name", "远征"},
                {"support_role", true},   {"is_blocked", 1},
                {"common", roleObject()}, {"roles", Json::array({roleObject(), 7, {{"role_id", "r2"}}})}};
    const auto game = JSONAdapter::modelOfClass<ZUNSAGameModel>(object);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->code, "g1");
    EXPECT_EQ(game->name, "远征");
    EXPECT_TRUE(game->supportRole);
    EXPECT_TRUE(game->isBlocked);
    ASSERT_NE(game->common, nullptr);
    // Elements that are no role objects are left out.
    ASSERT_EQ(game->roles.size(), 2u);
    EXPECT_EQ(game->roles[1]->identifier, "r2");
    EXPECT_EQ(game->roles[1]->entrances, nullptr);

    const auto& role = *game->roles[0];
    EXPECT_EQ(role.identifier, "r1");
    EXPECT_EQ(role.name, "北境之刃");
    EXPECT_EQ(role.level, 58);
    EXPECT_EQ(role.levelString, "Lv.58");
    EXPECT_EQ(role.server, "一区");
    EXPECT_EQ(role.entry["params"]["game_code"], "g1");

    ASSERT_NE(role.entrances, nullptr);
    ASSERT_EQ(role.entrances->entranceItems.size(), 2u);
    EXPECT_EQ(role.entrances->entranceItems[0]->identifier, "encounter");
    EXPECT_EQ(role.entrances->entranceItems[0]->name, "偶遇");
    EXPECT_EQ(role.entrances->entranceItems[0]->iconURL, "http://127.0.0.1:9/e1.png");
    EXPECT_EQ(role.entrances->entranceItems[0]->entry, (Json{{"type", "encounter"}}));
    EXPECT_TRUE(role.entrances->entranceItems[1]->entry.is_null());

    ASSERT_NE(role.banners, nullptr);
    ASSERT_EQ(role.banners->bannerItems.size(), 2u);
    const auto& banner = *role.banners->bannerItems[0];
    EXPECT_EQ(banner.identifier, "b2");
    EXPECT_EQ(banner.iconURL, "http://127.0.0.1:9/b2.png");
    EXPECT_EQ(banner.type, "article");
    EXPECT_EQ(banner.target, "t2");
    EXPECT_EQ(banner.entry["type"], "article");
    EXPECT_EQ(role.banners->bannerItems[1]->identifier, "b1");

    ASSERT_NE(role.columns, nullptr);
    ASSERT_EQ(role.columns->columnItems.size(), 1u);
    const auto& column = *role.columns->columnItems[0];
    EXPECT_EQ(column.identifier, "c1");
    EXPECT_EQ(column.target, column.identifier);  // both from "_id"
    EXPECT_EQ(column.iconURL, "http://127.0.0.1:9/c1.png");
    EXPECT_EQ(column.title, "攻略");
    EXPECT_EQ(column.type, "column");
    EXPECT_EQ(column.entry["type"], "article_list");
}

// One content array with an element that cannot be mapped: that container is
// empty, the rest of the role is mapped as usual.
TEST_F(ZoneRecords, AnArrayWithAnUnmappableElementGivesAnEmptyContainer) {
    const struct {
        const char* key;
        Json element;
    } cases[] = {{"banners", 5}, {"banners", nullptr}, {"entrances", "text"}, {"columns", Json::array()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with " + c.element.dump());
        Json object = roleObject();
        object[c.key].push_back(c.element);
        const auto role = JSONAdapter::modelOfClass<ZUNSARoleModel>(object);
        ASSERT_NE(role, nullptr);
        ASSERT_TRUE(role->entrances && role->banners && role->columns);
        const std::string key = c.key;
        EXPECT_EQ(role->entrances->entranceItems.size(), key == "entrances" ? 0u : 2u);
        EXPECT_EQ(role->banners->bannerItems.size(), key == "banners" ? 0u : 2u);
        EXPECT_EQ(role->columns->columnItems.size(), key == "columns" ? 0u : 1u);
        EXPECT_EQ(role->identifier, "r1");
        EXPECT_EQ(role->entry["type"], "article_list");
    }
}

TEST_F(ZoneRecords, FieldsOfAnotherKindCountAsMissing) {
    const auto role = JSONAdapter::modelOfClass<ZUNSARoleModel>(Json{{"role_id", 12},
                                                                     {"name", Json::array()},
                                                                     {"level", "high"},
                                                                     {"level_str", ""},
                                                                     {"banners", {{"_id", "b"}}},
                                                                     {"columns", "c"},
                                                                     {"entry", "e"}});
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->identifier, std::nullopt);
    EXPECT_EQ(role->name, std::nullopt);
    EXPECT_EQ(role->level, 0);
    EXPECT_EQ(role->levelString, std::nullopt);
    EXPECT_EQ(role->entrances, nullptr);
    EXPECT_EQ(role->banners, nullptr);
    EXPECT_EQ(role->columns, nullptr);
    EXPECT_TRUE(role->entry.is_null());

    const auto game = JSONAdapter::modelOfClass<ZUNSAGameModel>(
        Json{{"code", "g1"}, {"common", "none"}, {"roles", {{"role_id", "r"}}}, {"support_role", "yes"}});
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->common, nullptr);
    EXPECT_TRUE(game->roles.empty());
    EXPECT_TRUE(game->supportRole);  // the platform's boolValue of "yes"
    EXPECT_FALSE(game->isBlocked);
    EXPECT_EQ(JSONAdapter::modelOfClass<ZUNSAGameModel>(Json::array()), nullptr);
}

TEST_F(ZoneRecords, ZoneGamesAreTheSameRowWhenTheirCodesAreEqual) {
    const auto a = JSONAdapter::modelOfClass<ZUNSAGameModel>(Json{{"code", "g1"}, {"name", "甲"}});
    const auto b = JSONAdapter::modelOfClass<ZUNSAGameModel>(Json{{"code", "g1"}, {"name", "乙"}});
    const auto c = JSONAdapter::modelOfClass<ZUNSAGameModel>(Json{{"code", "g2"}});
    const auto role = JSONAdapter::modelOfClass<ZUNSARoleModel>(Json{{"role_id", "g1"}});
    EXPECT_TRUE(a->zunbu_isEqual(*b));
    EXPECT_FALSE(a->zunbu_isEqual(*c));
    EXPECT_FALSE(a->zunbu_isEqual(*role));
}

TEST_F(ZoneRecords, TheLighterRoleAndThePlayerRecord) {
    const auto role = JSONAdapter::modelOfClass<ZUNSpecialAreaRoleModel>(Json{
        {"role_id", "r1"}, {"name", "南风"}, {"level", 3}, {"entry", {{"type", "role"}}}, {"banners", Json::array()}});
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->identifier, "r1");
    EXPECT_EQ(role->level, 3);
    EXPECT_EQ(role->entry, (Json{{"type", "role"}}));

    const struct { Json id; } ids[] = {{"u1"}, {42}, {nullptr}};
    for (const auto& c : ids) {
        const auto player = JSONAdapter::modelOfClass<ZUNPlayerModel>(
            Json{{"_id", c.id}, {"nickname", "花语"}, {"avatar", "http://127.0.0.1:9/a.png"}});
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->identifier, c.id);
        EXPECT_EQ(player->name, "花语");
        EXPECT_EQ(player->icon, "http://127.0.0.1:9/a.png");
    }
}

}  // namespace
