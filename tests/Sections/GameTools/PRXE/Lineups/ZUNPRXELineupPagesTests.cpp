/*
 * Runs the line-up home page and its detail page against fake server routes, from the first
 * request to the rows, bar items and screens that result. Tests fill the routes first, open a
 * page, then wait with settle() until the wanted state appears, since answers arrive later. The
 * home page holds four lists, and a deletion reaches them through a notification that carries the
 * line-up's id. The detail page is opened from a row or from the screen registry, and its bar
 * items follow the signed-in user.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "LineupTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNDeployGeneralTableViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupDetailViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

Json prxeLineup(const std::string& id, const std::string& author = "u2", std::int64_t comments = 0) {
    Json object = LineupServerTest::lineupObject(id, 3, false, author);
    object["comment_count"] = comments;
    // The entries vary on purpose: ids as strings and as a number, one entry without a name, and
    // one id, "abc", that is no number. Rows built from this record therefore have to cope with
    // each of these forms.
    object["lineup"] = Json::array({{{"id", "101"}, {"name", "岚风"}, {"pos", 1}},
                                    {{"id", "901"}, {"pos", 2}},
                                    {{"id", "abc"}, {"name", "无名"}, {"pos", 5}},
                                    {{"id", 104}, {"name", "赤焰"}, {"pos", 9}}});
    return object;
}

Json prxeMany(const std::string& prefix, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(prxeLineup(prefix + std::to_string(i)));
    return list;
}

class PRXELineupPages : public LineupServerTest {
protected:
    void SetUp() override {
        LineupServerTest::SetUp();
        ZUNGeneralCollocationViewController::registerScreen();
        ZUNPRXELineupDetailViewController::registerScreen();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The factory is static and outlives the fixture, so it is cleared here to keep one test's
        // factory from reaching the next.
        ZUNPRXELineupOperationView::setDetailPageFactory(nullptr);
        LineupServerTest::TearDown();
    }
    std::shared_ptr<ZUNGeneralCollocationViewController> openHome(std::uint64_t startType) {
        auto page = ZUNGeneralCollocationViewController::initWithType(startType);
        navigation = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        runUntilIdle();
        return page;
    }
    static std::shared_ptr<ZUNDeployGeneralTableViewController> list(
        const std::shared_ptr<ZUNGeneralCollocationViewController>& page, std::size_t index) {
        return page->generalCollocationSubViewControllers().at(index)->deployGeneralTableViewController();
    }
    bool loaded(const std::shared_ptr<ZUNDeployGeneralTableViewController>& list, std::size_t rows) {
        // Waits for the records and the table's row count together. The records alone could be
        // there before the table has reloaded, and a cell asked for then might not match.
        return settle([&] {
            return list->dataSource().size() == rows &&
                   list->tableView()->numberOfRowsInSection(0) == static_cast<NSInteger>(rows);
        });
    }
    std::shared_ptr<UITableViewCell> row(const std::shared_ptr<ZUNDeployGeneralTableViewController>& list,
                                         NSInteger index) {
        return list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(index, 0));
    }
    // Lets pushes, pops and their animations end.
    void settleScreens() { ::settleScreens(); }
    // A login as the login screen ends one: the profile first, then the
    // login change every observer hears.
    static void logInThroughTheLoginFlow(const std::string& userId) {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNLoginManager::kUserInfoHasGetFromLoginNotification, nullptr,
            Json{{ZUNLoginManager::kUserInfoKey, {{"_id", userId}, {"nickname", userId}}}});
        ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
    }
    // Mirrors the login: the same notification, but without user info, and then a finished login
    // with no user.
    static void logOutThroughTheLoginFlow() {
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNLoginManager::kUserInfoHasGetFromLoginNotification, nullptr);
        ZUNLoginManager::manager()->loginDidFinishWithUser(nullptr);
    }
    // The arguments follow the order of the home page's lists, so recommend is index 0 and mine is
    // index 3 in list().
    void setLists(const Json& recommend, const Json& newest, const Json& hotest, const Json& mine) {
        lineups.setList("g10", "recommend", recommend);
        lineups.setList("g10", "players/newest", newest);
        lineups.setList("g10", "players/hotest", hotest);
        lineups.setList("g10", "mine", mine);
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

// Every list asks for its first page at once, with the server's list path and
// the record type its cells need; the start tab decides what shows.
TEST_F(PRXELineupPages, AllFourListsLoadWithTheirTypes) {
    setLists(prxeMany("s", 2), prxeMany("n", 3), prxeMany("h", 1), prxeMany("m", 1));
    auto page = openHome(ZUNPRXELineupListLatest);
    ASSERT_EQ(page->generalCollocationSubViewControllers().size(), 4u);
    ASSERT_TRUE(loaded(list(page, 0), 2));
    ASSERT_TRUE(loaded(list(page, 1), 3));
    ASSERT_TRUE(loaded(list(page, 2), 1));
    ASSERT_TRUE(loaded(list(page, 3), 1));
    struct Case {
        std::size_t index;
        const char* type;
        std::uint64_t recordType;
        const char* kind;
    };
    // Pairs a list's index with its type name, the record type its rows get and the path it asks
    // for. The lists of newest and hotest line-ups share record type 2; the record type is
    // compared for the first three lists.
    for (const Case& c : {Case{0, "system", 1, "recommend"}, Case{1, "latest", 2, "players/newest"},
                          Case{2, "hotest", 2, "players/hotest"}, Case{3, "mine", 0, "mine"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(list(page, c.index)->type(), c.type);
        // An exact match: one request per list, starting at 0, even for the lists that are not on
        // show.
        EXPECT_EQ(lineups.startsAskedOf(FakeLineupRoutes::listPath("g10", c.kind)), std::vector<std::string>{"0"});
        if (c.index < 3) {
            EXPECT_EQ(list(page, c.index)->dataSource()[0]->type, c.recordType);
        }
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNPRXELineupRecommandTableViewCell>(row(list(page, 0), 0)));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(row(list(page, 1), 0)));
    EXPECT_EQ(page->currentHeroCollectionViewController(), page->generalCollocationSubViewControllers()[1]);
    EXPECT_TRUE(page->showGroupSegmentedControl());
    EXPECT_EQ(lineups.refused, 0);
}

TEST_F(PRXELineupPages, ListTypesOfSelections) {
    // The arguments are row, then section. In section 1, row 0 gives 2 and row 1 gives 1, so the
    // type cannot be computed by adding row and section. A selection outside the known ones, such
    // as row 5 of section 7, falls back to 0.
    EXPECT_EQ(ZUNGeneralCollocationViewController::listTypeForIndexPath(NSIndexPath::indexPathForRow(0, 0)), 0u);
    EXPECT_EQ(ZUNGeneralCollocationViewController::listTypeForIndexPath(NSIndexPath::indexPathForRow(0, 1)), 2u);
    EXPECT_EQ(ZUNGeneralCollocationViewController::listTypeForIndexPath(NSIndexPath::indexPathForRow(1, 1)), 1u);
    EXPECT_EQ(ZUNGeneralCollocationViewController::listTypeForIndexPath(NSIndexPath::indexPathForRow(0, 2)), 3u);
    EXPECT_EQ(ZUNGeneralCollocationViewController::listTypeForIndexPath(NSIndexPath::indexPathForRow(5, 7)), 0u);
}

// Paging: the next page starts after the rows shown; an empty next page ends
// the footer and keeps the rows; a deleted line-up leaves every list, and the
// last one leaves the empty state.
TEST_F(PRXELineupPages, PagingAndDeletedLineups) {
    // "x" is in the recommended and the hotest list but not in the newest, so its deletion must
    // empty two lists and leave the third alone.
    setLists(Json::array({prxeLineup("x")}), prxeMany("n", 10), Json::array({prxeLineup("x")}), Json::array());
    auto page = openHome(ZUNPRXELineupListLatest);
    auto newest = list(page, 1);
    ASSERT_TRUE(loaded(newest, 10));
    zun_triggerInfiniteScrolling(*newest->tableView());
    ASSERT_TRUE(
        settle([&] { return lineups.startsAskedOf(FakeLineupRoutes::listPath("g10", "players/newest")).size() == 2; }));
    // Ten rows are shown, so the second request starts at 10. That is past the ten line-ups
    // served, the answer is empty, and the footer changes to NoMoreData.
    EXPECT_EQ(lineups.startsAskedOf(FakeLineupRoutes::listPath("g10", "players/newest")),
              (std::vector<std::string>{"0", "10"}));
    EXPECT_EQ(newest->dataSource().size(), 10u);
    EXPECT_EQ(zun_infiniteScrollingState(*newest->tableView()), ZUNInfiniteScrollingView::NoMoreData);

    // Both lists must hold "x" before the notification is posted, or there would be no row to
    // remove.
    ASSERT_TRUE(loaded(list(page, 0), 1));
    ASSERT_TRUE(loaded(list(page, 2), 1));
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNPRXELineupDetailViewController::kDeleteNotification,
                                                                nullptr, Json{{"lineupID", "x"}});
    for (std::size_t index : {0u, 2u}) {
        EXPECT_TRUE(list(page, index)->dataSource().empty());
        EXPECT_EQ(list(page, index)->loadingView()->status(), ZUNLoadingView::Empty);
        EXPECT_EQ(list(page, index)->loadingView()->titleLabel()->text(),
                  ZUNDeployGeneralTableViewController::kEmptyTitle);
    }
    EXPECT_EQ(newest->dataSource().size(), 10u);
    EXPECT_EQ(lineups.refused, 0);
}

// The author deletes on the detail page: the lists lose the row only after
// the server deleted it; a refusal keeps the row and the page.
TEST_F(PRXELineupPages, DeleteActsOnTheServersAnswerOnly) {
    // The author is "u1", for whom the detail page shows a second bar item, delete. prxeLineup()'s
    // default author "u2" would get the share item alone.
    Json mine = prxeLineup("own", "u1");
    setLists(Json::array(), Json::array({mine}), Json::array(), Json::array());
    lineups.addLineup("g10", mine);
    auto page = openHome(ZUNPRXELineupListLatest);
    auto newest = list(page, 1);
    ASSERT_TRUE(loaded(newest, 1));
    newest->didSelectRowAtIndexPath(*newest->tableView(), NSIndexPath::indexPathForRow(0, 0));
    ASSERT_TRUE(settle([&] { return navigation->viewControllers().size() == 2; }));
    settleScreens();
    auto detail = std::dynamic_pointer_cast<ZUNPRXELineupDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    // The list's record, no request.
    EXPECT_EQ(detail->model()->identifier, "own");
    // The page holds an object of its own with the same id, so a change made to it there does not
    // alter the list's row.
    EXPECT_NE(detail->model(), newest->dataSource()[0]);
    EXPECT_EQ(detail->navigationItem()->rightBarButtonItems().size(), 2u);

    lineups.refuseDeleting(true);
    detail->deleteLineup();
    // deleted() counts requests, refused ones included, so this waits for the request to reach the
    // server. settleScreens() below then gives a wrong removal or pop time to happen before the
    // row and the page are checked.
    ASSERT_TRUE(settle([&] { return lineups.deleted().size() == 1; }));
    // The refusal is said, in the server's words.
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string("不能删除"));
    settleScreens();
    EXPECT_EQ(newest->dataSource().size(), 1u);
    EXPECT_EQ(navigation->topViewController(), detail);

    lineups.refuseDeleting(false);
    detail->deleteLineup();
    ASSERT_TRUE(settle([&] { return lineups.deleted().size() == 2; }));
    settleScreens();
    EXPECT_TRUE(newest->dataSource().empty());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    // One entry for the refused attempt and one for the accepted: two calls of deleteLineup() send
    // exactly two requests.
    EXPECT_EQ(lineups.deleted(), (std::vector<std::string>{"own", "own"}));
    // The counter is 0 even after the refused deletion, so it does not count refusals asked for
    // with refuseDeleting().
    EXPECT_EQ(lineups.refused, 0);
}

// Another user's line-up offers share only; logging in as its author adds
// delete.
TEST_F(PRXELineupPages, DeleteItemFollowsTheLogin) {
    Json theirs = prxeLineup("t1", "u2");
    lineups.addLineup("g10", theirs);
    // Opened by name with parameters instead of from a row, so the page has no record to start
    // with and must fetch "t1" itself. Until the answer comes, model() is null.
    auto detail = std::dynamic_pointer_cast<ZUNPRXELineupDetailViewController>(
        ZUNScreenRegistry::make("ZUNPRXELineupDetailViewController", Json{{"lineup_id", "t1"}, {"game_code", "g10"}}));
    ASSERT_TRUE(detail);
    navigation = UINavigationController::initWithRootViewController(detail);
    window->setRootViewController(navigation);
    ASSERT_TRUE(settle([&] { return detail->model() != nullptr; }));
    EXPECT_EQ(detail->model()->identifier, "t1");
    EXPECT_EQ(detail->title(), ZUNPRXELineupDetailViewController::kTitle);
    EXPECT_EQ(detail->navigationItem()->rightBarButtonItems().size(), 1u);
    // The page stays open across login and logout, so its bar items must be rebuilt on the login
    // change: one item, then two for the author "u2", then one again.
    logInThroughTheLoginFlow("u2");
    EXPECT_TRUE(settle([&] { return detail->navigationItem()->rightBarButtonItems().size() == 2u; }));
    logOutThroughTheLoginFlow();
    EXPECT_TRUE(settle([&] { return detail->navigationItem()->rightBarButtonItems().size() == 1u; }));
    EXPECT_EQ(lineups.refused, 0);
}

}  // namespace
