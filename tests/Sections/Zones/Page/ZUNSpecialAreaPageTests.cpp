#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeArticleListRoutes.h"
#include "FakeZoneRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Controls/ZUNIconImageView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPageControl.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Sections/Zones/AddZones/ZUNSAEmptyGameViewController.h"
#include "Sections/Zones/Page/ZUNSAHeaderGameCollectionViewCellController.h"
#include "Sections/Zones/Page/ZUNSAHeaderViewController.h"
#include "Sections/Zones/Page/ZUNSAPageNotifications.h"
#include "Sections/Zones/Page/ZUNSpecialAreaViewController.h"
#include "Sections/Zones/SingleGame/ZUNSANewsGroupModel.h"
#include "Sections/Zones/SingleGame/ZUNSpecialAreaCellInfo.h"

namespace {

using Manager = ZUNCurrentPlayerManager;
using Header = ZUNSAHeaderViewController;
using Panel = ZUNSAHeaderGameCollectionViewCellController;
using AreaPage = ZUNSpecialAreaViewController;

std::string articlesPath(const std::string& code) {
    return "/zones/" + code + "/articles/";
}

Json articlesOf(const std::string& code) {
    return Json{{"status", "ok"},
                {"articles", Json::array({FakeArticleListRoutes::textArticle(code + "-a1", code + " 攻略")})}};
}

class ZoneSingleGame : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        server.answer("GET", "/games/", Json{{"status", "ok"}, {"games", Json::array()}});
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNSAShouldReloadArticleNotification, nullptr, nullptr, [this](const NSNotification&) { ++reloads; });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        ApplicationServerTest::TearDown();
    }

    // Serves the zones with these codes (no roles) and loads them.
    void serveZones(const std::vector<std::string>& codes) {
        Json list = Json::array();
        for (const auto& code : codes) list.push_back(FakeZoneRoutes::game(code));
        zones.serveZones("", list);
    }
    bool refresh() {
        std::optional<bool> outcome;
        Manager::manager()->refreshZonesWithSuccess([&](const auto&) { outcome = true; },
                                                    [&](const auto&) { outcome = false; });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }, 30));
        return outcome.value_or(false);
    }
    std::shared_ptr<Header> showHeader() {
        header = Header::init();
        window->setRootViewController(header);
        window->makeKeyAndVisible();
        header->view()->setFrame(UIScreen::mainScreen()->bounds());
        header->view()->layoutIfNeeded();
        return header;
    }
    std::shared_ptr<AreaPage> showPage() {
        page = AreaPage::init();
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(page, false);
        runUntilIdle();
        return page;
    }
    std::vector<std::string> panelCodes() const {
        std::vector<std::string> codes;
        for (const auto& panel : header->headerGameCollectionViewCellControllers())
            codes.push_back(panel->game() ? panel->game()->code.value_or("") : "");
        return codes;
    }
    // The article titles the page's sections show.
    std::vector<std::string> shownArticles() const {
        std::vector<std::string> titles;
        for (const auto& section : page->cellInfo()->info()) {
            if (auto group = std::dynamic_pointer_cast<ZUNSANewsGroupModel>(section)) {
                for (const auto& news : group->newsItems) titles.push_back(news->title.value_or(""));
            }
        }
        return titles;
    }
    // The player's one zone "g1" with roles r0, r1, … (r0 chosen), loaded
    // for the logged-in user or the anonymous player.
    std::shared_ptr<ZUNSAGameModel> zoneWithRoles(int count, bool loggedIn) {
        const std::string user = loggedIn ? "u1" : "";
        std::vector<Json> roles;
        for (int i = 0; i < count; ++i)
            roles.push_back(FakeZoneRoutes::role("r" + std::to_string(i), "角色" + std::to_string(i)));
        zones.serveZones(user, Json::array({FakeZoneRoutes::game("g1", roles)}));
        ZUNLoginManager::manager()->loginDidFinishWithUser(loggedIn ? std::make_shared<ZUNLoginUser>("u1", "d1", "t1")
                                                                    : nullptr);
        EXPECT_TRUE(refresh());
        EXPECT_EQ(Manager::manager()->zones().size(), 1u);
        return Manager::manager()->zones().empty() ? std::make_shared<ZUNSAGameModel>()
                                                   : Manager::manager()->zones().front();
    }
    void goToZone(const std::string& code, std::optional<bool> animated = std::nullopt) {
        Json info{{ZUNGoToZoneNotiificationGameCodeKey, code}};
        if (animated) info[ZUNGoToZoneNotiificationAnimatedKey] = *animated;
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr, info);
    }

    FakeZoneRoutes zones{server};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<Header> header;
    std::shared_ptr<AreaPage> page;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<NSObject> observer;
    int reloads = 0;
};

// The carousel rotates its order past either end so that the game under the
// finger stays put and another lies beyond it.
TEST_F(ZoneSingleGame, ShiftingTheCarouselRotatesItsOrderAroundTheCurrentGame) {
    struct Case {
        std::vector<std::string> codes;
        NSInteger shift;
        std::vector<NSInteger> order;
        NSInteger currentIndex;
    };
    const std::vector<Case> cases = {
        {{"g1", "g2", "g3"}, 1, {2, 0, 1}, 1}, {{"g1", "g2", "g3"}, -1, {1, 2, 0}, 2},
        {{"g1", "g2"}, -1, {1, 0}, 1},         {{"g1"}, 1, {0}, 0},
        {{"g1", "g2", "g3"}, 0, {0, 1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.codes.size()) + " zones, shift " + std::to_string(c.shift));
        serveZones(c.codes);
        ASSERT_TRUE(refresh());
        showHeader();
        ASSERT_EQ(panelCodes(), c.codes);
        const CGFloat before = header->gameCollectionView()->contentOffset().x;
        header->shiftZones(c.shift);
        EXPECT_EQ(header->currentOrderedIndexesInGameZones(), c.order);
        EXPECT_EQ(header->currentIndex(), c.currentIndex);
        // The current game's cell keeps its place on screen.
        EXPECT_DOUBLE_EQ(header->gameCollectionView()->contentOffset().x - before,
                         header->xContentOffsetOfItemAtIndex(c.currentIndex));
    }
}

TEST_F(ZoneSingleGame, GoToZoneSwitchesAtOnceOrAfterTheScrollAndIgnoresUnknownGames) {
    serveZones({"g1", "g2", "g3"});
    ASSERT_TRUE(refresh());
    showHeader();
    reloads = 0;

    goToZone("nope");  // not among the zones: nothing to scroll to
    goToZone("g1");    // already current
    EXPECT_EQ(header->currentIndex(), 0);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(Manager::manager()->currentGameCode(), "g1");

    goToZone("g3");
    EXPECT_EQ(header->currentIndex(), 2);
    EXPECT_EQ(Manager::manager()->currentGameCode(), "g3");
    EXPECT_EQ(header->gameCollectionView()->contentOffset().x, header->xContentOffsetOfItemAtIndex(2));
    EXPECT_EQ(reloads, 1);

    goToZone("g2", true);
    runUntilIdle();
    EXPECT_EQ(Manager::manager()->currentGameCode(), "g3");  // not before the scroll ends
    advance(Header::kGoToZoneAnimationDuration);
    runUntilIdle();
    EXPECT_EQ(Manager::manager()->currentGameCode(), "g2");
    EXPECT_EQ(header->currentIndex(), 1);
    EXPECT_EQ(reloads, 2);
}

TEST_F(ZoneSingleGame, ASuccessfulRefreshRebuildsThePanelsInZoneOrderAndReloadsOnce) {
    serveZones({"g1", "g2"});
    ASSERT_TRUE(refresh());
    showHeader();
    header->shiftZones(1);
    const auto reused = header->headerGameCollectionViewCellControllers().front();
    serveZones({"g3", "g2", "g1"});
    Manager::manager()->setCurrentGameCode(std::string("g2"));
    reloads = 0;
    ASSERT_TRUE(refresh());
    EXPECT_EQ(panelCodes(), (std::vector<std::string>{"g3", "g2", "g1"}));
    EXPECT_EQ(header->currentOrderedIndexesInGameZones(), (std::vector<NSInteger>{0, 1, 2}));
    EXPECT_EQ(header->currentIndex(), 1);
    EXPECT_EQ(reloads, 1);
    // Panels are reused from the end of the old list; one new one is made.
    const auto& panels = header->headerGameCollectionViewCellControllers();
    EXPECT_TRUE(std::find(panels.begin(), panels.end(), reused) != panels.end());

    // A failed refresh changes nothing.
    zones.failZones("", "error", "down");
    reloads = 0;
    EXPECT_FALSE(refresh());
    EXPECT_EQ(panelCodes(), (std::vector<std::string>{"g3", "g2", "g1"}));
    EXPECT_EQ(reloads, 0);
}

TEST_F(ZoneSingleGame, RoleListOpeningResizesTheHeaderAndStopsSwiping) {
    Json game = FakeZoneRoutes::game("g1", {FakeZoneRoutes::role("r1"), FakeZoneRoutes::role("r2")});
    zones.serveZones("u1", Json::array({game}));
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    ASSERT_TRUE(refresh());
    showHeader();
    std::vector<double> heights;
    auto listener = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNSAShouldChangeHeaderHeightNotification, nullptr, nullptr,
        [&](const NSNotification& note) { heights.push_back(note.userInfo()["height"].get<double>()); });
    auto panel = header->headerGameCollectionViewCellControllers().at(0);
    panel->switchShowRoles();
    EXPECT_FALSE(header->gameCollectionView()->isScrollEnabled());
    panel->switchShowRoles();
    EXPECT_TRUE(header->gameCollectionView()->isScrollEnabled());
    NSNotificationCenter::defaultCenter()->removeObserver(listener);
    const double width = UIScreen::mainScreen()->bounds().size.width;
    EXPECT_EQ(heights, (std::vector<double>{974 * width / 720, 768 * width / 720}));
}

// The panel's tip, login button and role line follow the login and the
// game's roles.
TEST_F(ZoneSingleGame, PanelStatesFollowTheLoginAndTheRoles) {
    struct Case {
        const char* name;
        bool loggedIn;
        int roles;
        bool supportRole;
        std::optional<std::string> tip;  // none: hidden
        bool loginButton, roleLine, changeButton;
    };
    const std::vector<Case> cases = {
        {"nobody logged in", false, 2, true, Panel::kLoginTip, true, false, false},
        {"no roles, supported", true, 0, true, Panel::kGoPlayTip, false, false, false},
        {"no roles, unsupported", true, 0, false, Panel::kNoDataTip, false, false, false},
        {"one role", true, 1, true, std::nullopt, false, true, false},
        {"two roles", true, 2, true, std::nullopt, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = zoneWithRoles(c.roles, c.loggedIn);
        game->supportRole = c.supportRole;
        auto panel = Panel::init();
        panel->setGame(game);
        EXPECT_EQ(panel->tipLabel()->isHidden(), !c.tip.has_value());
        if (c.tip) {
            EXPECT_EQ(panel->tipLabel()->text(), c.tip);
        }
        EXPECT_EQ(!panel->loginButton()->isHidden(), c.loginButton);
        EXPECT_EQ(!panel->roleNameLabel()->isHidden(), c.roleLine);
        EXPECT_EQ(!panel->changeRoleButton()->isHidden(), c.changeButton);
        if (c.roleLine) {
            EXPECT_EQ(panel->roleNameLabel()->text(), "角色0");
            EXPECT_EQ(panel->levelLabel()->text(), "Lv.10");
        }
        // A role list needs two roles or more.
        panel->switchShowRoles();
        EXPECT_EQ(panel->showRoles(), c.roles >= 2);
    }
}

// The role list holds every role but the chosen one, three to a page, the
// last page sharing the width among what is left.
TEST_F(ZoneSingleGame, RoleListPagesShareTheWidthOfTheirLastPage) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    struct Case {
        int roles;
        std::vector<double> widths;
        long pages;
    };
    const std::vector<Case> cases = {
        {2, {width}, 1},
        {5, {width / 3, width / 3, width / 3, width}, 2},
        {4, {width / 3, width / 3, width / 3}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.roles) + " roles");
        auto panel = Panel::init();
        panel->setGame(zoneWithRoles(c.roles, true));
        ASSERT_EQ(panel->filterRoles().size(), static_cast<size_t>(c.roles - 1));
        EXPECT_EQ(panel->filterRoles().front()->identifier, "r1");  // r0 is the chosen role
        auto& list = *panel->rolesCollectionView();
        std::vector<double> widths;
        for (size_t i = 0; i < panel->filterRoles().size(); ++i) {
            widths.push_back(panel
                                 ->sizeForItemAtIndexPath(list, *list.collectionViewLayout(),
                                                          NSIndexPath::indexPathForItem(static_cast<NSInteger>(i), 0))
                                 ->width);
        }
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(panel->pageControl()->numberOfPages(), c.pages);
        panel->switchShowRoles();
        EXPECT_EQ(panel->pageControl()->isHidden(), c.pages < 2);
    }
}

// Letting go of the icon: touches wait while the icon springs back, and are
// taken again with the icon at its size. The icon's layer runs its springs
// twice as fast, so this is over well within the time the same springs take
// at the clock's pace (about a second).
TEST_F(ZoneSingleGame, TheIconSpringsBackTwiceAsFastWhileTouchesWait) {
    auto panel = Panel::init();
    panel->setGame(zoneWithRoles(2, true));
    auto icon = panel->iconImageView();
    ASSERT_TRUE(icon);
    panel->playIconImageViewScaleToLargeAnimationWithCompletion(nullptr);
    advance(1);
    EXPECT_NEAR(icon->layer()->valueForKeyPath("transform.scale.x").doubleValue(), 1.1, 1e-3);
    bool ended = false;
    panel->playIconImageViewScaleNormalizeAnimationWithCompletion([&] { ended = true; });
    EXPECT_TRUE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    double waited = 0;
    while (!ended && waited < 5) {
        advance(0.01);
        waited += 0.01;
    }
    ASSERT_TRUE(ended);
    EXPECT_LT(waited, 0.6);
    EXPECT_FALSE(UIApplication::sharedApplication()->isIgnoringInteractionEvents());
    EXPECT_NEAR(icon->layer()->valueForKeyPath("transform.scale.x").doubleValue(), 1.0, 1e-2);
}

TEST_F(ZoneSingleGame, WithoutZonesTheAddZonesPageCoversThePageOnceAndLeavingPopsToTheRoot) {
    zones.serveZones("", Json::array());
    showPage();
    ASSERT_TRUE(
        runUntil([&] { return !page->childViewControllers().empty() && Manager::manager()->zones().empty(); }, 30));
    ASSERT_TRUE(refresh());  // a second empty answer adds no second page
    size_t empties = 0;
    std::shared_ptr<ZUNSAEmptyGameViewController> empty;
    for (const auto& child : page->childViewControllers()) {
        if (auto found = std::dynamic_pointer_cast<ZUNSAEmptyGameViewController>(child)) {
            ++empties;
            empty = found;
        }
    }
    ASSERT_EQ(empties, 1u);
    EXPECT_FALSE(page->topScrollView()->isScrollEnabled());

    empty->removeSelfFromParentViewControllerAndRemoveViewFromSuperView();
    advance(ZUNSAEmptyGameViewController::kFadeOutDuration);
    ASSERT_TRUE(runUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_TRUE(page->topScrollView()->isScrollEnabled());
}

// After a switch to another game the sections stay hidden until its articles
// arrive; when they cannot be had the page says so and a tap asks again.
TEST_F(ZoneSingleGame, ArticlesOfANewGameThatFailShowTheFailureAndATapRetries) {
    serveZones({"g1", "g2"});
    server.answer("GET", articlesPath("g1"), articlesOf("g1"));
    server.setFailure("GET", articlesPath("g2"), FakeApplicationServer::Failure::ServerErrorHTML);
    showPage();
    ASSERT_TRUE(runUntil([&] { return page->lastGameCode() == "g1" && !page->collectionView()->isHidden(); }, 30));
    EXPECT_EQ(shownArticles(), std::vector<std::string>{"g1 攻略"});

    goToZone("g2");
    ASSERT_TRUE(runUntil([&] { return page->articlesFailed(); }, 30));
    EXPECT_TRUE(page->collectionView()->isHidden());
    EXPECT_FALSE(page->loadingView()->isHidden());

    server.setFailure("GET", articlesPath("g2"), FakeApplicationServer::Failure::None);
    server.answer("GET", articlesPath("g2"), articlesOf("g2"));
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return page->lastGameCode() == "g2" && !page->collectionView()->isHidden(); }, 30));
    EXPECT_EQ(shownArticles(), std::vector<std::string>{"g2 攻略"});
    EXPECT_FALSE(page->articlesFailed());
}

TEST_F(ZoneSingleGame, AnAnswerForAGameNoLongerCurrentIsDropped) {
    serveZones({"g1", "g2"});
    server.answer("GET", articlesPath("g1"), articlesOf("g1"));
    server.answer("GET", articlesPath("g2"), articlesOf("g2"));
    server.holdRoute("GET", articlesPath("g1"));
    showPage();
    // g1's articles are asked for (their answer is held), and the header
    // knows both zones.
    ASSERT_TRUE(runUntil(
        [&] {
            const auto requests = server.requests();
            const bool asked = std::any_of(requests.begin(), requests.end(),
                                           [](const auto& request) { return request.path == articlesPath("g1"); });
            return asked && page->headerViewController()->headerGameCollectionViewCellControllers().size() == 2;
        },
        30));
    goToZone("g2");
    ASSERT_TRUE(runUntil([&] { return page->lastGameCode() == "g2"; }, 30));
    server.releaseRoute("GET", articlesPath("g1"));
    ASSERT_TRUE(settle([] { return true; }));  // g1's late answer arrives meanwhile
    EXPECT_EQ(page->lastGameCode(), "g2");
    EXPECT_EQ(shownArticles(), std::vector<std::string>{"g2 攻略"});
}

}  // namespace
