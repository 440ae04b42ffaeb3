// The three tabs of a homepage, in the homepage screen against the strict
// fake application server, on the manual clock: the posts timeline (order,
// merging, paging, deletion notices, opening an item), the games tab (role
// cards, the all-roles pop-up, the common-games diagram's first visit) and
// the photos tab (the album and its header).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "HomepageTestSupport.h"
#include "PictureInk.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Homepages/Roles/ZUNGameRoleView.h"
#include "Sections/Homepages/Roles/ZUNOthersHomepageMoreRoleViewController.h"
#include "Sections/Homepages/Timeline/ZUNOtherHomepagePostCell.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Homepages/View/ZUNTwoLineLabelWithStrokeControl.h"
#include "Sections/Homepages/ViewController/ZUNHomepageScreens.h"
#include "Sections/Homepages/ViewController/ZUNOtherPostHomepageViewController.h"
#include "Sections/Homepages/ViewController/ZUNOthersGameHomepageViewController.h"
#include "Sections/Homepages/ViewController/ZUNOthersHomepageViewController.h"
#include "Sections/Homepages/ViewController/ZUNOthersPhotosHomepageViewController.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNIntersectionGameView.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"
#include "Sections/Shared/Homepages/Model/ZUNPostCellModel.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotosWallViewController.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

using Screen = ZUNOthersHomepageViewController;

Json item(const std::string& id, double time, const std::string& recordId = "") {
    return Json{
        {"id", id},
        {"type", "comment"},
        {"title", "title " + id},
        {"time", time},
        {"comment", {{"_id", "c-" + id}, {"content", "text " + id}}},
        {"objects", Json::array({{{"_id", recordId.empty() ? "rec-" + id : recordId}, {"type", "comment"}}})},
        {"target",
         {{"title", "target " + id}, {"entry", {{"type", "user-homepage"}, {"params", {{"user_id", "u-" + id}}}}}}}};
}

class HomepageTabsTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNHomepageScreens::registerScreens();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        // Homepages are kept in the permanent URL cache: every test its own owner.
        static int serial = 0;
        owner = "u-owner-" + std::to_string(++serial);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        AppWindowTestDelegate::install(window);
    }
    void TearDown() override {
        (void)settle([] { return true; });
        nav.reset();
        window.reset();
        ApplicationServerTest::TearDown();
    }

    void serve(const Json& record) { serveAs(record, owner); }
    void serveAs(const Json& record, const std::string& owner) {
        Json envelope = record;
        envelope["status"] = "ok";
        server.answer("GET", "/shortcut/user-homepages/" + owner, envelope);
        server.answer("GET", "/friends/relation/" + owner, Json{{"status", "ok"}, {"relation", "none"}});
    }

    std::shared_ptr<Screen> open(bool priorAlbum = false) { return openAs(owner, priorAlbum); }
    std::shared_ptr<Screen> openAs(const std::string& user, bool priorAlbum = false) {
        auto screen = Screen::initWithOtherUserID(user, priorAlbum);
        nav = ZUNUINavigationController::initWithRootViewController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        const bool loaded = runUntil([&] { return screen->gameViewController() != nullptr; });
        EXPECT_TRUE(loaded);
        if (!loaded)
            for (const auto& r : server.requests()) ADD_FAILURE() << r.method << " " << r.path;
        finish();
        return screen;
    }

    void finish() {
        for (int i = 0; i < 6; ++i) {
            (void)settle([] { return true; });
            advance(0.5);
        }
        (void)settle([] { return true; });
        window->layoutIfNeeded();
    }

    static std::shared_ptr<ZUNOtherPostHomepageViewController> posts(const std::shared_ptr<Screen>& screen) {
        return std::dynamic_pointer_cast<ZUNOtherPostHomepageViewController>(screen->publishViewController());
    }
    static std::vector<std::string> ids(const ZUNOtherPostHomepageViewController& tab) {
        std::vector<std::string> out;
        for (const auto& entry : tab.dataSource()) out.push_back(entry->identifier.value_or("?"));
        return out;
    }
    std::vector<FakeApplicationRequest> timelineRequests() const {
        std::vector<FakeApplicationRequest> out;
        for (const auto& request : server.requests())
            if (request.path == "/timelines/users/" + owner + "/") out.push_back(request);
        return out;
    }

    std::string timelinePath() const { return "/timelines/users/" + owner + "/"; }

    std::string owner;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> nav;
};

// ---- Posts tab ----

TEST_F(HomepageTabsTest, PostsAreNewestFirstAndEqualTimesKeepTheServersOrder) {
    auto record = homepageRecord(owner, 0, 0, 5);
    record["timeline"] = Json::array({item("a", 100), item("b", 300), item("c", 100), item("d", 100), item("e", 200)});
    serve(record);
    auto screen = open();
    screen->setCurrentTab(2);
    auto tab = posts(screen);
    ASSERT_TRUE(tab);
    EXPECT_EQ(ids(*tab), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
    EXPECT_EQ(tab->numberOfSectionsInTableView(*tab->tableView()), 5);
    // The cards show their items.
    window->layoutIfNeeded();
    auto row = tab->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(row);
    EXPECT_GT(tab->getSizeForItemAtIndexPath(NSIndexPath::indexPathForRow(0, 0)), 0);
}

TEST_F(HomepageTabsTest, ARefreshMergesIntoAnEmptyTabAndDropsRepeats) {
    serve(homepageRecord(owner, 0, 0, 0));
    auto screen = open();
    screen->setCurrentTab(2);
    auto tab = posts(screen);
    ASSERT_TRUE(tab && tab->loadingView());
    EXPECT_TRUE(tab->dataSource().empty());
    EXPECT_FALSE(tab->loadingView()->isHidden());

    auto record = ZUNOtherHomepageGame::modelFromJSON(homepageRecord(owner, 0, 0, 2));
    record->timeline = Json::array({item("a", 100), item("b", 200), item("a", 100)});
    tab->refreshWithData(record);
    EXPECT_EQ(ids(*tab), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(tab->loadingView()->isHidden());

    // A second refresh with one new item and known ones adds only the new one.
    record->timeline = Json::array({item("c", 150), item("b", 200)});
    tab->refreshWithData(record);
    EXPECT_EQ(ids(*tab), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(HomepageTabsTest, PagingAsksFromTheOldestItemAndDropsRepeats) {
    auto record = homepageRecord(owner, 0, 0, 3);
    record["timeline"] = Json::array({item("a", 300), item("b", 200)});
    serve(record);
    auto screen = open();
    screen->setCurrentTab(2);
    auto tab = posts(screen);
    ASSERT_TRUE(tab);

    server.answer("GET", timelinePath(),
                  Json{{"status", "ok"}, {"timeline", Json::array({item("b", 200), item("c", 100), item("d", 100)})}});
    tab->loadMoreData();
    finish();
    auto requests = timelineRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryItem("last_id"), "b");
    EXPECT_EQ(requests[0].queryItem("span"), "10");
    EXPECT_EQ(ids(*tab), (std::vector<std::string>{"a", "b", "c", "d"}));

    // An empty page ends paging; a failed page leaves the list as it is.
    server.answer("GET", timelinePath(), Json{{"status", "ok"}, {"timeline", Json::array()}});
    tab->loadMoreData();
    finish();
    EXPECT_EQ(timelineRequests().back().queryItem("last_id"), "d");
    EXPECT_EQ(ids(*tab).size(), 4u);
    server.answer("GET", timelinePath(), Json{{"status", "error"}, {"message", "down"}});
    tab->loadMoreData();
    finish();
    EXPECT_EQ(ids(*tab).size(), 4u);
}

TEST_F(HomepageTabsTest, PagingAnEmptyTabSendsNoLastIdAndShowsWhatComes) {
    serve(homepageRecord(owner, 0, 0, 0));
    auto screen = open();
    auto tab = posts(screen);
    server.answer("GET", timelinePath(), Json{{"status", "ok"}, {"timeline", Json::array({item("x", 10)})}});
    tab->loadMoreData();
    finish();
    auto requests = timelineRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].queryItem("last_id").has_value());
    EXPECT_EQ(ids(*tab), std::vector<std::string>{"x"});
}

TEST_F(HomepageTabsTest, DeletionNoticesDropTheirItemsAndLowerTheCount) {
    struct Case {
        const char* name;
        const char* key;
        Json id;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {"ZUNHandleRecordSuccessNotification", "ZUNHandleRecordActionIdentify", "shared", {"c"}},
        {"ZUNGameForumPostModelDeletedNotificationName",
         "ZUNGameForumPostModelNotificationPostIdKey",
         "rec-c",
         {"a", "b"}},
        {"ZUNPRXEDeletLineup", "lineupID", "rec-c", {"a", "b"}},
        {"ZUNPRXEDeletLineup", "lineupID", "nothing", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.id.dump());
        auto record = homepageRecord(owner, 0, 0, 3);
        record["timeline"] = Json::array({item("a", 300, "shared"), item("b", 200, "shared"), item("c", 100)});
        serve(record);
        auto screen = open();
        auto tab = posts(screen);
        ASSERT_TRUE(tab);
        auto control = tab->headerView()->twolineControlRight();
        const auto before = control->count();
        NSNotificationCenter::defaultCenter()->postNotificationName(c.name, nullptr, Json{{c.key, c.id}});
        EXPECT_EQ(ids(*tab), c.left);
        EXPECT_EQ(control->count(), before - (3 - c.left.size()));
    }
}

TEST_F(HomepageTabsTest, DeletionsNeverTakeTheCountBelowZero) {
    auto record = homepageRecord(owner, 0, 0, 1);
    record["timeline"] = Json::array({item("a", 300, "shared"), item("b", 200, "shared")});
    serve(record);
    auto screen = open();
    auto tab = posts(screen);
    NSNotificationCenter::defaultCenter()->postNotificationName("ZUNHandleRecordSuccessNotification", nullptr,
                                                                Json{{"ZUNHandleRecordActionIdentify", "shared"}});
    EXPECT_TRUE(tab->dataSource().empty());
    EXPECT_EQ(tab->headerView()->twolineControlRight()->count(), 0u);
}

TEST_F(HomepageTabsTest, AnItemsTargetAndQuotedAuthorOpenTheirScreens) {
    auto record = homepageRecord(owner, 0, 0, 1);
    auto reply = item("a", 300);
    reply["comment"]["parent"] = {
        {"_id", "c0"}, {"content", "quoted"}, {"user", {{"_id", "u-quoted"}, {"nickname", "Q"}}}};
    record["timeline"] = Json::array({reply});
    serve(record);
    serveAs(homepageRecord("u-a", 0, 0, 0), "u-a");
    serveAs(homepageRecord("u-quoted", 0, 0, 0), "u-quoted");
    auto screen = open();
    screen->setCurrentTab(2);
    auto tab = posts(screen);
    window->layoutIfNeeded();
    auto row = tab->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(row);
    auto card = std::dynamic_pointer_cast<ZUNOtherHomepagePostCell>(row->contentView()->subviews().at(0));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->referenceTitleName(), "Q");
    EXPECT_EQ(card->referenceTitleContent(), "quoted");
    EXPECT_EQ(card->timelineIcontype(), 0);

    ASSERT_TRUE(card->referenceButtonAction);
    card->referenceButtonAction(card->referenceBackgroundButton());
    finish();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto opened = std::dynamic_pointer_cast<Screen>(nav->viewControllers().back());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->otherUserID, "u-a");

    nav->popViewControllerAnimated(false);
    finish();
    ASSERT_TRUE(card->referenceTitleNameBlock);
    card->referenceTitleNameBlock();
    finish();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    opened = std::dynamic_pointer_cast<Screen>(nav->viewControllers().back());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->otherUserID, "u-quoted");
}

// ---- Games tab ----

TEST_F(HomepageTabsTest, GamesWithRolesGetSectionsInRecordOrder) {
    auto record = homepageRecord(owner, 3, 0, 0);
    // The third game gets roles too; the second keeps none.
    record["games"][2]["roles"] = Json::array({{{"role_id", "r9"}, {"name", "弓手"}, {"level", 3}}});
    serve(record);
    auto screen = open();
    auto games = std::dynamic_pointer_cast<ZUNOthersGameHomepageViewController>(screen->gameViewController());
    ASSERT_TRUE(games);
    auto& list = *games->tableView();
    ASSERT_EQ(games->numberOfSectionsInTableView(list), 2);
    auto title = std::dynamic_pointer_cast<ZUNOtherHomepageSectionHeaderView>(games->viewForHeaderInSection(list, 1));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->gameLabel()->text(), "游戏2");
    auto cell = std::dynamic_pointer_cast<ZUNOtherGameHomepageViewCell>(
        games->cellForRowAtIndexPath(list, NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->gameRoleView()->rolesInfo().size(), 2u);
    EXPECT_TRUE(cell->gameRoleView()->rolesInfo()[1].onBoard);
    // Two games listed: the ordinary bottom spacing.
    EXPECT_NEAR(games->sectionBottomInset(), UIScreen::mainScreen()->bounds().size.width * 56 / 720, 1e-6);
}

TEST_F(HomepageTabsTest, HiddenRolesOrNoGamesShowNoSections) {
    auto hidden = homepageRecord(owner, 1, 0, 0);
    hidden["user_info"]["privacy"]["allow_access_roles"] = false;
    serve(hidden);
    auto screen = open();
    auto games = std::dynamic_pointer_cast<ZUNOthersGameHomepageViewController>(screen->gameViewController());
    EXPECT_EQ(games->numberOfSectionsInTableView(*games->tableView()), 0);
    EXPECT_TRUE(games->loadingView()->isHidden());

    const std::string other = owner + "-none";
    serveAs(homepageRecord(other, 0, 0, 0), other);
    auto empty = openAs(other);
    auto none = std::dynamic_pointer_cast<ZUNOthersGameHomepageViewController>(empty->gameViewController());
    EXPECT_EQ(none->numberOfSectionsInTableView(*none->tableView()), 0);
    EXPECT_FALSE(none->loadingView()->isHidden());
}

TEST_F(HomepageTabsTest, OneGameWithRolesGetsTheTallBottomSpacing) {
    serve(homepageRecord(owner, 1, 0, 0));
    auto screen = open();
    auto games = std::dynamic_pointer_cast<ZUNOthersGameHomepageViewController>(screen->gameViewController());
    EXPECT_NEAR(games->sectionBottomInset(), UIScreen::mainScreen()->bounds().size.width * 260 / 720, 1e-6);
}

TEST_F(HomepageTabsTest, TheMoreCardOpensTheAllRolesPopUpOfItsGame) {
    auto record = homepageRecord(owner, 2, 0, 0);
    Json roles = Json::array();
    for (int i = 0; i < 5; ++i)
        roles.push_back({{"role_id", "m" + std::to_string(i)}, {"name", "角色" + std::to_string(i)}, {"level", i}});
    record["games"][1]["roles"] = roles;
    serve(record);
    auto screen = open();
    auto games = std::dynamic_pointer_cast<ZUNOthersGameHomepageViewController>(screen->gameViewController());
    auto cell = std::dynamic_pointer_cast<ZUNOtherGameHomepageViewCell>(
        games->cellForRowAtIndexPath(*games->tableView(), NSIndexPath::indexPathForRow(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->gameRoleView()->hasMoreRole());
    ASSERT_TRUE(cell->gameRoleView()->showMoreAction);
    const auto before = window->subviews().size();
    cell->gameRoleView()->showMoreAction();
    advance(0.5);
    runUntilIdle();
    ASSERT_EQ(window->subviews().size(), before + 1);
    // The pop-up lists the game's five roles, one a section.
    std::shared_ptr<UICollectionView> list;
    std::vector<std::shared_ptr<UIView>> stack{window->subviews().back()};
    while (!stack.empty() && !list) {
        auto view = stack.back();
        stack.pop_back();
        list = std::dynamic_pointer_cast<UICollectionView>(view);
        for (const auto& sub : view->subviews()) stack.push_back(sub);
    }
    ASSERT_TRUE(list);
    EXPECT_EQ(list->numberOfSections(), 5);
}

TEST_F(HomepageTabsTest, TheCommonGamesDiagramAnimatesOnTheFirstVisitOnly) {
    homepageLogIn("u-me");
    serve(homepageRecord(owner, 1, 0, 0, 2));
    auto logic = ZUNOtherHomepageShowVennAndGamesLogic::initWithData(
        ZUNOtherHomepageGame::modelFromJSON(homepageRecord(owner, 1, 0, 0, 2)));
    EXPECT_TRUE(logic->isFirstTimeSeeItsHomepage(owner));

    auto screen = Screen::initWithOtherUserID(owner, false);
    nav = ZUNUINavigationController::initWithRootViewController(screen);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ASSERT_TRUE(runUntil([&] { return screen->gameViewController() != nullptr; }));
    runUntilIdle();
    auto diagram = screen->gameViewController()->headerView()->intersectionGameView();
    ASSERT_TRUE(diagram);
    EXPECT_FALSE(diagram->leftBackgroundLayer()->animationKeys().empty());
    EXPECT_EQ(diagram->commonGameCount(), 2);
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage(owner));
    finish();

    // The second visit shows the diagram at once.
    auto again = open();
    auto second = again->gameViewController()->headerView()->intersectionGameView();
    EXPECT_TRUE(second->leftBackgroundLayer()->animationKeys().empty());
    EXPECT_FALSE(second->isHidden());
    homepageLogOut();
}

// Opened as a person opens it, pushed: the record comes while the push is
// under way, so the tabs are added to a screen still appearing. The games tab
// appears with the screen, its diagram enters, and once the entrance is over
// the picture shows both bars and the text.
TEST_F(HomepageTabsTest, TheCommonGamesDiagramIsDrawnAfterTheEntranceOfAPushedFirstVisit) {
    homepageLogIn("u-me");
    serve(homepageRecord(owner, 1, 0, 0, 2));
    nav = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto screen = Screen::initWithOtherUserID(owner, false);
    nav->pushViewController(screen, true);
    ASSERT_TRUE(runUntil([&] { return screen->gameViewController() != nullptr; }));
    EXPECT_EQ(screen->appearanceState(), PlatformAppearanceState::appearing);
    finish();
    auto diagram = screen->gameViewController()->headerView()->intersectionGameView();
    ASSERT_TRUE(diagram);
    EXPECT_EQ(screen->gameViewController()->appearanceState(), PlatformAppearanceState::appeared);
    EXPECT_TRUE(diagram->leftBackgroundLayer()->animationKeys().empty());

    const CGRect box = diagram->convertRect(diagram->bounds(), window);
    const CGFloat w = box.size.width, h = box.size.height;
    ASSERT_GT(w, 4 * h);
    const auto picture = PictureInk::ofWindow(window);
    const auto page = picture.at(CGPointMake(box.origin.x - 6, CGRectGetMidY(box)));
    const auto notPage = [&](CGRect part) {
        return picture.countIn(CGRectOffset(part, box.origin.x, box.origin.y), [&](const PictureInk::Pixel& p) {
            return std::abs(p[0] - page[0]) + std::abs(p[1] - page[1]) + std::abs(p[2] - page[2]) > 12;
        });
    };
    // Each bar alone between its avatar and the other bar; the text in the
    // middle, where they overlap.
    EXPECT_GT(notPage(CGRectMake(h + 4, 8, 0.25 * w - h - 8, h - 16)), 100u);
    EXPECT_GT(notPage(CGRectMake(0.75 * w + 4, 8, 0.25 * w - h - 8, h - 16)), 100u);
    const CGRect middle = CGRectOffset(CGRectMake(0.3 * w, 4, 0.4 * w, h - 8), box.origin.x, box.origin.y);
    EXPECT_GT(picture.countIn(middle, PictureInk::near(*UIColor::whiteColor(), 8)), 100u);
    homepageLogOut();
}

// ---- Photos tab ----

TEST_F(HomepageTabsTest, ThePhotosTabShowsTheAlbumAndPriorAlbumChoosesItFirst) {
    serve(homepageRecord(owner, 2, 3, 0));
    auto screen = open(true);
    EXPECT_EQ(screen->currentTab(), 1);
    auto photos = std::dynamic_pointer_cast<ZUNOthersPhotosHomepageViewController>(screen->photosViewController());
    ASSERT_TRUE(photos && photos->photosWallViewController());
    ASSERT_EQ(photos->photosWallViewController()->photos().size(), 3u);
    EXPECT_EQ(photos->photosWallViewController()->photos()[1]->icon, "http://127.0.0.1:1/p1.jpg");
    EXPECT_TRUE(photos->loadingView()->isHidden());

    // A refresh without photos shows the empty text; one with photos hides it.
    photos->refreshWithData(ZUNOtherHomepageGame::modelFromJSON(homepageRecord(owner, 2, 0, 0)));
    EXPECT_TRUE(photos->photosWallViewController()->photos().empty());
    EXPECT_FALSE(photos->loadingView()->isHidden());
    photos->refreshWithData(ZUNOtherHomepageGame::modelFromJSON(homepageRecord(owner, 2, 1, 0)));
    EXPECT_TRUE(photos->loadingView()->isHidden());
}

// The games and posts tabs hold their header as the list's sticky header: at
// rest the rows start right under it; scrolled up it shrinks with the rows'
// top edge to the minimum height and then stays at the top of the window, in
// front of the rows (no band left where it was, its tab row never leaving
// the screen); pulled down it stretches.
TEST_F(HomepageTabsTest, TheGamesAndPostsHeadersStickToTheTopOfTheirLists) {
    auto record = homepageRecord(owner, 3, 0, 12);
    for (int i = 0; i < 12; ++i) record["timeline"].push_back(item("p" + std::to_string(i), 1000 - i));
    serve(record);
    auto screen = open();
    for (const auto& tab : {screen->gameViewController(), screen->publishViewController()}) {
        ASSERT_TRUE(tab);
        SCOPED_TRACE(tab->tabIndex());
        screen->setCurrentTab(tab->tabIndex());
        window->layoutIfNeeded();
        auto& list = *tab->tableView();
        auto header = tab->headerView();
        const CGFloat full = tab->fullHeaderHeight();
        const CGFloat minimum = tab->minimumHeaderHeight();
        ASSERT_LT(minimum, full);
        ASSERT_GT(list.numberOfSections(), 0);
        const CGFloat listTop = list.convertRect(list.bounds(), nullptr).origin.y;
        EXPECT_EQ(list.contentOffset().y, -full) << "at rest";
        const CGRect firstRows = list.rectForSection(0);
        EXPECT_NEAR(list.convertRect(firstRows, nullptr).origin.y - listTop, full, 1e-6) << "rows under the header";
        struct Case {
            CGFloat offset;
            double ratio;
            CGFloat height;
        };
        for (const Case& c :
             {Case{-full, 1, full}, Case{-(full + minimum) / 2, 0.5, (full + minimum) / 2}, Case{-minimum, 0, minimum},
              Case{-minimum + 300, 0, minimum}, Case{-full - 40, 1 + 40 / (full - minimum), full + 40}}) {
            SCOPED_TRACE(c.offset);
            list.setContentOffset(CGPointMake(0, c.offset));
            list.layoutIfNeeded();
            EXPECT_NEAR(header->ratio(), c.ratio, 1e-6);
            const CGRect onScreen = header->convertRect(header->bounds(), nullptr);
            EXPECT_NEAR(onScreen.origin.y, listTop, 1e-6) << "at the top of the list";
            EXPECT_NEAR(onScreen.size.height, c.height, 1e-6);
            EXPECT_EQ(list.subviews().back(), header) << "in front of the rows";
        }
        list.setContentOffset(CGPointMake(0, -full));
    }
}

TEST_F(HomepageTabsTest, ThePhotosHeaderFollowsTheWallsScroll) {
    serve(homepageRecord(owner, 0, 30, 0));
    auto screen = open(true);
    auto photos = std::dynamic_pointer_cast<ZUNOthersPhotosHomepageViewController>(screen->photosViewController());
    ASSERT_TRUE(photos);
    auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGFloat hmax = css->maximumHeightOfOtherHeaderView();
    const CGFloat hmin = css->minimumHeightOfOtherHeaderView();
    auto wall = photos->photosWallViewController()->collectionView();
    auto header = photos->headerView();
    struct Case {
        CGFloat offset;
        double ratio;
        CGFloat height;
    };
    for (const Case& c : {Case{-hmax, 1, hmax}, Case{-hmin, 0, hmin}, Case{-hmin + 200, 0, hmin},
                          Case{-hmax - 40, 1 + 40 / (hmax - hmin), hmax + 40}}) {
        SCOPED_TRACE(c.offset);
        wall->setContentOffset(CGPointMake(0, c.offset));
        EXPECT_NEAR(header->ratio(), c.ratio, 1e-6);
        EXPECT_NEAR(header->frame().size.height, c.height, 1e-6);
        // The header stays at the top of the window.
        EXPECT_NEAR(header->convertRect(header->bounds(), nullptr).origin.y,
                    window->convertRect(window->bounds(), nullptr).origin.y, 1e-6);
    }
}

}  // namespace
