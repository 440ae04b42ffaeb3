#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeHTTPServer.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class GameModel : public PlatformTest {};

std::shared_ptr<ZUNBaseGameModel> gameOf(const Json& json) {
    return JSONAdapter::modelOfClass<ZUNBaseGameModel>(json);
}

TEST_F(GameModel, ReadsEveryKeyPath) {
    auto game = gameOf({{"_id", "g1"},
                        {"name", "风云"},
                        {"code", "fy"},
                        {"brief", "一句话"},
                        {"genre", "RPG"},
                        {"icon", "http://img.lantingmail.com/fy.png"},
                        {"default_avatar", "a.png"},
                        {"background", "bg.png"},
                        {"pinyin", "fengyun"},
                        {"pinyin_short", "fy"},
                        {"category", "mobile"},
                        {"sub_category", "rpg"},
                        {"size", "1.2G"},
                        {"time_update", 1457136000},
                        {"version", "2.0"},
                        {"scheme", "fengyun://"},
                        {"itunes_id", "1234567890"},
                        {"period", "公测"},
                        {"desc", "长描述"},
                        {"height_present", 9},
                        {"width_present", 16},
                        {"orientation", "landscape"},
                        {"albums", {"s1.png", "s2.png"}},
                        {"video", {{"play_url", "v.mp4"}, {"cover", "c.png"}, {"orientation", "portrait"}}},
                        {"status", "zone"},
                        {"is_rec", true},
                        {"like_count", 12},
                        {"player_count", 345},
                        {"phrase", "即将上线"}});
    ASSERT_TRUE(game);
    EXPECT_EQ(game->identifier, "g1");
    EXPECT_EQ(game->name, "风云");
    EXPECT_EQ(game->code, "fy");
    EXPECT_EQ(game->defaultAvatar, "a.png");
    EXPECT_EQ(game->backgroundURL, "bg.png");
    EXPECT_EQ(game->namePinyin, "fengyun");
    EXPECT_EQ(game->namePinyinShort, "fy");
    EXPECT_EQ(game->gameType, ZUNGameTypeMobile);
    EXPECT_EQ(game->subType, "rpg");
    EXPECT_EQ(game->timeUpdate, 1457136000);
    EXPECT_EQ(game->iTunesId, "1234567890");
    EXPECT_EQ(game->heightPresent, 9);
    EXPECT_EQ(game->widthPresent, 16);
    EXPECT_EQ(game->orientation, ZUNGameOrientationLandscape);
    EXPECT_EQ(game->albums, (std::vector<std::string>{"s1.png", "s2.png"}));
    EXPECT_EQ(game->videoURL, "v.mp4");
    EXPECT_EQ(game->videoCoverURL, "c.png");
    EXPECT_EQ(game->videoOrientation, ZUNGameOrientationPortrait);
    EXPECT_EQ(game->status, ZUNGameStatusZone);
    EXPECT_TRUE(game->isRecommend);
    EXPECT_EQ(game->likeCount, 12);
    EXPECT_EQ(game->playerCount, 345);
    EXPECT_EQ(game->simpleDesc, "即将上线");
}

TEST_F(GameModel, ReadingOneFetchesItsIconOnce) {
    FakeHTTPServer server;
    server.route("GET", "/icon.png", FakeHTTPAnswer{});
    const auto games = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNBaseGameModel>(
        Json::array({{{"icon", server.URL("/icon.png")}}, {{"name", "no icon"}}, {{"icon", 7}}}));
    ASSERT_EQ(games.size(), 3u);
    (void)games[0]->copy();  // copies fetch nothing
    ASSERT_TRUE(runUntil([&] {
        return ZUNWebImagePrefetcher::sharedImagePrefetcher()->availableDownloads() == 3 && server.requestCount() > 0;
    }));
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(GameModel, CodedFieldsMapExactTextsAndEverythingElseToZero) {
    struct Case {
        const char* key;
        Json value;
        std::uint64_t ZUNBaseGameModel::*member;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"category", "mobile", &ZUNBaseGameModel::gameType, 1},
        {"category", "pc", &ZUNBaseGameModel::gameType, 2},
        {"category", "PC", &ZUNBaseGameModel::gameType, 0},
        {"category", nullptr, &ZUNBaseGameModel::gameType, 0},
        {"category", 1, &ZUNBaseGameModel::gameType, 0},
        {"orientation", "portrait", &ZUNBaseGameModel::orientation, 2},
        {"orientation", "Portrait", &ZUNBaseGameModel::orientation, 0},
        {"status", "zone", &ZUNBaseGameModel::status, 1},
        {"status", "disp", &ZUNBaseGameModel::status, 0},
        {"status", "hidden", &ZUNBaseGameModel::status, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        auto game = gameOf({{c.key, c.value}});
        ASSERT_TRUE(game);
        EXPECT_EQ((*game).*(c.member), c.expected);
    }
    // A "video" of the wrong kind counts as missing: the game maps, and a
    // list holding it keeps every game.
    for (const Json& video : {Json("v.mp4"), Json(3), Json::array({"v.mp4"}), Json(true)}) {
        SCOPED_TRACE(video.dump());
        auto game = gameOf({{"name", "Cloudfall"}, {"video", video}});
        ASSERT_TRUE(game);
        EXPECT_EQ(game->name, "Cloudfall");
        EXPECT_FALSE(game->videoURL);
        EXPECT_FALSE(game->videoCoverURL);
        EXPECT_EQ(game->videoOrientation, 0u);
        const auto list =
            JSONAdapter::modelsOfClass<ZUNBaseGameModel>(Json::array({Json{{"name", "A"}}, Json{{"video", video}}}));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->size(), 2u);
    }
    auto bare = gameOf(Json::object());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->gameType, 0u);
    EXPECT_EQ(bare->status, 0u);
    EXPECT_EQ(bare->videoOrientation, 0u);
    EXPECT_FALSE(bare->videoURL);
    EXPECT_FALSE(bare->videoCoverURL);

    // Back to JSON: unknown codes write the default text.
    bare->status = 7;
    bare->gameType = 9;
    bare->videoOrientation = 2;
    const auto json = JSONAdapter::JSONDictionaryFromModel(*bare);
    EXPECT_EQ(json["status"], "disp");
    EXPECT_EQ(json["category"], "");
    EXPECT_EQ(json["video"]["orientation"], "portrait");
}

TEST_F(GameModel, StoreIdentifierAndSchemeDecideDownloadAndInstall) {
    const struct {
        Json iTunesId;
        bool canDownload;
    } ids[] = {{"1234567890", true}, {"123456789a", false}, {"", false}, {1234567890, false}, {nullptr, false}};
    for (const auto& c : ids) {
        SCOPED_TRACE(c.iTunesId.dump());
        EXPECT_EQ(gameOf({{"itunes_id", c.iTunesId}})->canDownload(), c.canDownload);
    }

    auto app = UIApplication::sharedApplication();
    for (const char* handled : {"fengyun", "http", "https", "file", "zunapp"}) {
        app->registerURLHandler(handled, [](const NSURL&) { return true; });
    }
    const struct {
        Json scheme;
        bool launchable;
        bool installed;
    } schemes[] = {
        {"fengyun://", true, true},
        {"FengYun://open", true, true},
        {"moyu://", true, false},  // no app answers it
        {"", false, false},
        {nullptr, false, false},
        {42, false, false},
        {"http://games.lantingmail.com/fy", false, false},
        {"HTTPS://games.lantingmail.com/fy", false, false},
        {"file:///etc/passwd", false, false},
        {"zunapp://common_entry?type=web", false, false},  // this app's own commands
        {"no scheme at all", false, false},
    };
    for (const auto& c : schemes) {
        SCOPED_TRACE(c.scheme.dump());
        auto game = gameOf({{"scheme", c.scheme}});
        EXPECT_EQ(ZUNBaseGameModel::launchURLForScheme(game->scheme).has_value(), c.launchable);
        EXPECT_EQ(game->downloaded(), c.installed);
    }
}

TEST_F(GameModel, GameInfoSortsActivitiesAndDerivesItsTexts) {
    ZUNGameInfo info;
    std::vector<std::shared_ptr<ZUNGameInfoActivityModel>> activities;
    for (int order : {3, 1, 2}) {
        activities.push_back(JSONAdapter::modelOfClass<ZUNGameInfoActivityModel>(
            {{"order", order}, {"title", std::to_string(order)}, {"icon_small", "s.png"}}));
    }
    info.setActivities(activities);
    ASSERT_EQ(info.activities().size(), 3u);
    EXPECT_EQ(info.activities()[0]->desc, "1");
    EXPECT_EQ(info.activities()[1]->desc, "2");
    EXPECT_EQ(info.activities()[2]->desc, "3");
    EXPECT_EQ(info.activities()[0]->smallImageUrlString, "s.png");

    const struct {
        Json game;
        const char* desc;
    } descs[] = {
        {{{"desc", "长"}, {"brief", "短"}}, "长"}, {{{"desc", ""}, {"brief", "短"}}, "短"}, {Json::object(), ""}};
    for (const auto& c : descs) {
        info.baseModel = gameOf(c.game);
        EXPECT_EQ(info.desc(), c.desc);
    }

    const struct {
        std::int64_t players;
        const char* text;
        std::size_t redLength;
    } counts[] = {{0, "即将上线", 0}, {9999, "9999+人在玩", 6}, {10300, "1万+人在玩", 4}, {12345, "1.2万+人在玩", 6}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.players);
        info.baseModel = gameOf({{"player_count", c.players}, {"phrase", "即将上线"}});
        const auto text = info.playerCountString();
        EXPECT_EQ(text->string(), c.text);
        NSRange range{};
        (void)text->attributesAtIndex(0, &range);
        EXPECT_EQ(range.length, c.redLength == 0 ? text->utf16String().size() : c.redLength);
    }

    NSTimeZone::setSystemTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai").value());
    info.baseModel = gameOf({{"time_update", 1457136000}});  // 2016-03-05 08:00 in Shanghai
    EXPECT_EQ(info.updateTime(), "2016年03月05日");
}

}  // namespace
