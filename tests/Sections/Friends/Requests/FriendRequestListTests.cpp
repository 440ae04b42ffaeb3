// The friend-request count check and versions, and the request screen
// against the strict fake application server: pages, the badge, the stored
// version, relation changes heard from elsewhere and accepting a request.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../Manager/FriendRequestTestSupport.h"
#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"
#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"
#include "Sections/Friends/Requests/ZUNFriendRequestTableViewCell.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

using Screen = ZUNFriendRequestListViewController;
constexpr const char* kFriendRequestStoredKey = "ZUNFriendRequestListViewControllerVersionPrefixu-me";

Json friendRequestRecord(const std::string& id, const std::string& user, const std::string& status = "init") {
    return Json{{"request_id", id}, {"user", {{"_id", user}, {"nickname", "nick " + user}}}, {"status", status}};
}

// Answers GET "/friends/requests/" by the page asked: the head refresh asks
// 30 from 0, pages ask 10.
void friendRequestAnswerPages(FakeApplicationServer& server, Json firstPage, Json head = Json()) {
    server.answer("GET", "/friends/requests/", [firstPage, head](const FakeApplicationRequest& request) {
        if (request.queryItem("span") == "30" && !head.is_null()) return head;
        if (request.queryItem("start") == "0") return firstPage;
        return Json{{"status", "ok"}, {"requests", Json::array()}};
    });
}

TEST(FriendRequestVersions, NumbersCompareAsNumbers) {
    struct Case {
        const char* candidate;
        std::optional<std::string> current;
        bool newer;
    };
    const Case cases[] = {
        {"10", "9", true},         {"9", "10", false}, {"10", "10", false}, {"100", "99", true},       {"b", "a", true},
        {"a", std::nullopt, true}, {"1", "", true},    {"", "1", false},    {"", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Screen::isNewerVersion(c.candidate, c.current), c.newer)
            << c.candidate << " against " << c.current.value_or("(none)");
    }
}

class FriendRequestListTest : public FriendRequestBadgeTest {
protected:
    void SetUp() override {
        FriendRequestBadgeTest::SetUp();
        updates = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNFriendRequestListUpdateNotification, Screen::friendRequestListNotificationSender(), nullptr,
            [this](const NSNotification&) { ++updatesHeard; });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(updates);
        FriendRequestBadgeTest::TearDown();
    }
    static void store(const std::string& version) {
        ASSERT_TRUE(NSUserDefaults::standardUserDefaults()->setObject(Json(version), kFriendRequestStoredKey));
    }
    static std::optional<std::string> stored() {
        return NSUserDefaults::standardUserDefaults()->stringForKey(kFriendRequestStoredKey);
    }
    std::optional<bool> check() {
        std::optional<bool> result;
        Screen::checkFriendRequestCountWithCompletion([&](bool ok) { result = ok; });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return result;
    }
    // A screen on a navigation controller in the window, its first page in.
    std::shared_ptr<Screen> showScreen() {
        auto screen = std::make_shared<Screen>();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        AppWindowTestDelegate::install(window);
        window->setRootViewController(ZUNUINavigationController::initWithRootViewController(screen));
        window->makeKeyAndVisible();
        runUntilIdle();
        EXPECT_TRUE(runUntil([&] { return server.requestCount() > 0 && screen->loadingView()->isHidden(); }));
        runUntilIdle();
        return screen;
    }

    int updatesHeard = 0;
    std::shared_ptr<NSObject> updates;
    std::shared_ptr<UIWindow> window;
};

TEST_F(FriendRequestListTest, TheCountCheckSetsTheBadgeOnlyFromAVersionStillStored) {
    // No version stored: the badge is left alone, nothing is sent as the
    // last version.
    server.answer("GET", "/friends/requests/new_count", Json{{"status", "ok"}, {"count", 4}});
    EXPECT_EQ(check(), true);
    EXPECT_EQ(badgeCount, std::nullopt);
    EXPECT_EQ(updatesHeard, 1);
    EXPECT_EQ(server.requests().back().query, std::nullopt);

    store("9");
    server.answer("GET", "/friends/requests/new_count", Json{{"status", "ok"}, {"count", 3}});
    EXPECT_EQ(check(), true);
    EXPECT_EQ(server.requests().back().queryItem("last_version"), "9");
    EXPECT_EQ(badgeCount, 3);

    // The user saw a newer list while the check ran.
    server.answer("GET", "/friends/requests/new_count", [](const FakeApplicationRequest&) {
        EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->setObject(Json("10"), kFriendRequestStoredKey));
        return Json{{"status", "ok"}, {"count", 7}};
    });
    EXPECT_EQ(check(), true);
    EXPECT_EQ(badgeCount, 3);

    server.setFailure(FakeApplicationServer::Failure::ServerErrorHTML);
    EXPECT_EQ(check(), false);
    EXPECT_EQ(updatesHeard, 4);
}

TEST_F(FriendRequestListTest, ALateOlderVersionNeverReplacesANewerOne) {
    store("9");
    badgeCount = 5;
    const Json head{{"status", "ok"},
                    {"version", "9"},
                    {"requests", {friendRequestRecord("r0", "u-0"), friendRequestRecord("r1", "u-1")}}};
    friendRequestAnswerPages(
        server, Json{{"status", "ok"}, {"version", "10"}, {"requests", {friendRequestRecord("r1", "u-1")}}}, head);
    auto screen = showScreen();
    EXPECT_EQ(screen->data().size(), 1u);
    EXPECT_EQ(stored(), "10");
    EXPECT_EQ(badgeCount, 0);

    // A refresh of the head whose answer carries an older version.
    badgeCount = 2;
    const auto before = server.requestCount();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendRequestListUpdateNotification,
                                                                Screen::friendRequestListNotificationSender());
    ASSERT_TRUE(server.waitForRequests(before + 1));
    runUntilIdle();
    ASSERT_TRUE(runUntil([&] { return screen->data().size() == 2; }));
    EXPECT_EQ(screen->data()[0]->identifier, "r0");
    EXPECT_EQ(stored(), "10");
    EXPECT_EQ(screen->targetVersion(), std::nullopt);
    EXPECT_EQ(badgeCount, 2);
    EXPECT_EQ(screen->start(), 1);
}

TEST_F(FriendRequestListTest, RelationChangesFromElsewhereUpdateOrDropTheRow) {
    friendRequestAnswerPages(
        server,
        Json{{"status", "ok"}, {"requests", {friendRequestRecord("r1", "u-1"), friendRequestRecord("r2", "u-2")}}});
    auto screen = showScreen();
    ASSERT_EQ(screen->data().size(), 2u);
    auto post = [](const std::string& user, const std::string& relation, const std::shared_ptr<NSObject>& object) {
        ZUNFriendRelations::postFriendListChangedNotification(user, relation, object);
    };

    // The screen's own change is ignored.
    post("u-1", "none", screen);
    EXPECT_EQ(screen->data().size(), 2u);

    post("u-2", "friend", std::make_shared<NSObject>());
    EXPECT_TRUE(screen->data()[1]->accepted());
    runUntilIdle();
    auto cell = std::dynamic_pointer_cast<ZUNFriendRequestTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->rightLabel()->isHidden());
    EXPECT_TRUE(cell->rightButton()->isHidden());

    post("u-1", "none", std::make_shared<NSObject>());
    ASSERT_EQ(screen->data().size(), 1u);
    EXPECT_EQ(screen->data()[0]->identifier, "r2");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(FriendRequestListTest, AcceptingSendsTheRequestBackAndMarksTheRow) {
    friendRequestAnswerPages(server, Json{{"status", "ok"}, {"requests", {friendRequestRecord("r1", "u-1")}}});
    server.answer("POST", "/friends/requests/u-1", Json{{"status", "ok"}, {"friend", true}});
    auto screen = showScreen();
    auto cell = std::dynamic_pointer_cast<ZUNFriendRequestTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(cell);
    std::vector<std::shared_ptr<NSObject>> changeObjects;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNFriendListChangedRemoteNotificationName, nullptr, nullptr,
        [&](const NSNotification& note) { changeObjects.push_back(note.object()); });

    cell->buttonTouched();
    EXPECT_TRUE(screen->loadingFlags()[0]);
    EXPECT_FALSE(screen->canEditRowAtIndexPath(*screen->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    // The spinner's start plays in four steps of 0.2 s before the request goes.
    for (int step = 0; step < 5; ++step) advance(0.2);
    ASSERT_TRUE(runUntil([&] { return !changeObjects.empty(); }));
    for (int step = 0; step < 10; ++step) advance(0.2);
    runUntilIdle();
    EXPECT_FALSE(screen->loadingFlags()[0]);
    EXPECT_TRUE(screen->data()[0]->accepted());
    EXPECT_EQ(changeObjects, std::vector<std::shared_ptr<NSObject>>{screen});
    EXPECT_FALSE(cell->rightLabel()->isHidden());
    EXPECT_TRUE(cell->rightButton()->isHidden());
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace
