#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryActivityModel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryBannerModel.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoverySectionModels.h"
#include "Support/Model/JSONAdapter.h"

namespace {

class DiscoverySectionModels : public PlatformTest {};

TEST_F(DiscoverySectionModels, EachBlockItemReadsItsKeys) {
    const Json entry = {{"type", "gift"}, {"params", {{"gift_id", "g1"}}}};
    auto gift = JSONAdapter::modelOfClass<ZUNDiscoveryGiftSectionModel>(
        {{"banner", "b.png"}, {"icon", "i.png"}, {"title", "礼包"}, {"entry", entry}, {"view_count", 7}});
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->banner, "b.png");
    EXPECT_EQ(gift->icon, "i.png");
    EXPECT_EQ(gift->title, "礼包");
    EXPECT_EQ(gift->entry, entry);
    EXPECT_EQ(gift->viewCount, 7u);

    auto treasure = JSONAdapter::modelOfClass<ZUNDiscoveryTreasureSectionModel>(
        {{"banner", "t.png"}, {"title", "宝藏"}, {"desc", "描述"}, {"game_name", "游戏"}, {"view_count", 3}});
    ASSERT_TRUE(treasure);
    EXPECT_EQ(treasure->desc, "描述");
    EXPECT_EQ(treasure->gameName, "游戏");
    EXPECT_EQ(treasure->viewCount, 3u);
    EXPECT_TRUE(treasure->entry.is_null());

    auto activity = JSONAdapter::modelOfClass<ZUNDiscoveryActivityModel>({{"banner_url", "a.png"},
                                                                          {"icon_url", "ai.png"},
                                                                          {"_id", "act-1"},
                                                                          {"type", "forum_list"},
                                                                          {"begin_time", 100},
                                                                          {"end_time", "200"},
                                                                          {"nowTime", 150},
                                                                          {"view_count", 9}});
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->banner, "a.png");
    EXPECT_EQ(activity->icon, "ai.png");
    EXPECT_EQ(activity->identifier, "act-1");
    EXPECT_EQ(activity->type, "forum_list");
    EXPECT_EQ(activity->beginTime, 100u);
    EXPECT_EQ(activity->endTime, 200u);  // a numeric text, read as the device does
    EXPECT_EQ(activity->nowTime, 150u);

    auto recommended = JSONAdapter::modelOfClass<ZUNDiscoveryRecommandItemModel>(
        {{"cover_url", "c.png"}, {"rect", {1, 2}}, {"target_type", "video"}, {"target", "v1"}, {"entry", entry}});
    ASSERT_TRUE(recommended);
    EXPECT_EQ(recommended->iconURL, "c.png");
    EXPECT_EQ(recommended->rect, Json::array({1, 2}));
    EXPECT_EQ(recommended->targetType, "video");
    EXPECT_EQ(recommended->target, "v1");
    EXPECT_EQ(recommended->entry, entry);
}

// Server blocks arrive as they are: an odd field counts as missing and never
// drops the item (and with it the block).
TEST_F(DiscoverySectionModels, FieldsOfAnotherKindCountAsMissing) {
    const Json odd = {{"banner", 5},
                      {"icon", Json::array()},
                      {"title", {{"a", 1}}},
                      {"entry", "article"},
                      {"view_count", "12"},
                      {"_id", 3},
                      {"target_type", false},
                      {"game", "x"},
                      {"desc", 1.5},
                      {"game_name", nullptr},
                      {"banner_url", 1},
                      {"begin_time", -5},
                      {"end_time", {{"a", 1}}},
                      {"rect", "1,2"},
                      {"cover_url", 2}};
    auto gift = JSONAdapter::modelOfClass<ZUNDiscoveryGiftSectionModel>(odd);
    ASSERT_TRUE(gift);
    EXPECT_FALSE(gift->banner || gift->icon || gift->title);
    EXPECT_TRUE(gift->entry.is_null());
    EXPECT_EQ(gift->viewCount, 0u);  // a numeric text is no count

    auto item = JSONAdapter::modelOfClass<ZUNDiscoveryActivitySectionModel>(odd);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->identifier || item->targetType || item->game);
    EXPECT_TRUE(item->isActivity());

    auto treasure = JSONAdapter::modelOfClass<ZUNDiscoveryTreasureSectionModel>(odd);
    ASSERT_TRUE(treasure);
    EXPECT_FALSE(treasure->desc || treasure->gameName);

    auto activity = JSONAdapter::modelOfClass<ZUNDiscoveryActivityModel>(odd);
    ASSERT_TRUE(activity);
    EXPECT_FALSE(activity->banner);
    EXPECT_EQ(activity->beginTime, 0u);  // never below 1970
    EXPECT_EQ(activity->endTime, 0u);

    auto recommended = JSONAdapter::modelOfClass<ZUNDiscoveryRecommandItemModel>(odd);
    ASSERT_TRUE(recommended);
    EXPECT_TRUE(recommended->rect.is_null());
    EXPECT_FALSE(recommended->iconURL);

    auto game = JSONAdapter::modelOfClass<ZUNDiscoveryActivitySectionGameModel>(
        {{"labels", {"gift", 3, nullptr, "activity"}}, {"player_count", "9"}, {"name", 1}});
    ASSERT_TRUE(game);
    EXPECT_EQ(game->labels, (std::vector<std::string>{"gift", "activity"}));
    EXPECT_EQ(game->playerCount, 0u);
    EXPECT_FALSE(game->name);
}

TEST_F(DiscoverySectionModels, GameDetailAndActivityOrGame) {
    struct DetailCase {
        Json game;
        std::optional<std::string> detail;
    };
    const DetailCase details[] = {
        {{{"phase", "公测"}, {"player_count", 0}}, "公测"},
        {{{"player_count", 0}}, std::nullopt},
        {{{"phase", "公测"}, {"player_count", 12345}}, "1.2万+人在玩"},
        {{{"player_count", 800}}, "800+人在玩"},
    };
    for (const auto& c : details) {
        auto game = JSONAdapter::modelOfClass<ZUNDiscoveryActivitySectionGameModel>(c.game);
        ASSERT_TRUE(game) << c.game.dump();
        EXPECT_EQ(game->detail(), c.detail) << c.game.dump();
    }

    struct KindCase {
        Json item;
        bool isActivity;
    };
    const Json game = {{"name", "游戏"}};
    const KindCase kinds[] = {
        {{{"target_type", "game"}}, true},  // no game object: an activity whatever the type says
        {{{"target_type", "game"}, {"game", game}}, false},
        {{{"target_type", "activity"}, {"game", game}}, true},
        {{{"game", game}}, true},
    };
    for (const auto& c : kinds) {
        auto item = JSONAdapter::modelOfClass<ZUNDiscoveryActivitySectionModel>(c.item);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->isActivity(), c.isActivity) << c.item.dump();
    }
}

class DiscoveryActivityVisit : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNObjectViewCountIncreasedNotificationName, nullptr, nullptr, [this](const NSNotification& n) {
                const Json& info = n.userInfo();
                posted.emplace_back(info[ZUNObjectViewCountIncreasedNotificationIdentifierKey].get<std::string>(),
                                    info[ZUNObjectViewCountIncreasedNotificationViewCountKey].get<std::int64_t>());
            });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        ApplicationServerTest::TearDown();
    }
    std::vector<std::pair<std::string, std::int64_t>> posted;
    std::shared_ptr<NSObject> token_;
};

// Only a number in the answer reaches the view-count store. A refused case is
// followed by a good report (the probe), so that its answer has been handled
// by the time the probe's count is posted.
TEST_F(DiscoveryActivityVisit, OnlyANumberInTheAnswerReachesTheStore) {
    struct Case {
        const char* name;
        Json envelope;
        bool stored;
    };
    const Case cases[] = {
        {"count", {{"status", "ok"}, {"view_count", 42}}, true},
        {"no count", {{"status", "ok"}}, false},
        {"text count", {{"status", "ok"}, {"view_count", "42"}}, false},
        {"refused", {{"status", "error"}, {"view_count", 42}}, false},
    };
    auto postedFor = [this](const std::string& id) {
        for (const auto& p : posted)
            if (p.first == id) return true;
        return false;
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        const std::string id = "act-" + std::to_string(sent);
        server.answer("POST", "/activities/" + id + "/view", c.envelope);
        ZUNDiscoveryActivityModel::activity(id, ZUNDiscoveryActivityVisitedFromDiscovery);
        ASSERT_TRUE(server.waitForRequests(++sent));
        const auto request = server.requests().at(sent - 1);
        EXPECT_EQ(request.path, "/activities/" + id + "/view");
        EXPECT_EQ(request.body, (Json{{"from", "discovery"}}));
        if (c.stored) {
            ASSERT_TRUE(runUntil([&] { return postedFor(id); }));
            EXPECT_EQ(posted.front(), std::make_pair(id, std::int64_t{42}));
            continue;
        }
        // The store posts only a raise: each probe answers a larger count.
        server.answer("POST", "/activities/probe/view", Json{{"status", "ok"}, {"view_count", 10 + sent}});
        ZUNDiscoveryActivityModel::activity("probe", "elsewhere");
        ASSERT_TRUE(server.waitForRequests(++sent));
        ASSERT_TRUE(runUntil([&] { return postedFor("probe"); }));
        runUntilIdle();
        EXPECT_FALSE(postedFor(id));
    }
}

TEST_F(DiscoverySectionModels, BannerModelAnswersItsItemsByIndexOnly) {
    const Json entry = {{"type", "article"}, {"params", {{"article_id", "a1"}}}};
    const ZUNDiscoveryBannerModel model(Json{{"banners",
                                              {{{"cover_url", "http://img.lantingmail.com/b1.png"},
                                                {"title", "第一"},
                                                {"target", "t1"},
                                                {"target_type", "article"},
                                                {"entry", entry}},
                                               nullptr,
                                               "odd",
                                               {{"title", 2}, {"cover_url", 5}}}}});
    EXPECT_TRUE(model.isReady());
    ASSERT_EQ(model.number(), 2);
    EXPECT_EQ(model.titleForIndex(0), "第一");
    EXPECT_EQ(model.imageURLForIndex(0)->absoluteString(), "http://img.lantingmail.com/b1.png");
    EXPECT_EQ(model.targetForIndex(0), "t1");
    EXPECT_EQ(model.targetTypeForIndex(0), "article");
    EXPECT_EQ(model.entryForIndex(0), entry);
    EXPECT_FALSE(model.titleForIndex(1));
    EXPECT_FALSE(model.imageURLForIndex(1));
    for (NSInteger outside : {NSInteger{-1}, NSInteger{2}, NSInteger{100}}) {
        EXPECT_TRUE(model.entryForIndex(outside).is_null()) << outside;
        EXPECT_FALSE(model.titleForIndex(outside)) << outside;
        EXPECT_FALSE(model.imageURLForIndex(outside)) << outside;
    }
    // Written back, the picture's address is its URL text.
    EXPECT_EQ(JSONAdapter::JSONDictionaryFromModel(*model.items[0]).at("cover_url"),
              "http://img.lantingmail.com/b1.png");

    for (const Json& answer : {Json::object(), Json{{"banners", Json::array()}}, Json{{"banners", "x"}}, Json()}) {
        const ZUNDiscoveryBannerModel empty(answer);
        EXPECT_TRUE(empty.isReady()) << answer.dump();
        EXPECT_EQ(empty.number(), 0);
    }
}

}  // namespace
