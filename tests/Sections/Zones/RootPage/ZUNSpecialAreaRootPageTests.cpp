#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeArticleListRoutes.h"
#include "FakeZoneRootRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "PictureInk.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailViewControllerRouter.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleViewController.h"
#include "Sections/Shared/Discovery/ViewController/ZUNColligateListTableViewController.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewController.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceItemView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRoleView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootHeaderView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootModel.h"
#include "Sections/Zones/Root/ZUNSpecialEntranceView.h"
#include "Sections/Zones/RootPage/ZUNSpecialAreaRootViewController.h"

namespace {

using RootPage = ZUNSpecialAreaRootViewController;
using Tabs = std::vector<std::pair<std::string, std::string>>;

CGFloat pageDesign(CGFloat n) {
    return ZUNStyleSheet::scaledLength(n);
}

class ZoneRootPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        RootPage::registerScreen();
        ZUNRoleListTableViewController::registerScreen();
        ZUNArticleViewController::registerScreen();
    }
    void TearDown() override {
        if (observer) NSNotificationCenter::defaultCenter()->removeObserver(observer.get());
        ApplicationServerTest::TearDown();
    }

    // Serves a zone with its tabs' article lists (two articles each).
    void serve(const std::string& code, std::vector<Json> answers, const Tabs& tabs) {
        zones.serveZone(code, std::move(answers));
        for (const auto& [name, key] : tabs) {
            articles.serveZoneTab(code, key,
                                  {FakeArticleListRoutes::textArticle(code + key + "1", name + "一"),
                                   FakeArticleListRoutes::textArticle(code + key + "2", name + "二")});
            expected.push_back(FakeArticleListRoutes::zoneTabPath(code, key));
        }
        expected.push_back(FakeZoneRootRoutes::zonePath(code));
    }
    std::shared_ptr<RootPage> open() {
        page =
            std::dynamic_pointer_cast<RootPage>(ZUNScreenRegistry::make("ZUNSpecialAreaRootViewController", nullptr));
        navigation = UINavigationController::initWithRootViewController(page);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        (void)page->view();
        return page;
    }
    bool loaded(const std::string& name) {
        return runUntil(
            [&] { return page->model() && page->model()->gameName == name && page->loadingView()->isHidden(); }, 10);
    }
    // Go-to-zone requests the page posted itself.
    std::vector<Json> resets() {
        if (!observer) return {};
        return posted;
    }
    void listenForGoToZone() {
        observer = std::make_shared<NSObject>();
        NSNotificationCenter::defaultCenter()->addObserver(
            observer, [this](const NSNotification& n) { posted.push_back(n.userInfo()); }, ZUNGoToZoneNotification);
    }
    void expectStrict() {
        EXPECT_EQ(zones.unexpected(expected), std::vector<std::string>());
        EXPECT_EQ(zones.refused, 0);
        EXPECT_EQ(articles.refused, 0);
    }

    FakeZoneRootRoutes zones{server};
    FakeArticleListRoutes articles{server};
    std::vector<std::string> expected;
    std::shared_ptr<RootPage> page;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIWindow> loginWindow;
    std::shared_ptr<NSObject> observer;
    std::vector<Json> posted;
};

TEST_F(ZoneRootPage, ShowsTheLastShownZoneWithHeaderRoleEntrancesAndOneListPerTab) {
    const Tabs tabs = {{"推荐", "rec"}, {"攻略", "guide"}};
    serve("g3", {FakeZoneRootRoutes::zone("g3", "has_role", 4, tabs)}, tabs);
    ZUNSpecialAreaShowLogic::setLastSpecialArea(std::string("g3"));
    open();
    ASSERT_TRUE(loaded("游戏g3"));

    const auto& header = page->headerView();
    EXPECT_EQ(header->gameNameLabel()->text(), "游戏g3");
    EXPECT_EQ(header->roleView()->type(), ZUNSpecialAreaRoleView::HasRole);
    EXPECT_FALSE(header->roleView()->roleImageView()->isHidden());
    EXPECT_EQ(header->entranceView()->itemViews().size(), 4u);
    EXPECT_EQ(page->yContentInset(), pageDesign(540));
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, pageDesign(540)));
    EXPECT_EQ(page->menuBar()->frame().origin.y, pageDesign(540));
    EXPECT_EQ(page->menuBar()->frame().size.height,
              ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfSpecialAreaNavigation());

    EXPECT_EQ(page->menuList(), (std::vector<std::string>{"推荐", "攻略"}));
    ASSERT_EQ(page->subVCs().size(), 2u);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(page->subVCs()[i]->gameCode(), "g3");
        EXPECT_EQ(page->subVCs()[i]->tab(), tabs[i].second);
        EXPECT_EQ(page->subVCs()[i]->yContentInset(), pageDesign(540));
        EXPECT_EQ(page->subVCs()[i]->parentViewController(), page);
    }
    EXPECT_EQ(page->currentPage(), 0u);
    EXPECT_EQ(page->currentSubVC(), page->subVCs()[0]);
    ASSERT_EQ(page->menuItems().size(), 2u);
    EXPECT_TRUE(page->menuItems()[0]->isSelected());
    EXPECT_EQ(ZUNSpecialAreaShowLogic::recentReviewGames(), (std::vector<std::string>{"g3"}));
    EXPECT_EQ(page->preferredNavigationBarStyle(), ZUNNavigationBarStyleNone);
    EXPECT_FALSE(page->shouldAutomaticallyForwardAppearanceMethods());
    runUntilIdle();
    expectStrict();
}

// Each entrance tile shows its "background_color" on screen, above the
// header's own picture and gradient.
TEST_F(ZoneRootPage, EntranceTilesPaintTheirBackgroundColour) {
    const Tabs tabs = {{"推荐", "rec"}};
    serve("g3", {FakeZoneRootRoutes::zone("g3", "has_role", 4, tabs)}, tabs);
    ZUNSpecialAreaShowLogic::setLastSpecialArea(std::string("g3"));
    open();
    ASSERT_TRUE(loaded("游戏g3"));
    runUntilIdle();
    window->layoutIfNeeded();
    const auto& tiles = page->headerView()->entranceView()->itemViews();
    ASSERT_EQ(tiles.size(), 4u);
    const auto picture = PictureInk::ofWindow(window);
    ASSERT_TRUE(picture.valid());
    const auto tileColour = UIColor::colorWithRed(0x7B / 255.0, 0xC9 / 255.0, 0xC3 / 255.0, 1);
    const CGFloat iconWidth = ZUNSpecialAreaStyleSheet::currentStyleSheet()->specialAreaEntranceItemIconSize().width;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        const CGRect tile = tiles[i]->convertRect(tiles[i]->bounds(), nullptr);
        ASSERT_GT(tile.size.width, iconWidth + 20);
        // A strip along the top, clear of the round corners, the title and the picture.
        const CGRect strip = CGRectMake(tile.origin.x + 8, tile.origin.y + 1, tile.size.width - iconWidth - 16, 3);
        EXPECT_EQ(picture.countIn(strip, PictureInk::near(*tileColour)), picture.pixelsIn(strip));
    }
    runUntilIdle();
    expectStrict();
}

TEST_F(ZoneRootPage, WithoutALastShownZoneNothingLoadsAndTheHeaderKeepsItsSample) {
    open();
    runUntilIdle();
    EXPECT_FALSE(page->model());
    EXPECT_EQ(page->headerView()->gameNameLabel()->text(), ZUNSpecialAreaRootHeaderView::kSampleGameName);
    EXPECT_EQ(page->yContentInset(), pageDesign(344));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ZoneRootPage, FailedLoadsEndOnceEachInTheirOwnWay) {
    const Json notLogin = {{"status", "not login"}, {"message", "请先登录"}};
    const Json textSays404 = {{"status", "error"}, {"message", "not found (404)"}};
    const Json other = {{"status", "error"}, {"message", "出错了"}};
    const Tabs tabs = {{"推荐", "rec"}};
    const Json ok = FakeZoneRootRoutes::zone("z", "no_role", 0, tabs);
    struct Case {
        const char* name;
        bool served;  // false: the server answers HTTP 404 for the zone
        std::vector<Json> answers;
        bool loggedIn;
        bool inLoginView;
        std::size_t asked;  // zone requests in all
        bool toZoneList;    // a go-to-zone request with only the set-first key
        bool failedLook;    // the placeholder's failure state
        bool shown;         // the zone is shown in the end
        bool loggedInAtEnd;
    };
    const Case cases[] = {
        {"HTTP 404: back to the zone list", false, {}, false, false, 1, true, false, false, false},
        {"a 404 only in the message text is an ordinary failure",
         true,
         {textSays404},
         false,
         false,
         1,
         false,
         true,
         false,
         false},
        {"not login, nobody logged in: one more round, then the failure",
         true,
         {notLogin},
         false,
         false,
         2,
         false,
         true,
         false,
         false},
        // The logout is a login change (one load) and the page loads again itself (another).
        {"not login, logged in: logged out and shown to the anonymous player",
         true,
         {notLogin, ok},
         true,
         false,
         3,
         false,
         false,
         true,
         false},
        {"any other failure: the failure", true, {other}, false, false, 1, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = std::string("z") + std::to_string(&c - cases);
        Json answer = ok;
        answer["game_desc"]["name"] = "游戏" + code;
        std::vector<Json> answers = c.answers;
        for (auto& a : answers) {
            if (a == ok) a = answer;
        }
        if (c.served) {
            serve(code, answers, tabs);
        } else {
            expected.push_back(FakeZoneRootRoutes::zonePath(code));
        }
        auto login = ZUNLoginManager::manager();
        login->setCurrentUser(c.loggedIn ? std::make_shared<ZUNLoginUser>("u1", "d1", "t1") : nullptr);
        if (c.inLoginView) {
            CorvaneCoinrailScreenRegistry::registerScreen(
                "CorvaneCoinrailEmailLoginViewController",
                [](const std::string&, const Json&, long) { return std::make_shared<UIViewController>(); });
            auto host = std::make_shared<UIViewController>();
            loginWindow = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
            loginWindow->setRootViewController(host);
            loginWindow->makeKeyAndVisible();
            login->presentLoginPopUpViewControllerFromViewController(host, nullptr, nullptr);
            runUntilIdle();
            ASSERT_TRUE(login->isInLoginView());
        }
        posted.clear();
        listenForGoToZone();
        ZUNSpecialAreaShowLogic::setLastSpecialArea(code);
        open();
        ASSERT_TRUE(runUntil(
            [&] {
                return zones.asked(FakeZoneRootRoutes::zonePath(code)) >= c.asked &&
                       (c.toZoneList ? !posted.empty()
                        : c.shown    ? page->model() != nullptr && page->loadingView()->isHidden()
                                     : page->loadingView()->status() == ZUNLoadingView::Failed);
            },
            10));
        runUntilIdle();
        EXPECT_EQ(zones.asked(FakeZoneRootRoutes::zonePath(code)), c.asked);
        EXPECT_EQ(!posted.empty(), c.toZoneList);
        if (c.toZoneList) {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0], (Json{{ZUNGoToZoneNotiificationSetFirstKey, true}}));
        }
        EXPECT_EQ(!page->loadingView()->isHidden() && page->loadingView()->status() == ZUNLoadingView::Failed,
                  c.failedLook);
        EXPECT_EQ(page->model() != nullptr, c.shown);
        EXPECT_EQ(login->hasLogin(), c.loggedInAtEnd);
        NSNotificationCenter::defaultCenter()->removeObserver(observer.get());
        observer.reset();
        login->setCurrentUser(nullptr);
        page.reset();
        window.reset();
        navigation.reset();
        runUntilIdle();
    }
    expectStrict();
}

TEST_F(ZoneRootPage, ARetryTapAfterAFailureLoadsTheZoneAgain) {
    const Tabs tabs = {{"推荐", "rec"}};
    serve("r1", {Json{{"status", "error"}, {"message", "出错了"}}, FakeZoneRootRoutes::zone("r1", "no_role", 1, tabs)},
          tabs);
    ZUNSpecialAreaShowLogic::setLastSpecialArea(std::string("r1"));
    open();
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }, 10));
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(loaded("游戏r1"));
    EXPECT_EQ(zones.asked(FakeZoneRootRoutes::zonePath("r1")), 2u);
    EXPECT_EQ(page->yContentInset(), pageDesign(428));
    runUntilIdle();
    expectStrict();
}

TEST_F(ZoneRootPage, GoToZoneRequestsReloadTheRootPageAndASetFirstOneLeavesItToTheTabBar) {
    auto& services = ZUNRootTabBarServices::shared();
    services.zoneIsFirstTime = [] { return ZUNSpecialAreaShowLogic::isFirstTime(); };
    services.zoneSetFirstTime = [](bool first) { ZUNSpecialAreaShowLogic::setFirstTime(first); };
    services.zoneSetLastSpecialArea = [](const std::optional<std::string>& code) {
        ZUNSpecialAreaShowLogic::setLastSpecialArea(code);
    };
    const Tabs tabs = {{"推荐", "rec"}};
    serve("a1", {FakeZoneRootRoutes::zone("a1", "no_role", 0, tabs)}, tabs);
    serve("b2", {FakeZoneRootRoutes::zone("b2", "has_role", 2, tabs)}, tabs);
    ZUNSpecialAreaShowLogic::setFirstTime(false);
    ZUNSpecialAreaShowLogic::setLastSpecialArea(std::string("a1"));

    auto tabBar = std::make_shared<ZUNUITabbarController>();
    window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(tabBar);
    window->makeKeyAndVisible();
    auto zoneTab = [&] {
        auto nav = std::dynamic_pointer_cast<UINavigationController>(tabBar->viewControllers().at(0));
        return nav->viewControllers().at(0);
    };
    page = std::dynamic_pointer_cast<RootPage>(zoneTab());
    ASSERT_TRUE(page);
    (void)page->view();
    ASSERT_TRUE(loaded("游戏a1"));

    // A code: the page shows that zone; the tab keeps the page.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr,
                                                                Json{{ZUNGoToZoneNotiificationGameCodeKey, "b2"}});
    ASSERT_TRUE(loaded("游戏b2"));
    EXPECT_EQ(ZUNSpecialAreaShowLogic::lastSpecialAreaId(), "b2");
    EXPECT_FALSE(ZUNSpecialAreaShowLogic::isFirstTime());
    EXPECT_EQ(zoneTab(), page);
    EXPECT_EQ(page->subVCs().size(), 1u);
    EXPECT_EQ(page->subVCs()[0]->gameCode(), "b2");

    // Only the set-first key: the page asks nothing and keeps its zone; the tab becomes the zone list.
    const auto before = server.requestCount();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr,
                                                                Json{{ZUNGoToZoneNotiificationSetFirstKey, true}});
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), before);
    EXPECT_EQ(page->model()->gameName, "游戏b2");
    EXPECT_TRUE(ZUNSpecialAreaShowLogic::isFirstTime());
    EXPECT_EQ(ZUNSpecialAreaShowLogic::lastSpecialAreaId(), "b2");
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(zoneTab()), "ZUNSpecialAreaListViewController");
    expectStrict();
}

TEST_F(ZoneRootPage, RoleButtonAndEntrancesActByTheirState) {
    const Tabs tabs = {{"推荐", "rec"}};
    serve("h1", {FakeZoneRootRoutes::zone("h1", "has_role", 3, tabs)}, tabs);
    zones.serveRoles("h1", Json{{"status", "ok"}, {"roles", Json::array()}});
    expected.push_back(FakeZoneRootRoutes::rolesPath("h1"));
    ZUNSpecialAreaShowLogic::setLastSpecialArea(std::string("h1"));
    open();
    ASSERT_TRUE(loaded("游戏h1"));
    const auto& role = page->headerView()->roleView();
    // Has role: the role list of the shown game.
    ASSERT_TRUE(role->touchRoleButtonAction);
    role->touchRoleButtonAction(role->type());
    runUntilIdle();
    auto list = std::dynamic_pointer_cast<ZUNRoleListTableViewController>(navigation->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->gameCode(), "h1");
    const auto top = navigation->topViewController();

    // No game data and no role: the role view shakes and nothing opens.
    for (long type : {ZUNSpecialAreaRoleView::NoGameData, ZUNSpecialAreaRoleView::NoRole}) {
        role->layer()->removeAllAnimations();
        role->setType(type);
        page->handleRoleButtonWithType(type);
        EXPECT_FALSE(role->layer()->animationKeys().empty()) << type;
        EXPECT_EQ(role->type(), type);
        EXPECT_EQ(navigation->topViewController(), top);
    }

    runUntilIdle();
    expectStrict();
}

TEST_F(ZoneRootPage, TheHeaderFollowsTheListUpAndStretchesWhenPulledAndTabsShareTheOffset) {
    const Tabs tabs = {{"推荐", "rec"}, {"攻略", "guide"}};
    serve("s1", {FakeZoneRootRoutes::zone("s1", "no_role", 4, tabs)}, tabs);
    ZUNSpecialAreaShowLogic::setLastSpecialArea(std::string("s1"));
    open();
    ASSERT_TRUE(loaded("游戏s1"));
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat h = page->yContentInset();
    auto table = page->currentTableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->contentOffset().y, -h);
    EXPECT_EQ(page->headerView()->frame(), CGRectMake(0, 0, W, h));

    struct Case {
        CGFloat offset;
        CGRect header;
        bool light;
    };
    const Case cases[] = {
        {-h + 50, CGRectMake(0, -50, W, h), true},
        {h * 3, CGRectMake(0, -h, W, h), false},        // gone above the screen
        {-h - 60, CGRectMake(0, 0, W, h + 60), false},  // pulled down: stretched, status bar unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        table->setContentOffset(CGPointMake(0, c.offset));
        page->layout();
        EXPECT_EQ(page->headerView()->frame(), c.header);
        EXPECT_EQ(page->isShowLightStatusBar(), c.light);
        EXPECT_EQ(page->menuBar()->frame().origin.y, CGRectGetMaxY(c.header));
    }

    table->setContentOffset(CGPointMake(0, -h + 30));
    page->layout();
    page->switchToPage(1, false);
    ASSERT_EQ(page->currentSubVC(), page->subVCs()[1]);
    EXPECT_EQ(page->currentTableView()->contentOffset().y, -h + 30);
    EXPECT_EQ(page->headerView()->frame().origin.y, -30);
    runUntilIdle();
    expectStrict();
}

}  // namespace
