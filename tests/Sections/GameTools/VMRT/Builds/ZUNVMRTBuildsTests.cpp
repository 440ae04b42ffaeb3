#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeCommentListRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoLoginFlowServices.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTDetailViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewController.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTOperationView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "VMRTBuildsTestSupport.h"

namespace {

using List = ZUNVMRTListTableViewController;
using Detail = ZUNVMRTDetailViewController;

class VMRTBuilds : public VMRTBuildsTest {
protected:
    std::shared_ptr<List> openList(std::uint64_t type) {
        auto list = List::initWithType(type);
        navigation = UINavigationController::initWithRootViewController(list);
        window->setRootViewController(navigation);
        runUntilIdle();
        return list;
    }
    static bool loaded(const std::shared_ptr<List>& list, std::size_t rows) {
        return settle([&] {
            return list->dataSource().size() == rows &&
                   list->tableView()->numberOfRowsInSection(0) == static_cast<NSInteger>(rows);
        });
    }
    static std::shared_ptr<ZUNVMRTListTableViewCell> row(const std::shared_ptr<List>& list, NSInteger index) {
        return std::dynamic_pointer_cast<ZUNVMRTListTableViewCell>(
            list->cellForRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(index, 0)));
    }
    std::shared_ptr<Detail> openDetailFromRow(const std::shared_ptr<List>& list) {
        list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(0, 0));
        EXPECT_TRUE(
            settle([&] { return std::dynamic_pointer_cast<Detail>(navigation->topViewController()) != nullptr; }));
        return std::dynamic_pointer_cast<Detail>(navigation->topViewController());
    }
    std::vector<std::string> rightItemTitles(const std::shared_ptr<Detail>& detail) {
        std::vector<std::string> kinds;
        for (const auto& item : detail->navigationItem()->rightBarButtonItems())
            kinds.push_back(item ? "item" : "none");
        return kinds;
    }
};

// Each tab asks its own path with the server's list type; any type other
// than 0 and 2 is the players' newest list.
TEST_F(VMRTBuilds, EachTypeAsksItsList) {
    struct Case {
        std::uint64_t type;
        const char* kind;
        const char* server;
    };
    for (const Case& c : {Case{0, "recommend", "system"}, Case{1, "players/newest", "latest"}, Case{2, "mine", "mine"},
                          Case{7, "players/newest", "latest"}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(List::typeStringFromType(c.type), c.server);
        lineups.setList("l10", c.kind, builds("b", 2));
        auto list = openList(c.type);
        ASSERT_TRUE(loaded(list, 2));
        EXPECT_EQ(lineups.startsAskedOf(FakeLineupRoutes::listPath("l10", c.kind)).back(), "0");
    }
    EXPECT_EQ(lineups.refused, 0);
}

// Pages of ten: a short page does not end the list; only an empty next page
// does. The next start counts the rows shown.
TEST_F(VMRTBuilds, PagingEndsOnlyOnAnEmptyNextPage) {
    lineups.setList("l10", "players/newest", builds("n", 13));
    auto list = openList(1);
    ASSERT_TRUE(loaded(list, 10));
    EXPECT_FALSE(list->loadingView() && list->loadingView()->status() == ZUNLoadingView::Empty);
    zun_triggerInfiniteScrolling(*list->tableView());
    ASSERT_TRUE(loaded(list, 13));
    EXPECT_EQ(list->startCount(), 13);
    zun_triggerInfiniteScrolling(*list->tableView());
    ASSERT_TRUE(
        settle([&] { return lineups.startsAskedOf(FakeLineupRoutes::listPath("l10", "players/newest")).size() == 3; }));
    runUntilIdle();
    EXPECT_EQ(lineups.startsAskedOf(FakeLineupRoutes::listPath("l10", "players/newest")),
              (std::vector<std::string>{"0", "10", "13"}));
    EXPECT_EQ(list->dataSource().size(), 13u);
    EXPECT_EQ(lineups.refused, 0);
}

// An empty first page shows the empty state and turns pull-to-refresh off.
TEST_F(VMRTBuilds, AnEmptyListSaysSo) {
    lineups.setList("l10", "mine", Json::array());
    auto list = openList(2);
    ASSERT_TRUE(settle([&] { return list->loadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(list->loadingView()->titleLabel()->text(), List::kEmptyTitle);
    // The page has come, so the list has its (empty) rows.
    EXPECT_TRUE(list->hasDataSource());
    EXPECT_FALSE(zun_pullToRefreshEnabled(*list->tableView()));
}

// A row shows the build: the simplified time with its prefix, the title, the
// attributes on the card and the active skills in the grid; an editors'
// build shows the editors' name and a header that does not react.
TEST_F(VMRTBuilds, RowsShowTheBuild) {
    Json list = Json::array({buildObject("c0", 3, 0), buildObject("c1", 3, 1), buildObject("e0", 3, 0, "")});
    lineups.setList("l10", "recommend", list);
    auto page = openList(0);
    ASSERT_TRUE(loaded(page, 3));
    struct Case {
        NSInteger index;
        const char* prefix;
    };
    for (const Case& c : {Case{0, "发布于 "}, Case{1, "最新评论 "}}) {
        auto cell = row(page, c.index);
        ASSERT_TRUE(cell);
        const auto& record = page->dataSource()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(cell->userHeaderControl()->publishDateLabel()->text(),
                  std::string(c.prefix) + record->simplifiedTimeString.value_or(""));
    }
    auto cell = row(page, 0);
    EXPECT_EQ(cell->lineupLabel()->text(), "搭配c0");
    EXPECT_EQ(cell->collectionViewCellDataSourceSingle().size(), 1u);
    EXPECT_FALSE(cell->operationView()->isHidden());
    EXPECT_EQ(cell->operationView()->model(), page->dataSource()[0]);
    auto editors = row(page, 2);
    EXPECT_EQ(editors->userHeaderControl()->nickname(), ZUNVMRTListTableViewCell::kEditorsName);
    EXPECT_FALSE(editors->userHeaderControl()->isEnabled());
    EXPECT_EQ(page->heightForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(0, 0)),
              page->dataSource()[0]->cellFrame->cellHeight);

    cell->showMaskLayer();
    auto first = cell->maskLayer();
    cell->showMaskLayer();
    EXPECT_NE(cell->maskLayer(), first);
    EXPECT_FALSE(first->superlayer());
    cell->hideMaskLayer();
    EXPECT_FALSE(cell->maskLayer());
}

// A failed pull-to-refresh keeps the rows and shows why.
TEST_F(VMRTBuilds, AFailedRefreshKeepsTheRows) {
    lineups.setList("l10", "players/newest", builds("n", 2));
    auto list = openList(1);
    ASSERT_TRUE(loaded(list, 2));
    server.answer("GET", FakeLineupRoutes::listPath("l10", "players/newest"), [](const FakeApplicationRequest&) {
        return Json{{"status", "busy"}, {"message", "服务器忙"}};
    });
    list->refreshDataAndRemoveAll(false);
    list->loadData();
    runUntilIdle();
    ASSERT_TRUE(
        settle([&] { return lineups.startsAskedOf(FakeLineupRoutes::listPath("l10", "players/newest")).size() >= 1; }));
    EXPECT_EQ(list->dataSource().size(), 2u);
}

// The build page opened from a row works on a copy; its like reaches the
// row once (the count goes up by one, not two) after the server took it.
TEST_F(VMRTBuilds, TheDetailPagesLikeReachesTheRowOnce) {
    lineups.setList("l10", "players/newest", builds("n", 1));
    lineups.addLineup("l10", buildObject("n0"));
    FakeCommentListRoutes comments{server, "lineup", "n0"};
    auto list = openList(1);
    ASSERT_TRUE(loaded(list, 1));
    auto detail = openDetailFromRow(list);
    ASSERT_TRUE(detail);
    auto record = list->dataSource()[0];
    EXPECT_NE(detail->model(), record);
    EXPECT_EQ(detail->title(), Detail::kTitle);
    EXPECT_FALSE(detail->loadingView());
    ASSERT_TRUE(detail->likeButton());
    detail->likeButtonAction(detail->likeButton()->button());
    ASSERT_TRUE(settle([&] { return lineups.liked("n0"); }));
    runUntilIdle();
    EXPECT_TRUE(record->liked);
    EXPECT_EQ(record->likeCount, 4);
    EXPECT_EQ(detail->model()->likeCount, 4);
    auto cell = std::dynamic_pointer_cast<ZUNVMRTListTableViewCell>(
        list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->operationView()->likeButton()->liked());
    EXPECT_EQ(cell->operationView()->likeButton()->count(), 4u);
}

// A like the server refuses, or one made offline, changes nothing: neither
// the page's record nor the row's.
TEST_F(VMRTBuilds, ARefusedOrOfflineLikeChangesNothing) {
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "refused");
        lineups.setList("l10", "players/newest", builds("n", 1));
        lineups.addLineup("l10", buildObject("n0"));
        FakeCommentListRoutes comments{server, "lineup", "n0"};
        auto list = openList(1);
        ASSERT_TRUE(loaded(list, 1));
        auto detail = openDetailFromRow(list);
        ASSERT_TRUE(detail);
        if (offline) {
            goOffline();
        } else {
            lineups.refuseLikesWith("server busy");
        }
        detail->likeButtonAction(detail->likeButton()->button());
        runUntilIdle();
        ASSERT_TRUE(settle([] { return true; }));
        EXPECT_FALSE(detail->model()->liked);
        EXPECT_EQ(detail->model()->likeCount, 3);
        EXPECT_FALSE(list->dataSource()[0]->liked);
        EXPECT_EQ(list->dataSource()[0]->likeCount, 3);
        EXPECT_FALSE(lineups.liked("n0"));
        lineups.refuseLikesWith(std::nullopt);
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        ASSERT_TRUE(runUntil([&] { return NetworkReachabilityManager::sharedManager()->isReachable(); }));
    }
}

// Only the owner sees the delete item. Logging in while the page is open
// goes the device's way: the login is announced first and the profile, which
// says who owns the build, arrives after it; the page follows both, and a
// logout takes the item away again.
TEST_F(VMRTBuilds, OnlyTheOwnerCanDelete) {
    lineups.addLineup("l10", buildObject("m1", 1, 0, "u1"));
    FakeCommentListRoutes comments{server, "lineup", "m1"};
    logOut();
    auto detail = std::dynamic_pointer_cast<Detail>(
        ZUNScreenRegistry::make("ZUNVMRTDetailViewController", Json{{"game_code", "l10"}, {"lineup_id", "m1"}}));
    ASSERT_TRUE(detail);
    navigation = UINavigationController::initWithRootViewController(detail);
    window->setRootViewController(navigation);
    ASSERT_TRUE(settle([&] { return detail->model() != nullptr; }));
    EXPECT_EQ(detail->navigationItem()->rightBarButtonItems().size(), 1u);

    ZUNUserInfoLoginFlowServices::install();
    server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u1"}, {"nickname", "u1"}});
    auto sdkUser = std::make_shared<CorvaneCoinrailUser>();
    sdkUser->uid = "u1";
    sdkUser->deviceId = "d1";
    sdkUser->token = "t1";
    sdkUser->username = "u1@lantingmail.com";
    ZUNLoginManager::manager()->userDidLogin(sdkUser);
    ASSERT_TRUE(settle([&] { return detail->navigationItem()->rightBarButtonItems().size() == 2u; }));
    ASSERT_TRUE(ZUNUserInfoManager::manager()->userInfo());
    EXPECT_EQ(ZUNUserInfoManager::manager()->userInfo()->userId, std::optional<std::string>("u1"));

    ZUNLoginManager::manager()->logout();
    ASSERT_TRUE(settle([&] { return detail->navigationItem()->rightBarButtonItems().size() == 1u; }));
    ZUNLoginManager::manager()->setFlowServices(nullptr);

    EXPECT_TRUE(detail->loadingView()->isHidden());
    EXPECT_TRUE(detail->headerCell()->operationView()->isHidden());
    EXPECT_EQ(detail->headerCell()->frame().size.height,
              detail->buildModel()->cellFrame->fullCellHeightWithShowAllSkills);
    EXPECT_EQ(detail->headerCell()->userHeaderControl()->publishDateLabel()->text(),
              detail->model()->createTimeString.value_or(""));
}

TEST_F(VMRTBuilds, ADeletedBuildSaysSo) {
    auto detail = std::dynamic_pointer_cast<Detail>(
        ZUNScreenRegistry::make("ZUNVMRTDetailViewController", Json{{"game_code", "l10"}, {"lineup_id", "gone"}}));
    navigation = UINavigationController::initWithRootViewController(detail);
    window->setRootViewController(navigation);
    ASSERT_TRUE(
        settle([&] { return detail->loadingView() && detail->loadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(detail->loadingView()->titleLabel()->text(), Detail::kDeletedTitle);
    EXPECT_FALSE(detail->model());
    EXPECT_TRUE(detail->navigationItem()->rightBarButtonItems().empty());
}

// A refused deletion leaves the page open and the row in the list; an
// accepted one drops the row from every list and closes the page.
TEST_F(VMRTBuilds, DeletionActsOnTheServersSuccessOnly) {
    lineups.setList("l10", "mine", builds("m", 2, "u1"));
    lineups.setList("l10", "players/newest", builds("m", 2, "u1"));
    for (const auto& object : builds("m", 2, "u1")) lineups.addLineup("l10", object);
    FakeCommentListRoutes comments{server, "lineup", "m0"};
    auto other = List::initWithType(1);
    other->view();
    ASSERT_TRUE(loaded(other, 2));
    auto list = openList(2);
    ASSERT_TRUE(loaded(list, 2));
    auto detail = openDetailFromRow(list);
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->navigationItem()->rightBarButtonItems().size(), 2u);

    lineups.refuseDeleting(true);
    detail->deleteLineup();
    ASSERT_TRUE(settle([&] { return lineups.deleted().size() == 1; }));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), detail);
    EXPECT_EQ(list->dataSource().size(), 2u);
    EXPECT_EQ(other->dataSource().size(), 2u);

    lineups.refuseDeleting(false);
    detail->deleteLineup();
    ASSERT_TRUE(settle([&] { return list->dataSource().size() == 1; }));
    EXPECT_EQ(lineups.deleted(), (std::vector<std::string>{"m0", "m0"}));
    EXPECT_EQ(list->dataSource()[0]->identifier, "m1");
    EXPECT_EQ(other->dataSource().size(), 1u);
    advance(1);
    ASSERT_TRUE(settle([&] { return navigation->topViewController() == list; }));
    EXPECT_EQ(lineups.refused, 0);
}

}  // namespace
