// The flower boards: the answer model and its places, one board's list
// against the strict board and flower routes (paging, the own standing, a
// flower sent from a row moving it and a failed send putting it back), and
// the screen that switches boards.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeFlowerBoardRoutes.h"
#include "FakeFlowerRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsManager.h"
#include "General/Lists/RemoteParameters/ZUNRemoteParamsViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListTableViewController.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListViewController.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingTableViewCell.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerRankingListModel.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

using List = ZUNPresentFlowerRankingListTableViewController;
using Screen = ZUNPresentFlowerRankingListViewController;
using Model = ZUNPresentFlowerRankingListModel;

Json rankingBoardOf(const std::vector<std::int64_t>& counts, int firstId = 0) {
    Json board = Json::array();
    for (std::size_t i = 0; i < counts.size(); ++i)
        board.push_back(FakeFlowerBoardRoutes::entry("u" + std::to_string(firstId + static_cast<int>(i)), counts[i]));
    return board;
}

std::vector<std::int64_t> placesOf(const Model& model) {
    std::vector<std::int64_t> places;
    for (const auto& record : model.board()) places.push_back(record->ranking);
    return places;
}

std::vector<std::int64_t> countsOf(const Model& model) {
    std::vector<std::int64_t> counts;
    for (const auto& record : model.board()) counts.push_back(record->count);
    return counts;
}

std::vector<std::string> usersOf(const Model& model) {
    std::vector<std::string> users;
    for (const auto& record : model.board()) users.push_back(record->user->userId.value_or("?"));
    return users;
}

// MARK: The answer model

TEST(FlowerRankingModel, PlacesAreNumberedAsSportsTablesAcrossPages) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::int64_t>> pages;
        std::vector<std::int64_t> places;
    };
    const Case cases[] = {
        {"two pages continue from the last record", {{30, 30, 20}, {20, 5}}, {1, 1, 3, 3, 5}},
        {"one page with a three-way tie", {{30, 30, 20, 20, 20, 5}}, {1, 1, 3, 3, 3, 6}},
        {"a first record with no flowers is still first", {{0, 0}}, {1, 1}},
        {"a higher count than its predecessor shares its place", {{5, 9, 3}}, {1, 1, 3}},
        {"a page that starts lower than the last one", {{9}, {7, 7}}, {1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Model> model;
        int id = 0;
        for (const auto& counts : c.pages) {
            auto page = Model::modelFromJSON(Json{{"board", rankingBoardOf(counts, id)}});
            ASSERT_TRUE(page);
            id += static_cast<int>(counts.size());
            if (!model) {
                model = page;
            } else {
                model->mergeBoard(*page);
            }
        }
        EXPECT_EQ(placesOf(*model), c.places);
    }
}

TEST(FlowerRankingModel, StandingFiltersAndBadAnswers) {
    auto model = Model::modelFromJSON(
        Json{{"categories",
              Json::array({{{"value", "weekly"}, {"display", "周"}}, {{"value", "monthly"}, {"display", "月"}}})},
             {"current_category", "weekly"},
             {"params", Json::array({{{"name", "game_id"}, {"current", "g1"}}, {{"name", "server"}}})},
             {"board", Json::array({FakeFlowerBoardRoutes::entry("a", 3), "not a record", nullptr})},
             {"received", {{"total", 12}, {"place", 3}}}});
    ASSERT_TRUE(model);
    EXPECT_EQ(model->categories.size(), 2u);
    EXPECT_EQ(model->currentCategory, "weekly");
    EXPECT_EQ(model->currentParamValues(), (std::map<std::string, std::string>{{"game_id", "g1"}}));
    EXPECT_EQ(model->board().size(), 1u);
    EXPECT_EQ(model->total, 12);
    EXPECT_EQ(model->place, 3);

    struct Case {
        const char* name;
        Json received;
    };
    const Case missing[] = {{"no received object", Json()},
                            {"nulls", {{"total", nullptr}, {"place", nullptr}}},
                            {"texts", {{"total", "12"}, {"place", "3"}}}};
    for (const Case& c : missing) {
        SCOPED_TRACE(c.name);
        Json answer{{"board", Json::array()}};
        if (!c.received.is_null()) answer["received"] = c.received;
        auto parsed = Model::modelFromJSON(answer);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->total, 0);
        EXPECT_EQ(parsed->place, 0);
    }
    EXPECT_FALSE(Model::modelFromJSON(Json::array()));
    EXPECT_FALSE(Model::modelFromJSON(Json("board")));
    // Beyond the 64-bit range the standing saturates (a cast of 1e20 was undefined).
    auto huge =
        Model::modelFromJSON(Json{{"board", Json::array()}, {"received", {{"total", 1e20}, {"place", -1e308}}}});
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->total, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(huge->place, std::numeric_limits<std::int64_t>::min());
}

// MARK: One board's list

class FlowerRankingTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        flowers = std::make_unique<FakeFlowerRoutes>(server);
        boards = std::make_unique<FakeFlowerBoardRoutes>(server);
        boards->setCategories(Json::array({{{"value", "weekly"}, {"display", "周新增榜"}},
                                           {{"value", "monthly"}, {"display", "月新增榜"}},
                                           {{"value", "totally"}, {"display", "总榜"}}}));
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        EXPECT_TRUE(settle([] { return true; }));
        ApplicationServerTest::TearDown();
    }

    static void logIn(const std::string& userId, std::optional<std::string> status) {
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = userId;
        user->personAuthenticationStatus = std::move(status);
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    void show(const std::shared_ptr<UIViewController>& screen) {
        navigation = UINavigationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        runUntilIdle();
    }
    std::shared_ptr<List> openList(const std::string& category, std::optional<List::Params> params = std::nullopt) {
        auto list = List::initWithCategory(category, params);
        show(list);
        return list;
    }
    static bool loaded(const std::shared_ptr<List>& list, std::size_t rows) {
        return list->model() && list->model()->board().size() == rows;
    }
    // Lets the sends in flight end, moving the clock over their retry waits.
    bool finishSends(const std::string& sender) {
        auto store = ZUNPresentManager::manager();
        for (int step = 0; step < 40; ++step) {
            if (!settle([] { return true; })) return false;
            auto tasks = store->pendingFlowerSendingTasks.find(sender);
            if (tasks == store->pendingFlowerSendingTasks.end() || tasks->second.empty()) return true;
            advance(store->sendingFlowerRetryInterval);
        }
        return false;
    }
    std::shared_ptr<ZUNPresentFlowerRankingTableViewCell> row(const std::shared_ptr<List>& list, NSInteger index) {
        return std::dynamic_pointer_cast<ZUNPresentFlowerRankingTableViewCell>(
            list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }

    std::unique_ptr<FakeFlowerRoutes> flowers;
    std::unique_ptr<FakeFlowerBoardRoutes> boards;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(FlowerRankingTest, PagesAskTenFromWhereTheBoardEndsAndAnEmptyPageEndsIt) {
    std::vector<std::int64_t> counts;
    for (int i = 0; i < 13; ++i) counts.push_back(100 - i);
    boards->setBoard("weekly", rankingBoardOf(counts));
    boards->setFilter("game_id", {"g1", "g2"}, "g1");
    auto list = openList("weekly", List::Params{{"game_id", "g2"}});
    ASSERT_TRUE(runUntil([&] { return loaded(list, 10); }));
    auto first = boards->requestsTo(FakeFlowerBoardRoutes::boardPath("weekly")).at(0);
    EXPECT_EQ(first.queryItem("start"), "0");
    EXPECT_EQ(first.queryItem("span"), "10");
    EXPECT_EQ(first.queryItem("game_id"), "g2");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);

    zun_triggerInfiniteScrolling(*list->tableView());
    ASSERT_TRUE(runUntil([&] { return loaded(list, 13); }));
    auto second = boards->requestsTo(FakeFlowerBoardRoutes::boardPath("weekly")).at(1);
    EXPECT_EQ(second.queryItem("start"), "10");
    // The parameters the server reported back go with the next page.
    EXPECT_EQ(second.queryItem("game_id"), "g2");
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 13);

    zun_triggerInfiniteScrolling(*list->tableView());
    ASSERT_TRUE(runUntil(
        [&] { return zun_infiniteScrollingState(*list->tableView()) == ZUNInfiniteScrollingView::NoMoreData; }));
    EXPECT_EQ(boards->requestsTo(FakeFlowerBoardRoutes::boardPath("weekly")).at(2).queryItem("start"), "13");
    EXPECT_EQ(list->model()->board().size(), 13u);
}

TEST_F(FlowerRankingTest, TheHeaderStatesTheOwnStandingByLoginAndVerification) {
    boards->setBoard("weekly", rankingBoardOf({9, 8}));
    boards->setStanding("me", 12, 3);
    boards->setStanding("new", 12, 0);
    struct Case {
        const char* name;
        const char* user;  // nullptr: logged out
        std::optional<std::string> status;
        std::string title;
        std::optional<std::string> button;
    };
    const Case cases[] = {
        {"logged out", nullptr, std::nullopt, List::kLoginTitle, List::kLoginButtonTitle},
        {"under review", "me", "init", List::kReviewingTitle, std::nullopt},
        {"verified, on the board", "me", "pass", "已获12朵鲜花，第3名", std::nullopt},
        {"verified, not on the board", "new", "pass", "已获12朵鲜花，登榜尚未成功", std::nullopt},
        {"refused", "me", "reject", List::kVerifyTitle, List::kVerifyButtonTitle},
        {"never applied", "me", std::nullopt, List::kVerifyTitle, List::kVerifyButtonTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.user) {
            logIn(c.user, c.status);
        } else {
            ZUNLoginManager::manager()->setCurrentUser(nullptr);
            ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
        }
        auto list = openList("weekly");
        ASSERT_TRUE(runUntil([&] { return loaded(list, 2) && list->tableView()->tableHeaderView(); }));
        auto header = list->userInfoView();
        EXPECT_EQ(header->label()->attributedText()->string(), c.title);
        const bool buttonShown = !header->loginButton()->isHidden();
        EXPECT_EQ(buttonShown, c.button.has_value());
        if (c.button) {
            EXPECT_EQ(header->loginButton()->titleForState(UIControlStateNormal), c.button);
        }
    }
}

TEST_F(FlowerRankingTest, AnEmptyBoardInvitesToVerificationUnlessReviewedOrVerified) {
    boards->setBoard("weekly", Json::array());
    struct Case {
        const char* name;
        std::optional<std::string> status;
        std::optional<std::string> subtitle;
        bool buttonHidden;
    };
    const Case cases[] = {
        {"under review", "init", List::kEmptyReviewingSubtitle, true},
        {"verified", "pass", std::nullopt, true},
        {"refused", "reject", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn("me", c.status);
        auto list = openList("weekly");
        ASSERT_TRUE(runUntil([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }));
        EXPECT_EQ(list->loadingView()->titleLabel()->text(), List::kEmptyTitle);
        const auto subtitle = list->loadingView()->subTitleLabel()->text();
        EXPECT_EQ(subtitle && !subtitle->empty() ? subtitle : std::nullopt, c.subtitle);
        EXPECT_EQ(list->loadingView()->buttonHidden(), c.buttonHidden);
    }
}

TEST_F(FlowerRankingTest, ASentFlowerMovesTheRowAndAFinallyFailedSendPutsItBack) {
    flowers->addUser("me", 5);
    for (const char* id : {"u0", "u1", "u2", "u3"}) flowers->addUser(id, 0);
    logIn("me", "pass");
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 5);
    boards->setBoard("weekly", rankingBoardOf({10, 9, 9, 8}));
    auto list = openList("weekly");
    ASSERT_TRUE(runUntil([&] { return loaded(list, 4); }));
    window->layoutIfNeeded();
    EXPECT_EQ(placesOf(*list->model()), (std::vector<std::int64_t>{1, 2, 2, 4}));

    // u2 (9, tied with u1 above it) gets one: 10 ties u0 and goes below it,
    // above u1, which falls to place 3.
    auto sent = row(list, 2);
    ASSERT_TRUE(sent);
    sent->sendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(usersOf(*list->model()), (std::vector<std::string>{"u0", "u2", "u1", "u3"}));
    EXPECT_EQ(countsOf(*list->model()), (std::vector<std::int64_t>{10, 10, 9, 8}));
    EXPECT_EQ(placesOf(*list->model()), (std::vector<std::int64_t>{1, 1, 3, 4}));
    ASSERT_TRUE(finishSends("me"));
    EXPECT_EQ(flowers->received("u2"), 1);
    EXPECT_EQ(countsOf(*list->model()), (std::vector<std::int64_t>{10, 10, 9, 8}));

    // Every try of the next send to u3 fails: the store gives the flower back
    // and the row goes back where it was.
    flowers->failNextSends(5);
    auto last = row(list, 3);
    ASSERT_TRUE(last);
    last->sendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(countsOf(*list->model()), (std::vector<std::int64_t>{10, 10, 9, 9}));
    EXPECT_EQ(placesOf(*list->model()), (std::vector<std::int64_t>{1, 1, 3, 3}));
    EXPECT_EQ(ZUNPresentManager::manager()->flowerCount(), 3);
    ASSERT_TRUE(finishSends("me"));
    EXPECT_EQ(flowers->sendCount("u3"), 5u);
    EXPECT_EQ(usersOf(*list->model()), (std::vector<std::string>{"u0", "u2", "u1", "u3"}));
    EXPECT_EQ(countsOf(*list->model()), (std::vector<std::int64_t>{10, 10, 9, 8}));
    EXPECT_EQ(placesOf(*list->model()), (std::vector<std::int64_t>{1, 1, 3, 4}));
    EXPECT_EQ(ZUNPresentManager::manager()->flowerCount(), 4);
    // The visible rows show the board as it is again.
    auto shown = row(list, 3);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rankingLabel()->text(), "4");
}

TEST_F(FlowerRankingTest, AFailedSendOvertakingRowsMovesTheRowBackDown) {
    flowers->addUser("me", 5);
    for (const char* id : {"u0", "u1", "u2"}) flowers->addUser(id, 0);
    logIn("me", "pass");
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 5);
    boards->setBoard("weekly", rankingBoardOf({10, 9, 8}));
    auto list = openList("weekly");
    ASSERT_TRUE(runUntil([&] { return loaded(list, 3); }));
    window->layoutIfNeeded();
    flowers->failNextSends(10);
    // 8 → 9 ties u1 and stays below it; 9 → 10 passes it.
    for (int i = 0; i < 2; ++i) {
        auto cell = row(list, 2);
        ASSERT_TRUE(cell);
        cell->sendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }
    // u2 rose from 8 to 10 past u1.
    EXPECT_EQ(usersOf(*list->model()), (std::vector<std::string>{"u0", "u2", "u1"}));
    ASSERT_TRUE(finishSends("me"));
    EXPECT_EQ(usersOf(*list->model()), (std::vector<std::string>{"u0", "u1", "u2"}));
    EXPECT_EQ(countsOf(*list->model()), (std::vector<std::int64_t>{10, 9, 8}));
    EXPECT_EQ(placesOf(*list->model()), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(FlowerRankingTest, TheOwnRowHasNoButtonAndTheLastFlowerDisablesTheOthers) {
    flowers->addUser("me", 1);
    flowers->addUser("u0", 0);
    logIn("me", "pass");
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 1);
    Json board = rankingBoardOf({5});
    board.push_back(FakeFlowerBoardRoutes::entry("me", 4));
    boards->setBoard("weekly", board);
    auto list = openList("weekly");
    ASSERT_TRUE(runUntil([&] { return loaded(list, 2); }));
    window->layoutIfNeeded();
    EXPECT_TRUE(row(list, 1)->sendButton()->isHidden());
    EXPECT_FALSE(row(list, 0)->sendButton()->isHidden());
    EXPECT_TRUE(row(list, 0)->sendButton()->isEnabled());
    row(list, 0)->sendButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FALSE(list->canSend());
    EXPECT_FALSE(row(list, 0)->sendButton()->isEnabled());
    ASSERT_TRUE(finishSends("me"));
}

TEST_F(FlowerRankingTest, TheWayToVerificationAndARowsHomepageArePushed) {
    boards->setBoard("weekly", rankingBoardOf({5}));
    logIn("me", "reject");
    auto list = openList("weekly");
    ASSERT_TRUE(runUntil([&] { return loaded(list, 1) && list->tableView()->tableHeaderView(); }));
    list->userInfoView()->loginButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 2; }));
    advance(1);
    navigation->popViewControllerAnimated(false);
    advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    // A verified user is not sent there again.
    logIn("me", "pass");
    list->beginAuthentication();
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 2; }));
}

TEST_F(FlowerRankingTest, AFailedFirstLoadRetriesOnATap) {
    boards->setBoard("weekly", rankingBoardOf({3}));
    server.setFailure("GET", FakeFlowerBoardRoutes::boardPath("weekly"),
                      FakeApplicationServer::Failure::ServerErrorHTML);
    auto list = openList("weekly");
    ASSERT_TRUE(runUntil([&] { return list->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_FALSE(list->model());
    server.setFailure("GET", FakeFlowerBoardRoutes::boardPath("weekly"), FakeApplicationServer::Failure::None);
    list->loadingViewDidTap(*list->loadingView());
    ASSERT_TRUE(runUntil([&] { return loaded(list, 1); }));
}

TEST(FlowerRankingListMatching, ABoardAndItsParametersFindTheirList) {
    struct Case {
        const char* name;
        std::optional<List::Params> created;
        std::string asked;
        std::optional<List::Params> askedParams;
        bool matches;
    };
    const List::Params game{{"game_id", "g1"}};
    const Case cases[] = {
        {"another board", std::nullopt, "monthly", std::nullopt, false},
        {"same board, none asked, none given", std::nullopt, "weekly", std::nullopt, true},
        {"same board, equal parameters", game, "weekly", game, true},
        {"same board, other parameters", game, "weekly", List::Params{{"game_id", "g2"}}, false},
        {"parameters asked, none given", std::nullopt, "weekly", game, false},
        {"none asked of a list made with parameters", game, "weekly", std::nullopt, false},
        {"empty asked of a list made with parameters", game, "weekly", List::Params{}, false},
        {"empty asked, none given", std::nullopt, "weekly", List::Params{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = List::initWithCategory("weekly", c.created);
        EXPECT_EQ(list->targetForCategory(c.asked, c.askedParams), c.matches);
    }
}

// MARK: The screen

TEST_F(FlowerRankingTest, TheScreenStartsWeeklyKeepsBoardsAndFreesHiddenOnesOnAMemoryWarning) {
    boards->setBoard("weekly", rankingBoardOf({5, 4}));
    boards->setBoard("monthly", rankingBoardOf({9}));
    boards->setFilter("game_id", {"123"}, "123");
    auto screen = Screen::initWithGameId(std::string("123"));
    show(screen);
    ASSERT_EQ(screen->lists().size(), 1u);
    auto weekly = screen->lists()[0];
    ASSERT_TRUE(runUntil([&] { return loaded(weekly, 2); }));
    EXPECT_EQ(boards->requestsTo(FakeFlowerBoardRoutes::boardPath("weekly")).at(0).queryItem("game_id"), "123");

    screen->switchToCategory(std::string("monthly"), std::nullopt);
    ASSERT_EQ(screen->lists().size(), 2u);
    auto monthly = screen->lists()[1];
    ASSERT_TRUE(runUntil([&] { return loaded(monthly, 1); }));
    EXPECT_TRUE(weekly->view()->isHidden());
    EXPECT_FALSE(monthly->view()->isHidden());

    // Back to the weekly board as the server described it: the same list,
    // no request.
    const auto asked = boards->count(FakeFlowerBoardRoutes::boardPath("weekly"));
    screen->switchToCategory(std::string("weekly"), List::Params{{"game_id", "123"}});
    EXPECT_EQ(screen->lists().size(), 2u);
    EXPECT_FALSE(weekly->view()->isHidden());
    runUntilIdle();
    EXPECT_EQ(boards->count(FakeFlowerBoardRoutes::boardPath("weekly")), asked);

    screen->didReceiveMemoryWarning();
    ASSERT_EQ(screen->lists().size(), 1u);
    EXPECT_EQ(screen->lists()[0], weekly);
    screen->switchToCategory(std::string("monthly"), std::nullopt);
    auto again = screen->lists().back();
    EXPECT_NE(again, monthly);
    ASSERT_TRUE(runUntil([&] { return loaded(again, 1); }));
    EXPECT_EQ(boards->count(FakeFlowerBoardRoutes::boardPath("monthly")), 2u);
}

TEST_F(FlowerRankingTest, AnEntryWithoutAUsableGameIdAsksWithoutOne) {
    boards->setBoard("weekly", rankingBoardOf({5}));
    boards->setFilter("game_id", {"123"}, "123");
    ZUNPresentFlowerRankingListViewController::registerScreen();
    for (const Json& gameId : {Json(""), Json(123), Json(nullptr)}) {
        SCOPED_TRACE(gameId.dump());
        const auto before = boards->count(FakeFlowerBoardRoutes::boardPath("weekly"));
        auto screen =
            std::dynamic_pointer_cast<Screen>(ZUNScreenRegistry::make(Screen::kScreenName, Json{{"game_id", gameId}}));
        ASSERT_TRUE(screen);
        EXPECT_FALSE(screen->initialGameId());
        show(screen);
        ASSERT_TRUE(runUntil([&] { return boards->count(FakeFlowerBoardRoutes::boardPath("weekly")) == before + 1; }));
        EXPECT_FALSE(boards->requestsTo(FakeFlowerBoardRoutes::boardPath("weekly")).back().queryItem("game_id"));
    }
}

TEST_F(FlowerRankingTest, AnAnswerWithFiltersShowsTheBarAndEveryListKeepsItClear) {
    boards->setBoard("weekly", rankingBoardOf({5}));
    boards->setFilter("server", {"s1", "s2"}, "s1");
    auto screen = Screen::initWithGameId(std::nullopt);
    show(screen);
    auto weekly = screen->lists().at(0);
    ASSERT_TRUE(runUntil([&] { return loaded(weekly, 1); }));
    runUntilIdle();
    auto bar = screen->paramManager()->paramsViewController();
    ASSERT_FALSE(bar->view()->isHidden());
    EXPECT_GT(bar->barHeight(), 0);
    EXPECT_DOUBLE_EQ(weekly->topInset(), screen->topLayoutGuide()->length() + bar->barHeight());
    // Three boards offered: the server's control replaces the fixed one once
    // the screen has appeared.
    EXPECT_TRUE(screen->titleView());
}

}  // namespace
