#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"

namespace {

using ShowLogic = ZUNSpecialAreaShowLogic;
using Codes = std::vector<std::string>;
constexpr const char* kRecentPath = "/zones/games/played/recent/";

class RecentZoneGames : public ApplicationServerTest {
protected:
    // The block's answer: none, or the games' codes.
    std::optional<Codes> ask() {
        bool called = false;
        std::optional<Codes> codes;
        ShowLogic::recentGameList([&](const std::optional<ShowLogic::GameList>& games) {
            called = true;
            if (!games) return;
            codes.emplace();
            for (const auto& game : *games) codes->push_back(game->code.value_or(""));
        });
        EXPECT_TRUE(runUntil([&] { return called; }));
        return codes;
    }
    static void login() {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    }
    static Json games(const Codes& codes) {
        Json list = Json::array();
        for (const auto& code : codes) list.push_back({{"code", code}, {"scheme", code + "://"}});
        return list;
    }
};

TEST_F(RecentZoneGames, TheFirstTimeLoggedInSeedsFromTheRecentlyPlayedGames) {
    login();
    server.answer("GET", kRecentPath, Json{{"status", "ok"}, {"games", games({"A", "B", "C", "D", "E", "F"})}});
    EXPECT_EQ(ask(), (Codes{"A", "B", "C", "D", "E", "F"}));
    // The first five were recorded one after another: the fifth, fourth and third stay.
    EXPECT_EQ(ShowLogic::recentReviewGames(), (Codes{"E", "D", "C"}));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].query, std::nullopt);
}

TEST_F(RecentZoneGames, TheFirstTimeLoggedInAFailureGivesNoneAndRecordsNothing) {
    login();
    server.answer("GET", kRecentPath, Json{{"status", "server busy"}, {"message", "稍后再试"}});
    EXPECT_EQ(ask(), std::nullopt);
    EXPECT_EQ(ShowLogic::recentReviewGames(), std::nullopt);
}

TEST_F(RecentZoneGames, TheFirstTimeLoggedOutWithNoGameInstalledGivesAnEmptyList) {
    EXPECT_EQ(ask(), Codes{});
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RecentZoneGames, LaterTheStoredCodesOrNone) {
    ShowLogic::setFirstTime(false);
    login();
    EXPECT_EQ(ask(), std::nullopt);
    ShowLogic::addRecentReviewGameWithCode("P");
    ShowLogic::addRecentReviewGameWithCode("Q");
    EXPECT_EQ(ask(), (Codes{"Q", "P"}));
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
