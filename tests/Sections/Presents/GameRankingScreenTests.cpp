// The game ranking screen against the strict fake application server: paging,
// the role of the current zone game, overlapping requests, failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeRankingRoutes.h"
#include "FakeZoneRoutes.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Loading/ZUNRemoteDataTableViewController.h"
#include "General/Lists/RemoteParameters/ZUNRankingListModel.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/Ranking/ZUNRankingListHeaderViewController.h"
#include "Sections/Presents/Ranking/ZUNRankingListViewController.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"

namespace {

using RankingScreenController = ZUNRankingListViewController;

class GameRankingScreen : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNShellServices::shared().installedAppsGameCode = [] { return std::vector<std::string>{}; };
        ranking = std::make_unique<FakeRankingRoutes>(
            server, "kdlw", std::vector<FakeRankingRoutes::Category>{{"week", "周榜", 13}, {"total", "总榜", 4}});
        zones = std::make_unique<FakeZoneRoutes>(server);
    }

    // The player's zones (the first one is the current game) as the app has them.
    void useZones(Json list) {
        zones->serveZones("", std::move(list));
        bool done = false;
        ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess([&](const auto&) { done = true; },
                                                                    [&](const auto&) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        runUntilIdle();
    }

    std::shared_ptr<RankingScreenController> open(const std::string& gameCode) {
        auto screen = RankingScreenController::initWithEntryParams(Json{{"game_code", gameCode}});
        auto root = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
        runUntilIdle();
        return screen;
    }

    static std::vector<std::string> firstTexts(const RankingScreenController& screen) {
        std::vector<std::string> texts;
        for (const auto& row : screen.dataViewController()->data())
            texts.push_back(row["attributes"][0][0]["text"].get<std::string>());
        return texts;
    }
    static bool showsRows(const RankingScreenController& screen, std::size_t count) {
        return screen.dataViewController() && screen.dataViewController()->dataCount() == count;
    }
    static UITableView& table(const RankingScreenController& screen) {
        return *screen.dataViewController()->tableView();
    }
    static unsigned footer(const RankingScreenController& screen) { return zun_infiniteScrollingState(table(screen)); }

    std::unique_ptr<FakeRankingRoutes> ranking;
    std::unique_ptr<FakeZoneRoutes> zones;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(GameRankingScreen, PagesTenAtATimeUntilAShortPageEndsTheList) {
    auto screen = open("kdlw");
    ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 10); }));
    const auto first = ranking->requests().back();
    EXPECT_EQ(first.path, "/rankings/games/kdlw");
    EXPECT_EQ(first.queryItem("start"), "0");
    EXPECT_EQ(first.queryItem("span"), "10");
    EXPECT_EQ(first.queryItem("role_id"), std::nullopt);
    EXPECT_EQ(screen->title(), "周榜");
    EXPECT_NE(screen->navigationItem()->titleView(), nullptr);  // two categories: segments
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::Normal);

    zun_triggerInfiniteScrolling(table(*screen));
    ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 13); }));
    const auto more = ranking->requests().back();
    EXPECT_EQ(more.path, "/rankings/games/kdlw/categories/week");  // the answer's current category
    EXPECT_EQ(more.queryItem("start"), "10");
    EXPECT_EQ(more.queryItem("server"), "s1");
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::NoMoreData);
    EXPECT_EQ(firstTexts(*screen).back(), FakeRankingRoutes::rowText("week", "s1", 12));
    for (const auto& request : ranking->requests()) EXPECT_EQ(request.rejection, "") << request.path;
}

TEST_F(GameRankingScreen, SendsTheRoleOnlyForTheCurrentZoneGameWithARole) {
    struct Case {
        const char* why;
        Json zones;
        const char* current;  // the current zone game
        const char* gameCode;
        std::optional<std::string> roleId;
    };
    const std::vector<Case> cases{
        {"current game with a role", Json::array({FakeZoneRoutes::game("kdlw", {FakeZoneRoutes::role("r1")})}), "kdlw",
         "kdlw", "r1"},
        {"current game without roles", Json::array({FakeZoneRoutes::game("kdlw")}), "kdlw", "kdlw", std::nullopt},
        {"another game is current",
         Json::array({FakeZoneRoutes::game("prxe", {FakeZoneRoutes::role("r9")}),
                      FakeZoneRoutes::game("kdlw", {FakeZoneRoutes::role("r1")})}),
         "prxe", "kdlw", std::nullopt},
    };
    for (const auto& c : cases) {
        useZones(c.zones);
        ZUNCurrentPlayerManager::manager()->setCurrentGameCode(std::string(c.current));
        auto screen = open(c.gameCode);
        ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 10); })) << c.why;
        EXPECT_EQ(screen->roleId(), c.roleId) << c.why;
        EXPECT_EQ(ranking->requests().back().queryItem("role_id"), c.roleId) << c.why;
        // Later requests of the screen carry it too.
        zun_triggerInfiniteScrolling(table(*screen));
        ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 13); })) << c.why;
        EXPECT_EQ(ranking->requests().back().queryItem("role_id"), c.roleId) << c.why;
    }
}

TEST_F(GameRankingScreen, AFilterChangeDuringLoadMoreDropsTheLateAnswer) {
    auto screen = open("kdlw");
    ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 10); }));
    ranking->holdPages();
    const std::size_t before = server.requestCount();
    zun_triggerInfiniteScrolling(table(*screen));
    ASSERT_TRUE(server.waitForRequests(before + 1));
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::Loading);

    const auto& manager = screen->paramManager();
    ASSERT_EQ(manager->params.size(), 1u);
    manager->params[0]->current = "s2";
    manager->paramsChangedBlock(manager->params[0]);
    // The footer is back to normal at once, before any answer.
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::Normal);
    ASSERT_TRUE(server.waitForRequests(before + 2));
    const auto change = ranking->requests().back();
    EXPECT_EQ(change.queryItem("server"), "s2");
    EXPECT_EQ(change.queryItem("start"), std::nullopt);
    EXPECT_EQ(change.queryItem("span"), std::nullopt);

    ASSERT_TRUE(runUntil(
        [&] { return !firstTexts(*screen).empty() && firstTexts(*screen)[0].find("/s2/") != std::string::npos; }));
    // Let the held page arrive: it changes nothing.
    ranking->releasePages();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(screen->dataViewController()->dataCount(), 10u);
    EXPECT_EQ(firstTexts(*screen).back(), FakeRankingRoutes::rowText("week", "s2", 9));
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::Normal);
}

TEST_F(GameRankingScreen, APageThatIsNoRankingFailsTheFooterInsteadOfEndingTheList) {
    auto screen = open("kdlw");
    ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 10); }));
    ranking->breakPages(true);
    zun_triggerInfiniteScrolling(table(*screen));
    ASSERT_TRUE(runUntil([&] { return footer(*screen) != ZUNInfiniteScrollingView::Loading; }));
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::Failed);
    EXPECT_EQ(screen->dataViewController()->dataCount(), 10u);

    // The retry brings the page.
    ranking->breakPages(false);
    zun_triggerInfiniteScrolling(table(*screen));
    ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 13); }));
    EXPECT_EQ(footer(*screen), ZUNInfiniteScrollingView::NoMoreData);
}

TEST_F(GameRankingScreen, AFailedFirstLoadShowsTheFailureAndATapRetries) {
    server.setFailure("GET", ranking->gamePath(), FakeApplicationServer::Failure::ServerErrorHTML);
    auto screen = open("kdlw");
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_FALSE(screen->loadingView()->isHidden());
    EXPECT_EQ(screen->dataViewController()->dataCount(), 0u);
    ASSERT_TRUE(screen->retryBlock());

    server.setFailure("GET", ranking->gamePath(), FakeApplicationServer::Failure::None);
    screen->loadingViewDidTap(*screen->loadingView());
    ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 10); }));
    EXPECT_EQ(ranking->requests().back().queryItem("start"), "0");
    EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Loading);  // hidden again
}

TEST_F(GameRankingScreen, APlayerWithoutPlaceIsInvitedToPlayOnlyTheCurrentGameWithoutRoles) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    ranking->setMyself(Json{{"no_rank_text", "还没有上榜"}});
    struct Case {
        const char* why;
        Json zones;
        std::optional<std::string> button;
    };
    const std::vector<Case> cases{
        {"current game without roles", Json::array({FakeZoneRoutes::game("kdlw")}), "去玩玩"},
        {"current game with a role", Json::array({FakeZoneRoutes::game("kdlw", {FakeZoneRoutes::role("r1")})}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        zones->serveZones("u1", c.zones);
        useZones(c.zones);
        auto screen = open("kdlw");
        ASSERT_TRUE(runUntil([&] { return showsRows(*screen, 10); })) << c.why;
        const auto& header = screen->headerViewController();
        EXPECT_EQ(header->infoLabel()->text(), "还没有上榜") << c.why;
        EXPECT_EQ(!header->button()->isHidden(), c.button.has_value()) << c.why;
        if (c.button) {
            EXPECT_EQ(header->button()->titleForState(UIControlStateNormal), c.button) << c.why;
        }
        EXPECT_GT(header->preferredHeight(), 0) << c.why;
        EXPECT_EQ(header->view()->frame().size.height, header->preferredHeight()) << c.why;
    }
}

TEST_F(GameRankingScreen, AnEmptyGameCodeRequestsNothing) {
    auto screen = open("");
    runUntilIdle();
    EXPECT_TRUE(ranking->requests().empty());
    EXPECT_EQ(screen->model(), nullptr);
}

}  // namespace
