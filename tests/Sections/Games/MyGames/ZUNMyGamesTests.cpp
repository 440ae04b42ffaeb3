#include <gtest/gtest.h>

#include <mutex>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Application/ZUNShellServices.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Games/GameList/ZUNGameListCell.h"
#include "Sections/Games/MyGames/ZUNMyGamesViewController.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using MyGames = ZUNMyGamesViewController;
using Texts = std::vector<std::string>;

Json zone(const std::string& code) {
    return Json{{"_id", "id-" + code},    {"code", code},         {"name", "游戏" + code},
                {"brief", code + "简介"}, {"category", "mobile"}, {"status", "zone"}};
}

// A stand-in for the empty-games page, which takes itself out when told.
class EmptyPageStandIn : public UIViewController {
public:
    void leave() {
        willMoveToParentViewController(nullptr);
        view()->removeFromSuperview();
        removeFromParentViewController();
    }
};

class MyGamesScreen : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNShellServices::shared().installedAppsGameCode = [] { return std::vector<std::string>{}; };
        server.answer("GET", "/zones/", [this](const FakeApplicationRequest&) {
            std::lock_guard lock(mutex);
            return Json{{"status", "ok"}, {"zones", zones}};
        });
        ZUNScreenRegistry::registerScreen("ZUNMyGameEmptyViewController", [this](const Json&) {
            auto page = std::make_shared<EmptyPageStandIn>();
            emptyPages.push_back(page);
            return std::static_pointer_cast<UIViewController>(page);
        });
    }
    void setZones(Json list) {
        std::lock_guard lock(mutex);
        zones = std::move(list);
    }
    // The manager's zones as the server has them now.
    void refreshZones() {
        bool done = false;
        ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess([&](const auto&) { done = true; },
                                                                    [&](const auto&) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        runUntilIdle();
    }
    std::shared_ptr<MyGames> open() {
        auto screen = std::make_shared<MyGames>();
        root = std::make_shared<UIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
        runUntilIdle();
        return screen;
    }
    static Texts codesOf(const MyGames& screen) {
        Texts codes;
        for (const auto& game : screen.dataSource()) codes.push_back(game->code.value_or("?"));
        return codes;
    }
    static Texts rowNames(const std::shared_ptr<MyGames>& screen) {
        Texts names;
        auto table = screen->tableView();
        for (NSInteger row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<ZUNGameListCell>(
                screen->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(row, 0)));
            names.push_back(cell->nameLabel()->text().value_or(""));
        }
        return names;
    }
    void answerDelete(const std::string& code, Json envelope) {
        server.answer("DELETE", "/zones/" + code, [this, envelope](const FakeApplicationRequest& request) {
            deletes.push_back(request.path + (request.query ? "?" + *request.query : ""));
            return envelope;
        });
    }

    std::mutex mutex;
    Json zones = Json::array();
    std::vector<std::shared_ptr<EmptyPageStandIn>> emptyPages;
    std::vector<std::string> deletes;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
};

TEST_F(MyGamesScreen, RowsAreTheManagersZonesWithoutButtonsAndFollowEveryRefresh) {
    setZones(Json::array({zone("g1"), zone("g2")}));
    refreshZones();
    auto screen = open();
    EXPECT_EQ(codesOf(*screen), (Texts{"g1", "g2"}));
    EXPECT_EQ(rowNames(screen), (Texts{"游戏g1", "游戏g2"}));
    auto cell = std::dynamic_pointer_cast<ZUNGameListCell>(
        screen->cellForRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_TRUE(cell->downloadOrOpenButton()->isHidden());
    EXPECT_EQ(cell->downloadButtonWidthConstraint()->constant(), 0);
    EXPECT_TRUE(emptyPages.empty());
    EXPECT_EQ(screen->titleForDeleteConfirmationButtonForRowAtIndexPath(*screen->tableView(),
                                                                        NSIndexPath::indexPathForRow(0, 0)),
              "删除");

    // A refresh started elsewhere redraws the rows.
    setZones(Json::array({zone("g3"), zone("g1")}));
    refreshZones();
    EXPECT_EQ(codesOf(*screen), (Texts{"g3", "g1"}));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowNames(screen), (Texts{"游戏g3", "游戏g1"}));
}

TEST_F(MyGamesScreen, DeletingTheOnlyGameRemovesItsRowAfterTheRefreshAndShowsTheEmptyPage) {
    setZones(Json::array({zone("g1")}));
    refreshZones();
    auto screen = open();
    answerDelete("g1", Json{{"status", "ok"}});
    ASSERT_TRUE(screen->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(0, 0)));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "删除中");
    // The row stays until the refreshed zones arrive.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    setZones(Json::array());
    ASSERT_TRUE(runUntil([&] { return screen->dataSource().empty(); }));
    runUntilIdle();
    EXPECT_EQ(deletes, Texts{"/zones/g1"});
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    ASSERT_EQ(emptyPages.size(), 1u);
    EXPECT_EQ(screen->emptyViewController(), emptyPages[0]);
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());
}

TEST_F(MyGamesScreen, ARefusedDeleteSaysSoAndKeepsTheRow) {
    setZones(Json::array({zone("g1"), zone("g2")}));
    refreshZones();
    auto screen = open();
    answerDelete("g2", Json{{"status", "zone not found"}, {"message", "no such zone"}});
    screen->tableView()->setEditing(true, false);
    ASSERT_TRUE(screen->tableView()->platformCommitEditingOfRow(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(runUntil([&] { return ZUNProgressHUD::currentStatus() == std::optional<std::string>("删除失败"); }));
    EXPECT_FALSE(screen->tableView()->isEditing());
    EXPECT_EQ(codesOf(*screen), (Texts{"g1", "g2"}));
    EXPECT_EQ(deletes, Texts{"/zones/g2"});
}

TEST_F(MyGamesScreen, TheEmptyPageCoversTheScreenUntilItLeaves) {
    auto screen = open();
    ASSERT_EQ(emptyPages.size(), 1u);
    auto page = emptyPages[0];
    EXPECT_EQ(page->parentViewController(), screen);
    EXPECT_EQ(page->view()->superview(), screen->view());
    EXPECT_FALSE(screen->tableView()->isScrollEnabled());

    setZones(Json::array({zone("g1")}));
    refreshZones();
    page->leave();
    screen->view()->setNeedsLayout();
    screen->view()->layoutIfNeeded();
    EXPECT_TRUE(screen->tableView()->isScrollEnabled());
    EXPECT_FALSE(screen->emptyViewController());
    EXPECT_EQ(codesOf(*screen), Texts{"g1"});
}

TEST_F(MyGamesScreen, LeavingTheScreenEndsEditing) {
    setZones(Json::array({zone("g1")}));
    refreshZones();
    auto screen = open();
    screen->tableView()->setEditing(true, false);
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_FALSE(screen->tableView()->isEditing());
}

}  // namespace
