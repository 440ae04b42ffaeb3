#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeGameRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Web/Share/ZUNShareWebPageModel.h"
#include "NetworkReachabilityTestSupport.h"
#include "Sections/Games/Manager/ZUNGameManager.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"

namespace {

Json managerSampleGame() {
    return Json{{"_id", "g1"},
                {"code", "g10"},
                {"name", "天空之城"},
                {"orientation", "portrait"},
                {"width_present", 9},
                {"height_present", 16},
                {"like_count", 12},
                {"albums", {"http://127.0.0.1:1/a1.jpg", "http://127.0.0.1:1/a2.jpg"}},
                {"video", {{"play_url", "http://127.0.0.1:1/v.mp4"}, {"cover", "http://127.0.0.1:1/c.jpg"}}}};
}

Json managerEntrance(int order, const std::string& title) {
    return Json{{"title", title}, {"order", order}, {"entry", {{"type", "nothing-here"}, {"params", Json::object()}}}};
}

// A manager for "g1" against the fake server's game routes, the network up,
// nobody logged in; it counts what it reports.
class GameManager : public ApplicationServerTest {
public:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        makeManager();
    }
    // A new manager for "g1", the counts back at zero.
    void makeManager() {
        loaded = failed = 0;
        likeStates.clear();
        manager = std::make_shared<ZUNGameManager>();
        manager->setGameId(std::string("g1"));
        manager->gameLoaded = [this](const std::shared_ptr<ZUNGameInfo>& info) {
            ++loaded;
            EXPECT_EQ(info, manager->gameInfo());
        };
        manager->loadFailed = [this] { ++failed; };
        manager->likeStateChanged = [this](bool liked) { likeStates.push_back(liked); };
    }
    static void logIn() {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    }
    std::size_t count(const std::string& line) const {
        const auto lines = games.requestLines();
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    FakeGameRoutes games{server};
    std::shared_ptr<ZUNGameManager> manager;
    int loaded = 0;
    int failed = 0;
    std::vector<bool> likeStates;
};

// The answer becomes the info: the game, the activities in ascending order,
// the articles as sent and the share data; the block runs once, after it is
// stored.
TEST_F(GameManager, LoadsTheGameIntoItsInfo) {
    games.addGame("g1", managerSampleGame(), Json::array({managerEntrance(2, "二"), managerEntrance(1, "一")}),
                  Json::array({Json{{"_id", "n1"}}}), Json{{"title", "分享"}, {"url", "http://127.0.0.1:1/share"}});
    manager->loadGame();
    ASSERT_TRUE(settle([&] { return loaded == 1; }));
    const auto& info = manager->gameInfo();
    ASSERT_TRUE(info && info->baseModel);
    EXPECT_EQ(info->baseModel->name, std::optional<std::string>("天空之城"));
    ASSERT_EQ(info->activities().size(), 2u);
    EXPECT_EQ(info->activities()[0]->desc, std::optional<std::string>("一"));
    EXPECT_EQ(info->essence, Json::array({Json{{"_id", "n1"}}}));
    ASSERT_TRUE(info->shareData);
    EXPECT_FALSE(info->isLiked);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(count("GET /shortcut/games/g1"), 1u);
    EXPECT_EQ(games.refused.load(), 0);
}

// A failed load reports the failure and keeps no info; a second load fills it.
TEST_F(GameManager, AFailedLoadKeepsNothing) {
    games.addGame("g1", managerSampleGame());
    server.setFailure("GET", FakeGameRoutes::pagePath("g1"), FakeApplicationServer::Failure::ServerErrorHTML);
    manager->loadGame();
    ASSERT_TRUE(settle([&] { return failed == 1; }));
    EXPECT_FALSE(manager->gameInfo());
    EXPECT_EQ(loaded, 0);
    server.setFailure("GET", FakeGameRoutes::pagePath("g1"), FakeApplicationServer::Failure::None);
    manager->loadGame();
    ASSERT_TRUE(settle([&] { return loaded == 1; }));
    EXPECT_TRUE(manager->gameInfo());
}

// Logged in, the like state and the game answer in either order and the info
// ends with the server's state; only a state that comes after the game is
// reported. "have_liked" missing or not a number counts as not liked. Nobody
// logged in: nothing is asked. (Like-first cases are the liked ones: a kept
// "not liked" shows no change to wait for.)
TEST_F(GameManager, LikeStateArrivesInEitherOrder) {
    EXPECT_FALSE(manager->loadLikeState());
    EXPECT_EQ(count("GET /likes/g1"), 0u);
    logIn();
    struct Case {
        const char* name;
        std::optional<Json> likeAnswer;
        bool likeFirst;
        bool liked;
    };
    const std::vector<Case> cases = {
        {"like first", std::nullopt, true, true},
        {"game first", std::nullopt, false, true},
        {"have_liked missing", Json{{"status", "ok"}}, false, false},
        {"have_liked a text", Json{{"status", "ok"}, {"have_liked", "yes"}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeManager();
        const std::size_t asked = count("GET /likes/g1");
        games.addGame("g1", managerSampleGame(), Json::array(), Json::array(), nullptr, true);
        games.answerLikeQueryWith(c.likeAnswer);
        if (c.likeFirst) {
            ASSERT_TRUE(manager->loadLikeState());
            ASSERT_TRUE(settle([&] { return manager->likeStateBeforeGame(); }));
            EXPECT_EQ(count("GET /likes/g1"), asked + 1);
            manager->loadGame();
            ASSERT_TRUE(settle([&] { return loaded == 1; }));
            EXPECT_TRUE(likeStates.empty());
        } else {
            manager->loadGame();
            ASSERT_TRUE(settle([&] { return loaded == 1; }));
            ASSERT_TRUE(manager->loadLikeState());
            ASSERT_TRUE(settle([&] { return likeStates.size() == 1; }));
            EXPECT_EQ(likeStates.front(), c.liked);
            EXPECT_FALSE(manager->likeStateBeforeGame());
        }
        EXPECT_EQ(manager->gameInfo()->isLiked, c.liked);
    }
}

// The media items follow the play address alone (the cover, or an empty
// address, first when there is one); a game without screenshots or video has
// none; the ratio is 0 for a missing or zero measure.
TEST_F(GameManager, MediaItemsAndRatioFollowTheGame) {
    struct Case {
        const char* name;
        Json change;
        std::vector<std::string> items;
        bool video;
        float ratio;
    };
    const std::string a1 = "http://127.0.0.1:1/a1.jpg", a2 = "http://127.0.0.1:1/a2.jpg";
    const std::vector<Case> cases = {
        {"both", Json::object(), {"http://127.0.0.1:1/c.jpg", a1, a2}, true, 9.0f / 16},
        {"cover only", {{"video", {{"cover", "http://127.0.0.1:1/c.jpg"}}}}, {a1, a2}, false, 9.0f / 16},
        {"play address only", {{"video", {{"play_url", "http://127.0.0.1:1/v.mp4"}}}}, {"", a1, a2}, true, 9.0f / 16},
        {"empty play address", {{"video", {{"play_url", ""}}}}, {a1, a2}, false, 9.0f / 16},
        {"nothing", {{"video", nullptr}, {"albums", Json::array()}}, {}, false, 9.0f / 16},
        {"no height", {{"height_present", 0}}, {"http://127.0.0.1:1/c.jpg", a1, a2}, true, 0},
        {"no width", {{"width_present", nullptr}}, {"http://127.0.0.1:1/c.jpg", a1, a2}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json game = managerSampleGame();
        for (const auto& [key, value] : c.change.items()) game[key] = value;
        manager->setGameInfo(ZUNGameManager::gameInfoOfAnswer(Json{{"game", game}}));
        EXPECT_EQ(manager->mediaItems(), c.items);
        EXPECT_EQ(manager->hasMedia(), !c.items.empty());
        EXPECT_EQ(manager->hasVideo(), c.video);
        EXPECT_TRUE(manager->isPortraitGame());
        EXPECT_FLOAT_EQ(manager->screenshotWidthHeightRatio(), c.ratio);
    }
    manager->setGameInfo(nullptr);
    EXPECT_TRUE(manager->mediaItems().empty());
    EXPECT_FALSE(manager->hasVideo());
    EXPECT_FALSE(manager->isPortraitGame());
    EXPECT_EQ(manager->screenshotWidthHeightRatio(), 0);
}

// Parts missing or of the wrong kind stay empty.
TEST_F(GameManager, AnAnswerOfTheWrongShapeMakesAnEmptyInfo) {
    for (const Json& answer : {Json(nullptr), Json::array(),
                               Json{{"game", "g1"}, {"entrances", Json::object()}, {"share_data", Json::array()}}}) {
        SCOPED_TRACE(answer.dump());
        const auto info = ZUNGameManager::gameInfoOfAnswer(answer);
        ASSERT_TRUE(info);
        EXPECT_FALSE(info->baseModel);
        EXPECT_TRUE(info->activities().empty());
        EXPECT_FALSE(info->shareData);
    }
}

}  // namespace
