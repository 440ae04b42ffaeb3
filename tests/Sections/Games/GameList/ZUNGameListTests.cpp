#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeGameCatalogueRoutes.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Games/GameList/ZUNGameListCell.h"
#include "Sections/Games/GameList/ZUNGameListViewController.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using GameList = ZUNGameListViewController;
using Texts = std::vector<std::string>;

// A screen the registry makes in place of the game page, keeping its arguments.
class GamePageStandIn : public UIViewController {
public:
    explicit GamePageStandIn(Json arguments) : arguments(std::move(arguments)) {}
    Json arguments;
};

Json catalogueGame(const std::string& id, const std::string& category, std::optional<std::string> iTunesId,
                   std::optional<std::string> scheme) {
    auto game = FakeGameCatalogueRoutes::game(id, "游戏" + id, id, category);
    if (iTunesId) game["itunes_id"] = *iTunesId;
    if (scheme) game["scheme"] = *scheme;
    return game;
}

class GameListScreen : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        catalogue.setGames(Json::array({
            catalogueGame("m1", "mobile", "1234567890", "gameone://"),
            catalogueGame("m2", "mobile", std::nullopt, "gametwo://"),
            catalogueGame("p1", "pc", "987", std::nullopt),
        }));
    }
    std::shared_ptr<GameList> open(bool waitForAnswer = true) {
        auto list = std::make_shared<GameList>();
        root = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(list, false);
        runUntilIdle();
        if (waitForAnswer) {
            runUntil([&] { return catalogue.requestCount() > 0 && !list->originalInfo().empty(); });
            runUntilIdle();
        }
        return list;
    }
    static std::shared_ptr<ZUNGameListCell> rowAt(const std::shared_ptr<GameList>& list, NSInteger row) {
        return std::dynamic_pointer_cast<ZUNGameListCell>(
            list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(row, 0)));
    }
    static Texts namesOf(const GameList::Games& games) {
        Texts names;
        for (const auto& game : games) names.push_back(game->identifier.value_or("?"));
        return names;
    }
    static void installGame(const std::string& scheme) {
        UIApplication::sharedApplication()->registerURLHandler(scheme, [](const NSURL&) { return true; });
    }

    FakeGameCatalogueRoutes catalogue{server};
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(GameListScreen, MobileRowsKeepTheButtonsSpaceAndShowItOnlyWithAStoreIdentifier) {
    auto list = open();
    EXPECT_EQ(list->gameType(), GameList::kMobile);
    EXPECT_EQ(list->segmentControl()->selectedSegmentIndex(), 0);
    ASSERT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 2);
    auto first = rowAt(list, 0);
    auto second = rowAt(list, 1);
    EXPECT_EQ(first->nameLabel()->text(), "游戏m1");
    EXPECT_EQ(first->descriptionLabel()->text(), "游戏m1简介");
    EXPECT_FALSE(first->downloadOrOpenButton()->isHidden());
    EXPECT_EQ(first->downloadButtonWidthConstraint()->constant(), 55);
    EXPECT_TRUE(second->downloadOrOpenButton()->isHidden());
    EXPECT_EQ(second->downloadButtonWidthConstraint()->constant(), 55);
    EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0)), 75);

    list->segmentControl()->setSelectedSegmentIndex(1);
    list->segmentControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(list->gameType(), GameList::kPC);
    EXPECT_EQ(zun_jumpBackNavigationNote(*list), GameList::kPCTitle);
    ASSERT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 1);
    auto pc = rowAt(list, 0);
    EXPECT_EQ(pc->nameLabel()->text(), "游戏p1");
    EXPECT_TRUE(pc->downloadOrOpenButton()->isHidden());
    EXPECT_EQ(pc->downloadButtonWidthConstraint()->constant(), 0);

    // hideDownloadButton hides every button.
    list->hideDownloadButton = true;
    list->setGameType(GameList::kMobile);
    EXPECT_TRUE(rowAt(list, 0)->downloadOrOpenButton()->isHidden());
    EXPECT_EQ(rowAt(list, 0)->downloadButtonWidthConstraint()->constant(), 0);
    EXPECT_EQ(catalogue.refused, 0);
}

TEST_F(GameListScreen, TheButtonOpensAnInstalledGameAndOffersTheOthersInTheStore) {
    installGame("gameone");
    std::vector<Json> offered;
    ZUNWebPageServices::shared().showStoreProduct = [&](const std::shared_ptr<UIViewController>&, const Json& id) {
        offered.push_back(id);
    };
    catalogue.setGames(Json::array({catalogueGame("m1", "mobile", "1234567890", "gameone://open"),
                                    catalogueGame("m3", "mobile", "555", "gamethree://")}));
    auto list = open();
    auto installed = rowAt(list, 0);
    auto missing = rowAt(list, 1);
    EXPECT_EQ(installed->downloadOrOpenButton()->titleForState(UIControlStateNormal), ZUNGameListCell::kOpenTitle);
    EXPECT_EQ(missing->downloadOrOpenButton()->titleForState(UIControlStateNormal), ZUNGameListCell::kDownloadTitle);

    installed->downloadOrOpenButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(), Texts{"gameone://open"});
    EXPECT_TRUE(offered.empty());
    missing->downloadOrOpenButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(offered, std::vector<Json>{Json("555")});

    // Installed since the row was drawn: the tap asks again and opens it.
    installGame("gamethree");
    missing->downloadOrOpenButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs(), (Texts{"gameone://open", "gamethree://"}));
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(GameListScreen, OnlyACustomSchemeTheSystemCanOpenIsOpened) {
    installGame("https");
    installGame("gameone");
    const struct {
        const char* scheme;
        bool opens;
    } cases[] = {
        {"gameone://", true},
        {"https://games.lantingmail.com/", false},
        {"", false},
        {"nothere://", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        const auto before = UIApplication::sharedApplication()->openedURLs().size();
        ZUNBaseGameModel game;
        game.scheme = c.scheme;
        GameList::openGame(game);
        EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().size(), before + (c.opens ? 1 : 0));
    }
}

TEST_F(GameListScreen, WithoutTheStoreSheetTheDownloadSaysItIsNotAvailable) {
    catalogue.setGames(Json::array({catalogueGame("m1", "mobile", "1234567890", "gameone://")}));
    auto list = open();
    rowAt(list, 0)->downloadOrOpenButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "not available: App Store product sheet");
    const auto lines = ZUNAppEventLog::shared().linesOfPhase("event");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().step, "games: downloadGame");
}

TEST_F(GameListScreen, ARowOpensTheGamePageByItsIdentifier) {
    ZUNScreenRegistry::registerScreen("ZUNGameViewController", [](const Json& arguments) {
        return std::static_pointer_cast<UIViewController>(std::make_shared<GamePageStandIn>(arguments));
    });
    auto list = open();
    list->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    advance(1);  // the animated push
    runUntilIdle();
    auto page = std::dynamic_pointer_cast<GamePageStandIn>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->arguments, (Json{{"gameId", "m2"}}));

    // Back on the list, the row is no longer selected.
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow());
}

TEST_F(GameListScreen, WithoutTheGamePageARowTapSaysItIsNotAvailable) {
    auto list = open();
    list->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "not available: game page");
}

TEST_F(GameListScreen, EveryAnswerOpensOnTheMobileGames) {
    server.holdRoute("GET", "/games/");  // the answer comes after the switch
    auto list = open(false);
    list->segmentControl()->setSelectedSegmentIndex(1);
    list->segmentControl()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 0);
    server.releaseRoute("GET", "/games/");
    ASSERT_TRUE(runUntil([&] { return !list->originalInfo().empty(); }));
    EXPECT_EQ(list->gameType(), GameList::kMobile);
    EXPECT_EQ(list->segmentControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(namesOf(list->newestInfo()), (Texts{"m1", "m2"}));
}

TEST_F(GameListScreen, SelectingByPlatformKeepsTheCatalogueOrder) {
    auto list = open();
    EXPECT_EQ(namesOf(*list->selectGameWithType("all")), (Texts{"m1", "m2", "p1"}));
    EXPECT_EQ(namesOf(*list->selectGameWithType("mobile")), (Texts{"m1", "m2"}));
    EXPECT_EQ(namesOf(*list->selectGameWithType("pc")), Texts{"p1"});
    EXPECT_FALSE(list->selectGameWithType("PC"));
    list->setGameType("PC");
    EXPECT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 0);
    EXPECT_EQ(list->segmentControl()->selectedSegmentIndex(), 1);
    EXPECT_FALSE(GameList::processGameList(Json{{"games", Json::array({1})}}));
    EXPECT_FALSE(GameList::processGameList(Json{{"status", "ok"}}));
}

TEST_F(GameListScreen, AFailedLoadShowsTheFailureAndNoRows) {
    catalogue.fail(true);
    auto list = open(false);
    ASSERT_TRUE(runUntil([&] { return list->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_EQ(list->numberOfRowsInSection(*list->tableView(), 0), 0);
    // A tap on the placeholder does not load again.
    list->loadingView()->delegate()->loadingViewDidTap(*list->loadingView());
    runUntilIdle();
    EXPECT_EQ(catalogue.requestCount(), 1u);
}

TEST_F(GameListScreen, APreviewDropsTheBarsInsetAndCommittingKeepsTheSameRowsInView) {
    auto list = open();
    auto& table = *list->tableView();
    const CGFloat bar = ZUNStyleSheet::defaultStyleSheet()->lengthOfNavigationBarHeight();
    EXPECT_EQ(table.contentInset().top, bar);
    const CGFloat offset = table.contentOffset().y;
    list->setPreviewing(true);
    EXPECT_EQ(table.contentInset().top, 0);
    EXPECT_EQ(table.scrollIndicatorInsets().top, 0);
    EXPECT_EQ(table.contentOffset().y, offset + bar);
    list->setPreviewing(false);
    EXPECT_EQ(table.contentInset().top, bar);
    EXPECT_EQ(table.contentOffset().y, offset);
}

}  // namespace
