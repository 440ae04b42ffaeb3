#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeAddZonesRoutes.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Zones/AddZones/ZUNMyGameEmptyViewController.h"
#include "Sections/Zones/AddZones/ZUNSAEmptyGameTableViewCell.h"
#include "Sections/Zones/AddZones/ZUNSAEmptyGameViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Page = ZUNSAEmptyGameViewController;

// A parent page in a window that lays the add-zones page over itself the way
// the zone pages do.
class AddZonesPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        window->setRootViewController(parent);
        window->makeKeyAndVisible();
    }
    template <typename T = Page>
    std::shared_ptr<T> show(bool inWindow = true) {
        auto page = Page::init<T>();
        auto host = inWindow ? parent : offScreenParent;
        host->addChildViewController(page);
        page->view()->setFrame(CGRectMake(0, 0, host->view()->bounds().size.width, host->view()->bounds().size.height));
        host->view()->addSubview(page->view());
        page->didMoveToParentViewController(host);
        return page;
    }
    bool listed(const std::shared_ptr<Page>& page) {
        return runUntil([&] { return page->tableView() != nullptr; }, 10);
    }
    static std::shared_ptr<ZUNSAEmptyGameTableViewCell> row(const std::shared_ptr<Page>& page, NSInteger index) {
        return std::dynamic_pointer_cast<ZUNSAEmptyGameTableViewCell>(
            page->cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(index, 0)));
    }
    static void tapRow(const std::shared_ptr<Page>& page, NSInteger index) {
        page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(index, 0));
    }
    std::vector<std::string> names(const std::shared_ptr<Page>& page) {
        std::vector<std::string> list;
        for (const auto& game : page->gameInfo()) list.push_back(game->name.value_or(""));
        return list;
    }
    // Lets the spinner, the requests and the fade run their course.
    bool settleUntil(const std::function<bool()>& done) { return advanceUntil(done, 10, 0.25); }
    void gamesOfFour() {
        routes.serveGames(
            {FakeAddZonesRoutes::game("prxe", "远征", true), FakeAddZonesRoutes::game("pcls", "端游", false),
             FakeAddZonesRoutes::game("hsgd", "山岭", true), FakeAddZonesRoutes::game("lake", "湖畔", true)});
    }
    void expectOnlyOurRoutes() {
        EXPECT_EQ(routes.refused, 0);
        EXPECT_EQ(routes.otherRequests(), std::vector<std::string>());
    }

    FakeAddZonesRoutes routes{server};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> parent = std::make_shared<UIViewController>();
    std::shared_ptr<UIViewController> offScreenParent = std::make_shared<UIViewController>();
};

// Only recommended games are listed, in the server's order; without any the
// header and footer still show and the confirm button stays disabled.
TEST_F(AddZonesPage, ListsTheRecommendedGamesInServerOrder) {
    struct Case {
        const char* name;
        Json games;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {"mixed",
         {FakeAddZonesRoutes::game("prxe", "远征", true), FakeAddZonesRoutes::game("pcls", "端游", false),
          FakeAddZonesRoutes::game("hsgd", "山岭", true)},
         {"远征", "山岭"}},
        {"none recommended", {FakeAddZonesRoutes::game("pcls", "端游", false)}, {}},
        {"empty", Json::array(), {}},
        {"not an array", Json("games"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.serveGames(c.games);
        auto page = show();
        ASSERT_TRUE(listed(page));
        EXPECT_EQ(names(page), c.listed);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(c.listed.size()));
        EXPECT_TRUE(page->tableView()->tableHeaderView());
        EXPECT_TRUE(page->tableView()->tableFooterView());
        EXPECT_FALSE(page->confirmButton()->isEnabled());
        EXPECT_EQ(page->confirmButton()->titleForState(UIControlStateNormal), std::optional<std::string>("确认添加"));
        EXPECT_TRUE(page->loadingView()->isHidden() || !page->loadingView()->superview());
        if (!c.listed.empty()) {
            auto cell = row(page, 0);
            EXPECT_EQ(cell->gameNameLabel()->text(), std::optional<std::string>(c.listed[0]));
            EXPECT_EQ(cell->gameDescriptionLabel()->text(), std::optional<std::string>(c.listed[0] + "的简介"));
        }
    }
    EXPECT_EQ(routes.requestCount("GET", "/games/"), 4);
    expectOnlyOurRoutes();
}

TEST_F(AddZonesPage, AFailedGamesRequestShowsItsMessageAndNoList) {
    server.answer("GET", "/games/", Json{{"status", "busy"}, {"message", "服务器开小差了"}});
    auto page = show();
    ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentKind() != ZUNProgressHUDKind::None; }, 10));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("服务器开小差了"));
    EXPECT_FALSE(page->tableView());
    EXPECT_TRUE(page->loadingView()->isHidden() || !page->loadingView()->superview());
}

// Selecting and deselecting a row toggles its check mark and the button.
TEST_F(AddZonesPage, RowTapsToggleTheCheckMarkAndTheButton) {
    gamesOfFour();
    auto page = show();
    ASSERT_TRUE(listed(page));
    tapRow(page, 1);
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    auto cell = row(page, 1);
    EXPECT_EQ(cell->selectedStatusImageView()->image(), UIImage::imageNamed("radiobox_checked"));
    EXPECT_EQ(cell->selectedStatusImageView()->layer()->borderWidth(), 0);
    tapRow(page, 1);
    EXPECT_TRUE(page->selectedIndexPath().empty());
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    cell = row(page, 1);
    EXPECT_FALSE(cell->selectedStatusImageView()->image());
    EXPECT_GT(cell->selectedStatusImageView()->layer()->borderWidth(), 0);
    EXPECT_TRUE(cell->selectedStatusImageView()->clipsToBounds());
    // An empty selection confirms nothing.
    page->clickConfirmButton();
    runUntilIdle();
    EXPECT_FALSE(page->spinner());
    EXPECT_EQ(routes.requestCount("POST", "/zones/"), 0);
}

// Two selected games go in one POST; the zones are refreshed, the tick shows
// and the page fades out of its parent.
TEST_F(AddZonesPage, ConfirmAddsTheSelectedGamesThenLeaves) {
    gamesOfFour();
    auto page = show();
    ASSERT_TRUE(listed(page));
    tapRow(page, 0);
    tapRow(page, 2);
    int refreshes = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNCurrentPlayerManager::kZonesRefreshNotification, nullptr, nullptr,
        [&](const NSNotification&) { ++refreshes; });
    ASSERT_TRUE(PlatformTouchSimulator::tap(page->confirmButton()));
    ASSERT_TRUE(page->spinner());
    EXPECT_EQ(page->spinner()->frame(), page->confirmButton()->frame());
    ASSERT_TRUE(settleUntil([&] { return page->parentViewController() == nullptr; }));
    ASSERT_EQ(routes.adds().size(), 1u);
    auto codes = routes.adds()[0];
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"lake", "prxe"}));
    EXPECT_EQ(routes.requestCount("GET", "/zones/"), 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ZUNCurrentPlayerManager::manager()->zones().size(), 2u);
    EXPECT_EQ(page->view()->superview(), nullptr);
    EXPECT_EQ(page->view()->alpha(), 0);
    EXPECT_TRUE(page->spinner()->tickLayer());
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    expectOnlyOurRoutes();
}

// A failed add, or a failed refresh, shows the message and keeps the page
// and its selection; confirming again works.
TEST_F(AddZonesPage, AFailedAddKeepsTheSelectionForAnotherTry) {
    gamesOfFour();
    auto page = show();
    ASSERT_TRUE(listed(page));
    tapRow(page, 2);
    routes.failAdding("zone limit", "专区数量已达上限");
    page->clickConfirmButton();
    const auto spinner = page->spinner();
    ASSERT_TRUE(spinner);
    ASSERT_TRUE(settleUntil([&] { return page->spinner() == nullptr && spinner->superview() == nullptr; }));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("专区数量已达上限"));
    EXPECT_EQ(page->parentViewController(), parent);
    EXPECT_EQ(page->selectedIndexPath().size(), 1u);
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    EXPECT_EQ(routes.requestCount("GET", "/zones/"), 0);

    // The add passes; the refresh fails.
    routes.succeedAdding();
    server.answer("GET", "/zones/", Json{{"status", "busy"}, {"message", "刷新失败"}});
    page->clickConfirmButton();
    ASSERT_TRUE(settleUntil([&] { return page->spinner() == nullptr; }));
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("刷新失败"));
    EXPECT_EQ(page->parentViewController(), parent);

    // Again, with everything passing.
    routes.serveZonesOfAddedGames();
    page->clickConfirmButton();
    ASSERT_TRUE(settleUntil([&] { return page->parentViewController() == nullptr; }));
    EXPECT_EQ(routes.adds().size(), 2u);
    expectOnlyOurRoutes();
}

TEST_F(AddZonesPage, LogoutRemovesThePage) {
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    routes.serveZones(Json::array());
    auto page = show();
    ASSERT_TRUE(listed(page));
    ZUNLoginManager::manager()->logout();
    ASSERT_TRUE(settleUntil([&] { return page->parentViewController() == nullptr; }));
    EXPECT_EQ(page->view()->superview(), nullptr);
}

// A successful refresh that finds zones removes the page only while it is
// off screen; a failed one or one without zones changes nothing.
TEST_F(AddZonesPage, ZonesFoundElsewhereRemoveThePageOnlyOffScreen) {
    auto onScreen = show(true);
    auto offScreen = show(false);
    ASSERT_TRUE(listed(onScreen));
    ASSERT_TRUE(listed(offScreen));

    routes.serveZones(Json::array());
    bool done = false;
    ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess([&](const auto&) { done = true; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    advance(1);
    runUntilIdle();
    EXPECT_EQ(offScreen->parentViewController(), offScreenParent);

    routes.serveZones(Json::array({FakeAddZonesRoutes::zone("prxe")}));
    done = false;
    ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess([&](const auto&) { done = true; }, nullptr);
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    ASSERT_TRUE(settleUntil([&] { return offScreen->parentViewController() == nullptr; }));
    EXPECT_EQ(onScreen->parentViewController(), parent);
}

// The two looks: dark on the zone page, light on the my-games page; the
// dark header is shorter on an iPhone 4 or 4S (the device is read once per
// process, so each machine has its own test).
TEST_F(AddZonesPage, DarkHeaderOnAnIPhone4) {
    PlatformDevice::setMachineIdentifier("iPhone4,1");
    const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
    const auto dark = ZUNEmptyGameViewControllerStyleSheet::darkStyleSheet();
    EXPECT_DOUBLE_EQ(dark.headerViewHeight, w * 167 / 720);
    EXPECT_DOUBLE_EQ(dark.headerViewTopSpace, w * 58 / 720);
}

TEST_F(AddZonesPage, DarkAndLightLooks) {
    const CGFloat w = UIScreen::mainScreen()->bounds().size.width;
    const auto darkSheet = ZUNEmptyGameViewControllerStyleSheet::darkStyleSheet();
    EXPECT_DOUBLE_EQ(darkSheet.headerViewHeight, w * 198 / 720);
    EXPECT_DOUBLE_EQ(darkSheet.headerViewTopSpace, w * 80 / 720);
    const auto light = ZUNMyGameEmptyViewController().customCss();
    const auto homepage = ZUNHomepageStyleSheet::currentStyleSheet();
    EXPECT_DOUBLE_EQ(light.headerViewHeight, w * 172 / 720);
    EXPECT_DOUBLE_EQ(light.headerViewTopSpace, w * 44 / 720);
    EXPECT_EQ(light.buttonDisableColor, homepage->emptyGameViewButtonDisableColor());
    EXPECT_EQ(light.headerViewImage, UIImage::imageNamed("ic_game_light_big"));
    const auto dark = Page().customCss();
    EXPECT_EQ(dark.headerViewImage, UIImage::imageNamed("ic_game_big"));
    EXPECT_EQ(dark.textColor, ZUNStyleSheet::currentStyleSheet()->colorOfLighterText());

    // A light page's rows and table take the light look.
    routes.serveGames({FakeAddZonesRoutes::game("prxe", "远征", true)});
    auto page = show<ZUNMyGameEmptyViewController>();
    ASSERT_TRUE(listed(page));
    EXPECT_EQ(page->tableView()->backgroundColor(), homepage->colorOfBackground());
    EXPECT_EQ(row(page, 0)->gameNameLabel()->textColor(), homepage->colorOfDarkerText());
    EXPECT_DOUBLE_EQ(page->tableView()->tableHeaderView()->frame().size.height, w * 172 / 720);
}

}  // namespace
