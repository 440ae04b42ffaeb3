#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"
#include "Sections/Zones/List/ZUNSpecialAreaListHeadView.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"
#include "Sections/Zones/List/ZUNSpecialAreaListTableViewCell.h"
#include "Sections/Zones/List/ZUNSpecialAreaListTableViewController.h"
#include "Sections/Zones/List/ZUNSpecialAreaListViewController.h"
#include "ZoneListTestSupport.h"

namespace {

using ListPage = ZUNSpecialAreaListViewController;
using Cell = ZUNSpecialAreaListTableViewCell;

constexpr const char* kGamesPath = "/games/";

// A screen the registry makes in place of the game page, keeping its arguments.
class GamePageStandIn : public UIViewController {
public:
    explicit GamePageStandIn(Json arguments) : arguments(std::move(arguments)) {}
    Json arguments;
};

// The zone tab as the player meets it: the real root tab bar in a window,
// its zone tab in first-time mode, talking to a strict fake of GET "/games/".
class ZoneListPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ListPage::registerScreen();
        ZUNScreenRegistry::registerScreen("ZUNGameViewController", [](const Json& arguments) {
            return std::static_pointer_cast<UIViewController>(std::make_shared<GamePageStandIn>(arguments));
        });
        auto& services = ZUNRootTabBarServices::shared();
        services.zoneIsFirstTime = [this] { return firstTime; };
        services.zoneSetFirstTime = [this](bool value) { firstTime = value; };
        services.zoneSetLastSpecialArea = [this](const std::optional<std::string>& code) {
            if (code && !code->empty()) lastZone = code;
        };
        NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNGoToZoneNotification, nullptr, nullptr,
            [this](const NSNotification& note) { goToZone.push_back(note.userInfo()); });
    }

    // Answers GET "/games/" (no query, no body) with these games; the
    // envelope's "games" may be replaced whole.
    void serveGames(const std::vector<Json>& games) { serveGamesValue(Json(games)); }
    void serveGamesValue(Json value) {
        server.answer("GET", kGamesPath, [this, value](const FakeApplicationRequest& request) {
            if (request.query || !request.bodyText.empty()) {
                ++refused;
                return Json{{"status", "invalid request"}, {"message", "GET /games/ takes nothing"}};
            }
            return Json{{"status", "ok"}, {"games", value}};
        });
    }
    std::size_t gamesAsked() const {
        std::size_t count = 0;
        for (const auto& request : server.requests()) {
            if (request.method == "GET" && request.path == kGamesPath) ++count;
        }
        return count;
    }
    // Every request the page made was one the test expected.
    void expectOnlyGameListRequests() const {
        for (const auto& request : server.requests())
            EXPECT_EQ(request.method + " " + request.path, std::string("GET ") + kGamesPath);
        EXPECT_EQ(refused, 0);
    }

    void showTabs() {
        tabs = std::make_shared<ZUNUITabbarController>();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    std::shared_ptr<UINavigationController> zoneTab() const {
        return std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(0));
    }
    std::shared_ptr<ListPage> zoneListAtTabRoot() const {
        auto navigation = zoneTab();
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<ListPage>(navigation->viewControllers().front());
    }
    // The zone tab's list page once its load is over.
    std::shared_ptr<ListPage> loadedPage(std::size_t asked = 1) {
        showTabs();
        auto page = zoneListAtTabRoot();
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        EXPECT_TRUE(runUntil(
            [&] { return gamesAsked() >= asked && page->loadingView() && page->loadingView()->isHidden(); }, 10));
        runUntilIdle();
        window->layoutIfNeeded();
        return page;
    }
    static std::vector<std::string> codesOf(const std::vector<std::shared_ptr<ZUNBaseGameModel>>& games) {
        std::vector<std::string> codes;
        for (const auto& game : games) codes.push_back(game->code.value_or("?"));
        return codes;
    }
    static std::shared_ptr<Cell> rowOf(const std::shared_ptr<ZUNSpecialAreaListTableViewController>& list,
                                       NSInteger row) {
        auto table = list->tableView();
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }

    bool firstTime = true;
    std::optional<std::string> lastZone;
    std::vector<Json> goToZone;
    int refused = 0;
    std::shared_ptr<ZUNUITabbarController> tabs;
    std::shared_ptr<UIWindow> window;
};

const std::vector<Json> kServerGames = {
    zoneListGame("m1", "手游一", "mobile", "zone", "shouyouyi", "syy"),
    zoneListGame("p1", "端游一", "pc", "zone", "duanyouyi", "dyy"),
    zoneListGame("m2", "手游二", "mobile", "disp", "shouyouer", "sye"),
    zoneListGame("x1", "主机游戏", "console", "zone", "zhujiyouxi", "zjyx"),
    zoneListGame("p2", "端游二", "pc", "disp", "duanyouer", "dye"),
};

TEST_F(ZoneListPage, TheFirstVisitListsMobileAndPCGamesInServerOrderAndOnlyZoneGamesOfferTheButton) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "专区列表");
    EXPECT_EQ(codesOf(page->originalInfo()), (std::vector<std::string>{"m1", "p1", "m2", "x1", "p2"}));
    EXPECT_EQ(codesOf(page->mobileVC()->dataSource()), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(codesOf(page->pcVC()->dataSource()), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(page->currentSubVC(), page->mobileVC());
    EXPECT_FALSE(page->mobileVC()->view()->isHidden());
    EXPECT_TRUE(page->pcVC()->view()->isHidden());
    EXPECT_EQ(page->tabControl()->sectionTitles(), (std::vector<std::string>{"手游", "端游"}));

    auto zoneRow = rowOf(page->mobileVC(), 0);
    auto plainRow = rowOf(page->mobileVC(), 1);
    ASSERT_TRUE(zoneRow && plainRow);
    EXPECT_EQ(zoneRow->nameLabel()->text(), "手游一");
    EXPECT_EQ(zoneRow->descriptionLabel()->text(), "手游一的简介");
    EXPECT_FALSE(zoneRow->openSpecialAreaButton()->isHidden());
    EXPECT_EQ(zoneRow->openSpecialAreaButton()->titleForState(UIControlStateNormal), "打开专区");
    EXPECT_TRUE(plainRow->openSpecialAreaButton()->isHidden());
    EXPECT_EQ(page->mobileVC()->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height,
              ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfRoleListCell());
    expectOnlyGameListRequests();
}

TEST_F(ZoneListPage, OpeningAZoneAtTheTabRootReplacesThePageWithoutPopping) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    auto listTab = zoneTab();
    auto row = rowOf(page->mobileVC(), 0);
    ASSERT_TRUE(row);
    ASSERT_TRUE(PlatformTouchSimulator::tap(row->openSpecialAreaButton()));
    runUntilIdle();
    // Only the code: the tab bar reads the absent set-first key as NO.
    ASSERT_EQ(goToZone.size(), 1u);
    EXPECT_EQ(goToZone[0], (Json{{ZUNGoToZoneNotiificationGameCodeKey, "m1"}}));
    EXPECT_FALSE(firstTime);
    EXPECT_EQ(lastZone, "m1");
    // Nothing was popped: the old tab still holds the page, and the rebuilt
    // zone tab shows the zone root page.
    EXPECT_EQ(listTab->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{page}));
    EXPECT_EQ(zoneTab()->viewControllers().front(), tabs->specialAreaRootViewController());
}

TEST_F(ZoneListPage, OpeningAZoneFromAPushedListPopsIt) {
    serveGames(kServerGames);
    auto root = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(root);
    window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto page = std::make_shared<ListPage>();
    navigation->pushViewController(page, false);
    ASSERT_TRUE(runUntil([&] { return page->originalInfo().size() == 5 && page->loadingView()->isHidden(); }, 10));
    runUntilIdle();
    page->openSpecialAreaWithGameCode("p1");
    runUntilIdle();
    advance(1);
    runUntilIdle();
    ASSERT_EQ(goToZone.size(), 1u);
    EXPECT_EQ(goToZone[0], (Json{{ZUNGoToZoneNotiificationGameCodeKey, "p1"}}));
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<UIViewController>>{root}));
}

TEST_F(ZoneListPage, GoToZoneWithOnlyTheSetFirstKeyTurnsTheTabIntoTheZoneList) {
    firstTime = false;
    serveGames(kServerGames);
    showTabs();
    EXPECT_EQ(zoneTab()->viewControllers().front(), tabs->specialAreaRootViewController());
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr,
                                                                Json{{ZUNGoToZoneNotiificationSetFirstKey, true}});
    runUntilIdle();
    EXPECT_TRUE(firstTime);
    auto page = zoneListAtTabRoot();
    ASSERT_TRUE(page);
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(page), "ZUNSpecialAreaListViewController");
    ASSERT_TRUE(runUntil([&] { return page->originalInfo().size() == 5; }, 10));
}

TEST_F(ZoneListPage, AnswersWithoutAUsableGameListChangeNothing) {
    struct Case {
        const char* name;
        Json games;
    };
    const Case cases[] = {
        {"an empty array", Json::array()},
        {"not an array", Json("games")},
        {"an element that is not a game", Json::array({zoneListGame("n1", "新游"), Json(7)})},
    };
    // First load: the lists stay empty, without an empty-state text.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("first load, ") + c.name);
        serveGamesValue(c.games);
        const auto before = gamesAsked();
        auto page = std::make_shared<ListPage>();
        auto navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ASSERT_TRUE(runUntil(
            [&] { return gamesAsked() > before && page->loadingView() && page->loadingView()->isHidden(); }, 10));
        EXPECT_TRUE(page->originalInfo().empty());
        EXPECT_EQ(page->mobileVC()->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(page->pcVC()->tableView()->numberOfRowsInSection(0), 0);
    }
    // A later load keeps what the page showed.
    serveGames(kServerGames);
    auto page = loadedPage(gamesAsked() + 1);
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("later load, ") + c.name);
        serveGamesValue(c.games);
        const auto asked = gamesAsked();
        page->loadData();
        ASSERT_TRUE(runUntil([&] { return gamesAsked() > asked && page->loadingView()->isHidden(); }, 10));
        EXPECT_EQ(codesOf(page->originalInfo()), (std::vector<std::string>{"m1", "p1", "m2", "x1", "p2"}));
        EXPECT_EQ(page->mobileVC()->tableView()->numberOfRowsInSection(0), 2);
    }
}

TEST_F(ZoneListPage, AFailedFirstLoadKeepsTheFailureWithARetryALaterOneKeepsTheLists) {
    serveGames(kServerGames);
    server.setFailure("GET", kGamesPath, FakeApplicationServer::Failure::ServerErrorHTML);
    showTabs();
    auto page = zoneListAtTabRoot();
    ASSERT_TRUE(page);
    ASSERT_TRUE(
        runUntil([&] { return page->loadingView() && page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    runUntilIdle();
    EXPECT_FALSE(page->loadingView()->isHidden());
    EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Failed);

    // The retry loads again.
    server.setFailure("GET", kGamesPath, FakeApplicationServer::Failure::None);
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->isHidden(); }, 10));
    EXPECT_EQ(page->originalInfo().size(), 5u);

    // Failing again with lists shown: the page goes on showing them.
    server.setFailure("GET", kGamesPath, FakeApplicationServer::Failure::DropConnection);
    const auto asked = gamesAsked();
    page->loadData();
    ASSERT_TRUE(runUntil([&] { return gamesAsked() > asked && page->loadingView()->isHidden(); }, 10));
    EXPECT_EQ(page->mobileVC()->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(ZoneListPage, WithoutRecentGamesTheHeadIsHiddenAndTheTabControlPinsAtTheTop) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat section = css->heightOfSpecialAreaListSectionHead();
    auto table = page->mobileVC()->tableView();
    EXPECT_TRUE(page->headView()->isHidden());
    EXPECT_DOUBLE_EQ(table->contentInset().top, section);
    EXPECT_DOUBLE_EQ(page->pcVC()->tableView()->contentInset().top, section);
    // At rest the first row starts right below the tab control.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -section);
    EXPECT_DOUBLE_EQ(page->tabControl()->frame().origin.y, -section);
    EXPECT_EQ(page->tabControl()->superview(), table);
    // Scrolled up, the tab control stays at the top of the visible area.
    table->setContentOffset(CGPointMake(0, 200));
    EXPECT_DOUBLE_EQ(page->tabControl()->frame().origin.y, 200);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(page->headView()->frame()), 200);
    // Pulled down, the tab control stays on the first row.
    table->setContentOffset(CGPointMake(0, -section - 50));
    EXPECT_DOUBLE_EQ(page->tabControl()->frame().origin.y, -section);
}

TEST_F(ZoneListPage, RecentGamesFillTheHeadInTheirOrderAndPullingStretchesIt) {
    // Out of the first-time state the recent games are the zones viewed last.
    ZUNSpecialAreaShowLogic::setFirstTime(false);
    for (const char* code : {"gone", "p1", "m2"}) ZUNSpecialAreaShowLogic::addRecentReviewGameWithCode(code);
    firstTime = false;
    serveGames(kServerGames);
    showTabs();
    auto navigation = zoneTab();
    auto page = std::make_shared<ListPage>();
    navigation->pushViewController(page, false);
    ASSERT_TRUE(runUntil([&] { return page->originalInfo().size() == 5 && page->loadingView()->isHidden(); }, 10));
    runUntilIdle();
    window->layoutIfNeeded();
    // A recent game the game list does not hold has nothing to show.
    EXPECT_EQ(codesOf(page->recentGames()), (std::vector<std::string>{"m2", "p1"}));
    EXPECT_EQ(codesOf(page->headView()->data()), (std::vector<std::string>{"m2", "p1"}));
    EXPECT_FALSE(page->headView()->isHidden());

    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat head = css->heightOfSpecialAreaListHead();
    const CGFloat section = css->heightOfSpecialAreaListSectionHead();
    auto table = page->mobileVC()->tableView();
    EXPECT_DOUBLE_EQ(table->contentInset().top, head + section);
    // At rest the first row starts H + S below the top of the visible table.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -(head + section));
    EXPECT_DOUBLE_EQ(page->headView()->frame().origin.y, -(head + section));
    EXPECT_DOUBLE_EQ(page->tabControl()->frame().origin.y, -section);
    table->setContentOffset(CGPointMake(0, -(head + section) - 40));
    EXPECT_DOUBLE_EQ(page->headView()->frame().origin.y, -(head + section) - 40);
    EXPECT_DOUBLE_EQ(page->headView()->frame().size.height, head + 40);
    table->setContentOffset(CGPointMake(0, -(head + section)));

    // A tap on a recent game opens its zone and pops the pushed page.
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->headView()->gameViews()[1]->iconImageButton()));
    runUntilIdle();
    ASSERT_EQ(goToZone.size(), 1u);
    EXPECT_EQ(goToZone[0], (Json{{ZUNGoToZoneNotiificationGameCodeKey, "p1"}}));
}

TEST_F(ZoneListPage, SwitchingTabsMovesTheHeadAndTabControlWithoutAJumpAndAnimatesTheLayout) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    auto mobile = page->mobileVC()->tableView();
    auto pc = page->pcVC()->tableView();
    // The PC list was left scrolled; the mobile list is at rest.
    pc->setContentOffset(CGPointMake(0, 150));
    auto control = page->tabControl();
    const CGRect before = control->convertRect(control->bounds(), window);
    control->setSelectedSegmentIndex(1, false);
    page->tabControl()->indexChangeBlock(1);
    EXPECT_EQ(page->currentSubVC(), page->pcVC());
    EXPECT_EQ(page->currentTableView(), pc);
    EXPECT_EQ(control->superview(), pc);
    EXPECT_EQ(page->headView()->superview(), pc);
    EXPECT_TRUE(pc->scrollsToTop());
    EXPECT_FALSE(mobile->scrollsToTop());
    EXPECT_TRUE(page->mobileVC()->view()->isHidden());
    EXPECT_FALSE(page->pcVC()->view()->isHidden());
    // The new layout is the model value at once; the change is animated for
    // 0.25 s from where the control was on screen.
    EXPECT_DOUBLE_EQ(control->frame().origin.y, 150);
    bool animated = false;
    for (const auto& key : control->layer()->animationKeys()) {
        auto animation = control->layer()->animationForKey(key);
        if (!animation) continue;
        animated = true;
        EXPECT_DOUBLE_EQ(animation->duration, 0.25) << key;
    }
    EXPECT_TRUE(animated);
    advance(0.3);
    // Pinned at the top of the visible PC list, where it was on screen before.
    EXPECT_DOUBLE_EQ(control->convertRect(control->bounds(), window).origin.y, before.origin.y);
}

TEST_F(ZoneListPage, ARowPushesTheGamePageAndComingBackReloads) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    auto navigation = zoneTab();
    page->tabControl()->setSelectedSegmentIndex(1, false);
    page->tabControl()->indexChangeBlock(1);
    page->pcVC()->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    runUntilIdle();
    auto game = std::dynamic_pointer_cast<GamePageStandIn>(navigation->topViewController());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->arguments, (Json{{"gameId", "id-p2"}}));
    const auto asked = gamesAsked();
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    advance(1);
    EXPECT_TRUE(runUntil([&] { return gamesAsked() > asked; }, 10));
    EXPECT_FALSE(page->pcVC()->tableView()->indexPathForSelectedRow());
    expectOnlyGameListRequests();
}

TEST_F(ZoneListPage, SearchFindsAllGamesShowsNoResultRowAndOpensZonesOnce) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    auto navigation = zoneTab();
    page->search();
    runUntilIdle();
    auto search = page->listSearchDisplayController();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isActive());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(page->preferredStatusBarStyle(), UIStatusBarStyleDefault);
    EXPECT_EQ(page->searchBar()->delegate(), std::static_pointer_cast<UISearchBarDelegate>(search));
    EXPECT_FALSE(page->mobileVC()->tableView()->scrollsToTop());
    ASSERT_TRUE(search->supplementaryBackgroundView());
    EXPECT_EQ(search->supplementaryBackgroundView()->superview(), page->searchBar());

    std::vector<std::string> opened;
    search->openSpecialAreaAction = [&opened](const std::string& code) { opened.push_back(code); };
    auto field = page->searchBar()->searchField();
    auto type = [&](const std::string& text) {
        while (!field->text().empty()) field->deleteBackward();
        field->insertText(text);
        runUntilIdle();
        window->layoutIfNeeded();
    };
    auto table = search->searchResultsTableView();

    // The console game is in neither tab, but the search finds it.
    type("zhuji");
    EXPECT_EQ(codesOf(search->searchResultModels()), (std::vector<std::string>{"x1"}));
    // Short pinyin, then the name.
    type("dy");
    EXPECT_EQ(codesOf(search->searchResultModels()), (std::vector<std::string>{"p1", "p2"}));
    type("手游");
    EXPECT_EQ(codesOf(search->searchResultModels()), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height,
              ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfRoleListCell());

    // No match: one blank row a point high over "无搜索结果".
    type("ZHUJI");
    EXPECT_TRUE(search->searchResultModels().empty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).size.height, 1);
    EXPECT_EQ(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), search->noResultDummyCell());
    EXPECT_EQ(table->tableFooterView(), search->emptyView());
    EXPECT_EQ(PlatformViewsShowingText(search->emptyView(), "无搜索结果").size(), 1u);

    // Rows reused across searches open only the game they show, once.
    type("youyi");
    type("手游");
    type("youer");
    EXPECT_EQ(codesOf(search->searchResultModels()), (std::vector<std::string>{"m2", "p2"}));
    type("zhuji");
    window->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->openSpecialAreaButton()->isHidden());
    row->openSpecialAreaButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(opened, (std::vector<std::string>{"x1"}));
    type("dye");
    auto plain = std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->openSpecialAreaButton()->isHidden());

    // A result pushes the game page; the search goes on.
    table->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    runUntilIdle();
    auto game = std::dynamic_pointer_cast<GamePageStandIn>(navigation->topViewController());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->arguments, (Json{{"gameId", "id-p2"}}));
    EXPECT_TRUE(search->isActive());
    navigation->popViewControllerAnimated(false);
    runUntilIdle();

    // Cancel ends it: the bar is back and the next search has a new controller.
    std::weak_ptr<ZUNSpecialAreaListSearchDisplayController> ended = search;
    search.reset();
    ASSERT_TRUE(page->searchBar()->clickCancelButton());
    runUntilIdle();
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(page->listSearchDisplayController());
    EXPECT_FALSE(ended.lock());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(page->preferredStatusBarStyle(), UIStatusBarStyleLightContent);
    EXPECT_FALSE(page->searchBar()->delegate());
    EXPECT_TRUE(page->mobileVC()->tableView()->scrollsToTop());
    page->search();
    EXPECT_TRUE(page->listSearchDisplayController());
    EXPECT_TRUE(page->listSearchDisplayController()->searchResultModels().empty());
}

TEST_F(ZoneListPage, AnOpenZoneTapInTheSearchPostsTheGoToZoneRequest) {
    serveGames(kServerGames);
    auto page = loadedPage();
    ASSERT_TRUE(page);
    page->search();
    runUntilIdle();
    auto search = page->listSearchDisplayController();
    ASSERT_TRUE(search);
    page->searchBar()->searchField()->insertText("duanyouyi");
    runUntilIdle();
    window->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<Cell>(
        search->searchResultsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(row);
    row->openSpecialAreaButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    ASSERT_EQ(goToZone.size(), 1u);
    EXPECT_EQ(goToZone[0], (Json{{ZUNGoToZoneNotiificationGameCodeKey, "p1"}}));
    EXPECT_EQ(zoneTab()->viewControllers().front(), tabs->specialAreaRootViewController());
}

}  // namespace
