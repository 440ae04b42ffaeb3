// The flower account: its count banner, the received-flower records and
// rows, the received screen (its two lists, the record version and the
// unread badge) and the giveable screen, against the strict flower routes.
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
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountHeaderView.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerAccountViewController.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedTableViewCell.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerReceivedViewController.h"
#include "Sections/Presents/FlowerAccount/ZUNPresentFlowerRewardedViewController.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerReceivedRecordModel.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Received = ZUNPresentFlowerReceivedViewController;
using Record = ZUNPresentFlowerReceivedRecordModel;

Json sender(const std::string& id, const char* status = "") {
    return Json{{"_id", id}, {"nickname", "玩家" + id}, {"status_cert", status}};
}

Json rankingRows(int from, int to) {
    Json rows = Json::array();
    for (int i = from; i < to; ++i) rows.push_back({{"user", sender("s" + std::to_string(i))}, {"count", 50 - i}});
    return rows;
}

// MARK: Banner, records and rows

TEST(FlowerAccountHeader, TheCountIsAPlainDecimalAndTheTitleFollowsTheLabel) {
    auto header = std::make_shared<ZUNPresentFlowerAccountHeaderView>(CGRectMake(0, 0, 375, 94));
    struct Case {
        std::int64_t count;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0"}, Case{-3, "-3"}, Case{12345, "12345"}}) {
        header->setCount(c.count);
        EXPECT_EQ(header->count(), c.count);
        EXPECT_EQ(header->flowerCountLabel()->text(), c.shown);
    }
    header->setTitle(std::string("其他玩家送我的鲜花"));
    EXPECT_EQ(header->title(), "其他玩家送我的鲜花");
    header->setTitle(std::nullopt);
    EXPECT_FALSE(header->title().value_or("").size());
}

TEST(FlowerReceivedRecord, TheTypeDecidesTheCountLineAndTheTime) {
    struct Case {
        const char* name;
        Json type;  // null: no key
        std::int64_t expectedType;
        std::string countLine;
        bool timeShown;
    };
    const Case cases[] = {
        {"a ranking entry", Json(), Record::kRanking, "送我12朵", false},
        {"a thread reward", "thread_rewarded", Record::kThreadRewarded, "悬赏5朵", true},
        {"a plain gift", "flower", Record::kGift, "送我", true},
        {"a number", 2, Record::kRanking, "送我12朵", false},
        {"an empty text", "", Record::kRanking, "送我12朵", false},
    };
    auto cell = std::make_shared<ZUNPresentFlowerReceivedTableViewCell>(
        UITableViewCellStyleDefault, ZUNPresentFlowerReceivedTableViewCell::kReuseIdentifier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json{{"user", sender("a")}, {"count", 12}, {"flower_count", 5}, {"time", 1700000000}};
        if (!c.type.is_null()) json["type"] = c.type;
        auto record = JSONAdapter::modelOfClass<Record>(json);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->type, c.expectedType);
        cell->setData(record);
        EXPECT_EQ(cell->countLabel()->text(), c.countLine);
        EXPECT_EQ(!cell->timeLabel()->isHidden(), c.timeShown);
        if (c.timeShown) {
            EXPECT_FALSE(cell->timeLabel()->text().value_or("").empty());
        }
    }
    // A null type reads as a ranking entry too.
    auto nullType = JSONAdapter::modelOfClass<Record>(Json{{"type", nullptr}, {"count", 1}});
    ASSERT_TRUE(nullType);
    EXPECT_EQ(nullType->type, Record::kRanking);
}

// Counts are a number's whole part; beyond the 64-bit range they saturate
// (a cast of 1e20 was undefined), and anything but a number is 0.
TEST(FlowerReceivedRecord, CountsBeyondTheRangeSaturate) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    const std::pair<Json, std::int64_t> cases[] = {
        {Json(12), 12},
        {Json(7.9), 7},
        {Json(-7.9), -7},
        {Json(1e20), kMost},
        {Json(-1e20), kLeast},
        {Json(1e308), kMost},
        {Json(-1e308), kLeast},
        {Json(std::uint64_t{18446744073709551615u}), kMost},
        {Json("12"), 0},
        {Json(true), 0},
        {Json(), 0},
    };
    for (const auto& [number, expected] : cases) {
        SCOPED_TRACE(number.dump());
        auto record = JSONAdapter::modelOfClass<Record>(
            Json{{"count", number}, {"flower_count", number}, {"time", 1700000000}, {"type", "thread_rewarded"}});
        ASSERT_TRUE(record);
        EXPECT_EQ(record->count, expected);
        EXPECT_EQ(record->flowerCount, expected);
    }
}

TEST(FlowerReceivedRecord, OnlyAVerifiedSenderShowsTheBadgeAndItsWideTouchArea) {
    auto cell = std::make_shared<ZUNPresentFlowerReceivedTableViewCell>(
        UITableViewCellStyleDefault, ZUNPresentFlowerReceivedTableViewCell::kReuseIdentifier);
    cell->setFrame(CGRectMake(0, 0, 375, 92));
    for (const char* status : {"init", "reject", ""}) {
        cell->setData(JSONAdapter::modelOfClass<Record>(Json{{"user", sender("a", status)}}));
        EXPECT_TRUE(cell->authenticatedButton()->isHidden()) << status;
    }
    cell->setData(JSONAdapter::modelOfClass<Record>(Json{{"user", sender("a", "pass")}}));
    EXPECT_FALSE(cell->authenticatedButton()->isHidden());
    cell->layoutIfNeeded();
    const CGRect badge =
        cell->convertRectFrom(cell->authenticatedButton()->frame(), cell->authenticatedButton()->superview());
    const CGPoint centre = CGPointMake(CGRectGetMidX(badge), CGRectGetMidY(badge));
    EXPECT_EQ(cell->hitTest(CGPointMake(centre.x, centre.y - 40), nullptr), cell->authenticatedButton());
    EXPECT_EQ(cell->hitTest(CGPointMake(centre.x + 20, centre.y + 40), nullptr), cell->authenticatedButton());
    EXPECT_NE(cell->hitTest(CGPointMake(centre.x, centre.y + 46), nullptr), cell->authenticatedButton());
}

// MARK: The screens

class FlowerAccountTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        flowers = std::make_unique<FakeFlowerRoutes>(server);
        routes = std::make_unique<FakeFlowerBoardRoutes>(server);
        flowers->addUser("me", 3, 0);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        logIn("me");
    }
    void TearDown() override {
        EXPECT_TRUE(settle([] { return true; }));
        ApplicationServerTest::TearDown();
    }
    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = userId;
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    void show(const std::shared_ptr<UIViewController>& screen) {
        navigation = UINavigationController::initWithRootViewController(screen);
        window->setRootViewController(navigation);
        runUntilIdle();
    }
    static void chooseTab(const std::shared_ptr<Received>& screen, long index) {
        screen->tabControl()->setSelectedSegmentIndex(index);
        screen->tabControlValueChanged();
    }
    std::size_t recordRequests() const { return routes->count(FakeFlowerBoardRoutes::kReceivedRecordsPath); }
    static std::int32_t badge() { return ZUNMySpaceBadgeManager::manager()->flowerReceivedBadge(); }

    std::unique_ptr<FakeFlowerRoutes> flowers;
    std::unique_ptr<FakeFlowerBoardRoutes> routes;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(FlowerAccountTest, TheRankingPagesByTenAndSetsTheReceivedTotal) {
    routes->setReceivedRanking(rankingRows(0, 13), 40);
    auto screen = std::make_shared<Received>();
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->countRecords().size() == 10; }));
    EXPECT_EQ(screen->headerView()->count(), 40);
    EXPECT_EQ(ZUNPresentManager::manager()->receivedFlowerCount(), 40);
    EXPECT_EQ(screen->headerView()->superview(), screen->countTableView());
    zun_triggerInfiniteScrolling(*screen->countTableView());
    ASSERT_TRUE(runUntil([&] { return screen->countRecords().size() == 13; }));
    auto second = routes->requestsTo(FakeFlowerBoardRoutes::kReceivedRankingPath).at(1);
    EXPECT_EQ(second.queryItem("start"), "10");
    EXPECT_EQ(second.queryItem("span"), "10");
    zun_triggerInfiniteScrolling(*screen->countTableView());
    ASSERT_TRUE(runUntil(
        [&] { return zun_infiniteScrollingState(*screen->countTableView()) == ZUNInfiniteScrollingView::NoMoreData; }));
    EXPECT_EQ(routes->requestsTo(FakeFlowerBoardRoutes::kReceivedRankingPath).at(2).queryItem("start"), "13");
    // Records wait for their tab.
    EXPECT_EQ(recordRequests(), 0u);
}

// A received total and an unread count beyond every integer saturate: the
// header's count at the 64-bit bound, the badge at the 32-bit one.
TEST_F(FlowerAccountTest, TotalsAndUnreadCountsBeyondTheRangeSaturate) {
    routes->setReceivedRanking(rankingRows(0, 3), 1e20);
    auto screen = std::make_shared<Received>();
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->countRecords().size() == 3; }));
    EXPECT_EQ(screen->headerView()->count(), std::numeric_limits<std::int64_t>::max());
    routes->setUnread(std::nullopt, 1e20);
    Received::checkReceivedCount();
    ASSERT_TRUE(runUntil([&] { return badge() == std::numeric_limits<std::int32_t>::max(); }));
    routes->setUnread(std::nullopt, -1e20);
    Received::checkReceivedCount();
    ASSERT_TRUE(runUntil([&] { return badge() == std::numeric_limits<std::int32_t>::min(); }));
}

TEST_F(FlowerAccountTest, NoFlowersShowsTheEmptyRankingWithTheTabs) {
    routes->setReceivedRanking(Json::array(), 0);
    auto screen = std::make_shared<Received>();
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->countLoadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(screen->countLoadingView()->titleLabel()->text(), Received::kEmptyTitle);
    EXPECT_EQ(screen->headerView()->flowerCountLabel()->text(), "0");
    EXPECT_EQ(screen->tabControl()->superview(), screen->countTableView());
}

TEST_F(FlowerAccountTest, RecordsLoadOnceAndAFailedLoadShowsItsFailureAgainWithoutARequest) {
    routes->setReceivedRecords(Json::array({{{"user", sender("a")}, {"type", "flower"}, {"time", 1700000000}}}), "v1");
    auto screen = std::make_shared<Received>();
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->headerView()->superview() != nullptr; }));

    server.setFailure("GET", FakeFlowerBoardRoutes::kReceivedRecordsPath,
                      FakeApplicationServer::Failure::ServerErrorHTML);
    chooseTab(screen, 1);
    ASSERT_TRUE(runUntil([&] { return screen->timeLoadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_EQ(recordRequests(), 1u);
    chooseTab(screen, 0);
    chooseTab(screen, 1);
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 1u);
    EXPECT_EQ(screen->timeLoadingView()->status(), ZUNLoadingView::Failed);
    EXPECT_TRUE(screen->timeLoadingView()->superview());

    // A tap retries; once loaded, switching back and forth asks nothing.
    server.setFailure("GET", FakeFlowerBoardRoutes::kReceivedRecordsPath, FakeApplicationServer::Failure::None);
    screen->loadingViewDidTap(*screen->timeLoadingView());
    ASSERT_TRUE(runUntil([&] { return screen->timeRecords().size() == 1; }));
    chooseTab(screen, 0);
    chooseTab(screen, 1);
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 2u);
    EXPECT_EQ(screen->headerView()->superview(), screen->timeTableView());
}

TEST_F(FlowerAccountTest, TheVersionIsStoredOnlyWhileTheRecordsShowAndTheBadgeClearsEverywhere) {
    routes->setReceivedRecords(Json::array({{{"user", sender("a")}, {"type", "flower"}, {"time", 1700000000}}}), "v7");
    ZUNMySpaceBadgeManager::manager()->setFlowerReceivedBadge(3);
    auto account = ZUNPresentFlowerAccountViewController::initWithReceivedFlowerTab(true);
    show(account);
    runUntilIdle();
    auto screen = account->receivedViewController();
    EXPECT_EQ(account->receivedFlowerBadgeView()->badgeNumber(), 3u);
    EXPECT_EQ(screen->recordBadgeView()->badgeNumber(), 3u);
    EXPECT_FALSE(account->receivedViewController()->view()->isHidden());
    EXPECT_TRUE(account->rewardedViewController()->view()->isHidden());
    ASSERT_TRUE(runUntil([&] { return screen->headerView()->superview() != nullptr; }));

    // The records arrive after the user went back to the ranking: held, not
    // stored.
    routes->setReceivedRecords(Json::array({{{"user", sender("a")}, {"type", "flower"}, {"time", 1700000000}}}), "v7");
    server.holdRoute("GET", FakeFlowerBoardRoutes::kReceivedRecordsPath);
    chooseTab(screen, 1);
    chooseTab(screen, 0);
    server.releaseRoute("GET", FakeFlowerBoardRoutes::kReceivedRecordsPath);
    ASSERT_TRUE(runUntil([&] { return screen->targetRecordVersion().has_value(); }, 10));
    EXPECT_EQ(screen->targetRecordVersion(), "v7");
    EXPECT_FALSE(Received::recordVersionForCurrentUser());
    EXPECT_EQ(badge(), 3);

    chooseTab(screen, 1);
    EXPECT_EQ(Received::recordVersionForCurrentUser(), "v7");
    EXPECT_EQ(
        NSUserDefaults::standardUserDefaults()->stringForKey(std::string(Received::kRecordVersionPrefixKey) + "me"),
        "v7");
    EXPECT_EQ(badge(), 0);
    EXPECT_EQ(screen->recordBadgeView()->badgeNumber(), 0u);
    EXPECT_EQ(account->receivedFlowerBadgeView()->badgeNumber(), 0u);
}

TEST_F(FlowerAccountTest, TheUnreadCheckUsesEachUsersVersionAndDropsAnswersToAnOldOne) {
    flowers->addUser("you", 0, 0);
    routes->setUnread(std::nullopt, 4);
    routes->setUnread(std::string("v1"), 2);
    Received::checkReceivedCount();
    ASSERT_TRUE(runUntil([&] { return badge() == 4; }));
    EXPECT_FALSE(routes->requestsTo(FakeFlowerBoardRoutes::kUnreadCountPath).back().queryItem("params"));

    Received::setRecordVersionForCurrentUser("v1");
    Received::checkReceivedCount();
    ASSERT_TRUE(runUntil([&] { return badge() == 2; }));
    EXPECT_EQ(routes->requestsTo(FakeFlowerBoardRoutes::kUnreadCountPath).back().queryItem("params"), "v1");

    // Another user on the device has no version of their own.
    logIn("you");
    EXPECT_FALSE(Received::recordVersionForCurrentUser());
    logIn("me");
    EXPECT_EQ(Received::recordVersionForCurrentUser(), "v1");

    // The records are viewed while a check sent with v1 is under way: its
    // answer is dropped.
    ZUNMySpaceBadgeManager::manager()->setFlowerReceivedBadge(0);
    server.holdRoute("GET", FakeFlowerBoardRoutes::kUnreadCountPath);
    const auto asked = routes->count(FakeFlowerBoardRoutes::kUnreadCountPath);
    Received::checkReceivedCount();
    Received::setRecordVersionForCurrentUser("v2");
    ASSERT_TRUE(runUntil([&] { return routes->count(FakeFlowerBoardRoutes::kUnreadCountPath) == asked + 1; }));
    server.releaseRoute("GET", FakeFlowerBoardRoutes::kUnreadCountPath);
    // The held answer arrives (and is dropped) before nothing is under way.
    EXPECT_TRUE(settle([] { return true; }));
    EXPECT_EQ(badge(), 0);
}

TEST_F(FlowerAccountTest, TheGiveableCountFollowsTheStoreAndARiseReloadsQuietly) {
    routes->setRewardedRecords(Json::array({{{"desc", "每日登录奖励"}, {"time", 1700000000}}}));
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 3);
    auto screen = std::make_shared<ZUNPresentFlowerRewardedViewController>();
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->data().size() == 1; }));
    EXPECT_EQ(screen->headerView()->count(), 3);
    EXPECT_EQ(routes->count(FakeFlowerBoardRoutes::kRewardedPath), 1u);

    // A rise: banner and a quiet reload that fails leave the rows.
    server.setFailure("GET", FakeFlowerBoardRoutes::kRewardedPath, FakeApplicationServer::Failure::ServerErrorHTML);
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 8);
    EXPECT_EQ(screen->headerView()->count(), 8);
    ASSERT_TRUE(runUntil([&] { return routes->count(FakeFlowerBoardRoutes::kRewardedPath) == 2; }));
    runUntilIdle();
    EXPECT_EQ(screen->data().size(), 1u);
    EXPECT_NE(screen->loadingView()->status(), ZUNLoadingView::Failed);

    // A fall only changes the banner.
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 7);
    EXPECT_EQ(screen->headerView()->count(), 7);
    runUntilIdle();
    EXPECT_EQ(routes->count(FakeFlowerBoardRoutes::kRewardedPath), 2u);

    // A quiet reload answering no records keeps the rows.
    server.setFailure("GET", FakeFlowerBoardRoutes::kRewardedPath, FakeApplicationServer::Failure::None);
    routes->setRewardedRecords(Json::array());
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 9);
    ASSERT_TRUE(runUntil([&] { return routes->count(FakeFlowerBoardRoutes::kRewardedPath) == 3; }));
    runUntilIdle();
    EXPECT_EQ(screen->data().size(), 1u);
}

TEST_F(FlowerAccountTest, NoGiveableRecordsShowTheEmptyStateWithTheCountSet) {
    ZUNPresentManager::manager()->setFlowerCountForUser("me", 2);
    auto screen = std::make_shared<ZUNPresentFlowerRewardedViewController>();
    show(screen);
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Empty; }));
    EXPECT_EQ(screen->headerView()->count(), 2);
}

TEST_F(FlowerAccountTest, TheAccountOpensOnEitherTabAndBothChildrenLoadAtOnce) {
    for (bool received : {false, true}) {
        SCOPED_TRACE(received);
        const auto rewardedBefore = routes->count(FakeFlowerBoardRoutes::kRewardedPath);
        const auto rankingBefore = routes->count(FakeFlowerBoardRoutes::kReceivedRankingPath);
        auto account = ZUNPresentFlowerAccountViewController::initWithReceivedFlowerTab(received);
        show(account);
        EXPECT_EQ(account->segmentedControl()->selectedSegmentIndex(), received ? 1 : 0);
        EXPECT_EQ(account->receivedViewController()->view()->isHidden(), !received);
        EXPECT_EQ(account->rewardedViewController()->view()->isHidden(), received);
        ASSERT_TRUE(runUntil([&] {
            return routes->count(FakeFlowerBoardRoutes::kRewardedPath) == rewardedBefore + 1 &&
                   routes->count(FakeFlowerBoardRoutes::kReceivedRankingPath) == rankingBefore + 1;
        }));
        account->segmentedControl()->setSelectedSegmentIndex(received ? 0 : 1);
        account->segmentedControlValueChanged();
        EXPECT_EQ(account->receivedViewController()->view()->isHidden(), received);
    }
}

}  // namespace
