#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeZoneRoutes.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"

namespace {

using Manager = ZUNCurrentPlayerManager;

const std::string kGameKey = Manager::kCurrentGameKeyPrefix;
const std::string kRoleKey = Manager::kRoleIdForGameCodeDictKeyPrefix;

class CurrentPlayerZones : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ZUNShellServices::shared().installedAppsGameCode = [this] { return installed; };
        observer = NSNotificationCenter::defaultCenter()->addObserverForName(
            Manager::kZonesRefreshNotification, nullptr, nullptr, [this](const NSNotification& notification) {
                events.push_back("notification " + notification.userInfo()["status"].get<std::string>());
                lastNotificationInfo = notification.userInfo();
            });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(observer);
        ApplicationServerTest::TearDown();
    }

    static std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }
    static void store(const std::string& key, const Json& value) { defaults()->setObject(value, key); }
    static Json stored(const std::string& key) { return defaults()->objectForKey(key); }

    // One refresh, waited for; true when it succeeded.
    bool refresh() {
        std::optional<bool> outcome;
        Manager::manager()->refreshZonesWithSuccess([&](const auto&) { outcome = true; },
                                                    [&](const auto&) { outcome = false; });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
    static void login(const std::string& userId) {
        ZUNLoginManager::manager()->loginDidFinishWithUser(
            userId.empty() ? nullptr : std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
    }
    // Waits for the n-th refresh notification since the test began.
    void waitForNotifications(std::size_t count) {
        EXPECT_TRUE(runUntil([&] { return events.size() >= count; }));
    }

    FakeZoneRoutes routes{server};
    std::vector<std::string> installed;
    std::vector<std::string> events;
    Json lastNotificationInfo;
    std::shared_ptr<NSObject> observer;
};

TEST_F(CurrentPlayerZones, AsksWithTheInstalledGamesCodesAndWithoutAQueryWhenNoneIsInstalled) {
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1")}));
    ASSERT_TRUE(refresh());
    installed = {"g3", "a&b"};
    ASSERT_TRUE(refresh());

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/zones/");
    EXPECT_EQ(requests[0].query, std::nullopt);
    EXPECT_EQ(requests[1].query, "game_code=g3&game_code=a%26b");
    EXPECT_EQ(routes.codesAsked(), (std::vector<std::vector<std::string>>{{}, {"g3", "a&b"}}));
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(CurrentPlayerZones, MapsTheZonesInServerOrderAndFindsThemByCode) {
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g2"), FakeZoneRoutes::game("g1"), "not a zone"}));
    ASSERT_TRUE(refresh());
    const auto manager = Manager::manager();
    ASSERT_EQ(manager->zones().size(), 2u);
    EXPECT_EQ(manager->zones()[0]->code, "g2");
    EXPECT_EQ(manager->zones()[1]->code, "g1");
    EXPECT_TRUE(manager->hasGameCode("g1"));
    EXPECT_FALSE(manager->hasGameCode("g9"));
    EXPECT_FALSE(manager->hasGameCode(std::nullopt));
    EXPECT_EQ(manager->gameForCode("g1"), manager->zones()[1]);
}

TEST_F(CurrentPlayerZones, AStoredGameMissingFromTheNewListIsDroppedAndTheFirstZoneBecomesCurrent) {
    store(kGameKey, "gone");
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1"), FakeZoneRoutes::game("g2")}));
    ASSERT_TRUE(refresh());
    // The load dropped the stored code…
    EXPECT_TRUE(stored(kGameKey).is_null());
    // …and the next read makes the first zone current and stores it.
    const auto manager = Manager::manager();
    EXPECT_EQ(manager->currentGameCode(), "g1");
    EXPECT_EQ(stored(kGameKey), "g1");
    EXPECT_EQ(manager->currentGame()->code, "g1");

    // A stored code the list has stays current.
    manager->setCurrentGameCode("g2");
    ASSERT_TRUE(refresh());
    EXPECT_EQ(manager->currentGameCode(), "g2");
    EXPECT_EQ(stored(kGameKey), "g2");
}

TEST_F(CurrentPlayerZones, ALoadWithoutZonesLeavesNoCurrentGameOrRole) {
    store(kGameKey, "g1");
    routes.serveZones("", Json::array());
    ASSERT_TRUE(refresh());
    const auto manager = Manager::manager();
    EXPECT_TRUE(manager->zones().empty());
    EXPECT_EQ(manager->currentGameCode(), std::nullopt);
    EXPECT_EQ(manager->currentGame(), nullptr);
    EXPECT_EQ(manager->roleForCurrentGame(), nullptr);
    EXPECT_TRUE(stored(kGameKey).is_null());
}

TEST_F(CurrentPlayerZones, AVanishedRoleIsReplacedByTheFirstOrRemoved) {
    store(kRoleKey, Json{{"g1", "r-gone"}, {"g2", "r-gone"}});
    routes.serveZones(
        "", Json::array({FakeZoneRoutes::game("g1", {FakeZoneRoutes::role("r1"), FakeZoneRoutes::role("r2")}),
                         FakeZoneRoutes::game("g2"), FakeZoneRoutes::game("g3", {FakeZoneRoutes::role("r3")})}));
    ASSERT_TRUE(refresh());
    const auto manager = Manager::manager();

    // The stored id is answered as it is…
    EXPECT_EQ(manager->roleIdForGameCode("g1"), "r-gone");
    // …the role falls back to the first one, whose id replaces it.
    ASSERT_NE(manager->roleForGameCode("g1"), nullptr);
    EXPECT_EQ(manager->roleForGameCode("g1")->identifier, "r1");
    EXPECT_EQ(stored(kRoleKey)["g1"], "r1");
    // A game without roles loses the stale entry.
    EXPECT_EQ(manager->roleForGameCode("g2"), nullptr);
    EXPECT_FALSE(stored(kRoleKey).contains("g2"));
    // A game without a stored role: the first read stores its first role.
    EXPECT_EQ(manager->roleIdForGameCode("g3"), "r3");
    EXPECT_EQ(stored(kRoleKey)["g3"], "r3");
    // A chosen role is kept and answered.
    manager->setRoleId("r2", "g1");
    EXPECT_EQ(manager->roleForGameCode("g1")->identifier, "r2");
    EXPECT_EQ(manager->roleForCurrentGame()->identifier, "r2");  // g1 is the first zone
    EXPECT_EQ(stored(kRoleKey), (Json{{"g1", "r2"}, {"g3", "r3"}}));
}

TEST_F(CurrentPlayerZones, TheCallersBlockRunsBeforeTheNotification) {
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1")}));
    bool done = false;
    Manager::manager()->queryZonesWithSuccess(
        [&](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            events.push_back("success " + std::to_string((*response)["zones"].size()));
            done = true;
        },
        nullptr);
    ASSERT_TRUE(runUntil([&] { return done && !events.empty(); }));
    runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "success 1", "notification ZUNCurrentPlayerManagerZonesRefreshNotificationSuccess"}));
    EXPECT_EQ(lastNotificationInfo, (Json{{"status", "ZUNCurrentPlayerManagerZonesRefreshNotificationSuccess"}}));

    events.clear();
    routes.failZones("", "zones closed", "专区维护中");
    Manager::manager()->queryZonesIgnoreCache(
        true, [&] { events.push_back("start"); }, [&] { events.push_back("end"); }, nullptr,
        [&](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            events.push_back("failure " + failure->status().value_or(""));
        });
    ASSERT_TRUE(runUntil([&] {
        return std::any_of(events.begin(), events.end(),
                           [](const std::string& event) { return event.rfind("notification", 0) == 0; });
    }));
    runUntilIdle();
    std::erase(events, "end");
    EXPECT_EQ(events,
              (std::vector<std::string>{"start", "failure zones closed",
                                        "notification ZUNCurrentPlayerManagerZonesRefreshNotificationFailure"}));
    EXPECT_EQ(lastNotificationInfo, (Json{{"status", "ZUNCurrentPlayerManagerZonesRefreshNotificationFailure"},
                                          {"data", {{"status", "zones closed"}, {"message", "专区维护中"}}}}));
    // The failed load kept the zones.
    EXPECT_EQ(Manager::manager()->zones().size(), 1u);
}

TEST_F(CurrentPlayerZones, KeysCarryTheLoggedInUsersIdAndTheBarePrefixWhileLoggedOut) {
    EXPECT_EQ(Manager::currentGameKey(), "ZUNCurrentPlayerCurrentGameUserDefaultKeyPrefix:");
    EXPECT_EQ(Manager::roleIdForGameCodeDictKey(), "ZUNCurrentPlayerRoleIdForGameCodeDictUserDefaultKeyPrefix:");
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u7", "d7", "t7"));
    EXPECT_EQ(Manager::currentGameKey(), "ZUNCurrentPlayerCurrentGameUserDefaultKeyPrefix:u7");
    EXPECT_EQ(Manager::roleIdForGameCodeDictKey(), "ZUNCurrentPlayerRoleIdForGameCodeDictUserDefaultKeyPrefix:u7");
}

TEST_F(CurrentPlayerZones, ALoginKeepsTheCurrentGameWhenTheNewAccountHasIt) {
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1"), FakeZoneRoutes::game("g2")}));
    routes.serveZones("u1", Json::array({FakeZoneRoutes::game("g3"), FakeZoneRoutes::game("g2")}));
    ASSERT_TRUE(refresh());
    const auto manager = Manager::manager();
    manager->setCurrentGameCode("g2");

    login("u1");
    waitForNotifications(2);
    EXPECT_EQ(manager->zones()[0]->code, "g3");
    EXPECT_EQ(manager->currentGameCode(), "g2");
    EXPECT_EQ(stored(kGameKey + "u1"), "g2");
    EXPECT_EQ(stored(kGameKey), "g2");  // the anonymous player's own value
}

TEST_F(CurrentPlayerZones, ALoginWithAGameTheNewAccountLacksTakesTheAccountsStoredGameElseItsFirst) {
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1")}));
    routes.serveZones("u1", Json::array({FakeZoneRoutes::game("g3"), FakeZoneRoutes::game("g4")}));
    routes.serveZones("u2", Json::array({FakeZoneRoutes::game("g5"), FakeZoneRoutes::game("g6")}));
    store(kGameKey + "u1", "g4");
    ASSERT_TRUE(refresh());
    const auto manager = Manager::manager();
    EXPECT_EQ(manager->currentGameCode(), "g1");

    login("u1");
    waitForNotifications(2);
    EXPECT_EQ(manager->currentGameCode(), "g4");
    login("u2");
    waitForNotifications(3);
    EXPECT_EQ(manager->currentGameCode(), "g5");
    EXPECT_EQ(stored(kGameKey + "u2"), "g5");
    EXPECT_EQ(stored(kGameKey + "u1"), "g4");
}

// The profile still names the previous account when a login is announced:
// the keys follow the login, and an answer asked for an account that is gone
// by the time it arrives writes nothing anywhere.
TEST_F(CurrentPlayerZones, AQuickAccountSwitchWritesNothingUnderTheWrongUser) {
    routes.serveZones("u1", Json::array({FakeZoneRoutes::game("a1", {FakeZoneRoutes::role("ra")})}));
    routes.serveZones("u2", Json::array({FakeZoneRoutes::game("b1", {FakeZoneRoutes::role("rb")})}));
    server.holdRoute("GET", "/zones/");  // both answers come after the switch
    Manager::manager();                  // listening for login changes

    login("u1");
    ASSERT_TRUE(runUntil([&] { return server.requestCount() >= 1; }));
    login("u2");
    ASSERT_TRUE(runUntil([&] { return server.requestCount() >= 2; }));
    server.releaseRoute("GET", "/zones/");
    ASSERT_TRUE(settle([&] { return !events.empty(); }));

    const auto manager = Manager::manager();
    // Only the second account's answer was taken.
    EXPECT_EQ(events,
              (std::vector<std::string>{"notification ZUNCurrentPlayerManagerZonesRefreshNotificationSuccess"}));
    ASSERT_EQ(manager->zones().size(), 1u);
    EXPECT_EQ(manager->zones()[0]->code, "b1");
    EXPECT_EQ(manager->currentGameCode(), "b1");
    EXPECT_EQ(manager->roleForCurrentGame()->identifier, "rb");
    EXPECT_EQ(stored(kGameKey + "u2"), "b1");
    EXPECT_EQ(stored(kRoleKey + "u2"), (Json{{"b1", "rb"}}));
    EXPECT_TRUE(stored(kGameKey + "u1").is_null());
    EXPECT_TRUE(stored(kRoleKey + "u1").is_null());
    EXPECT_TRUE(stored(kGameKey).is_null());
}

TEST_F(CurrentPlayerZones, AFailedLoadChangesNothing) {
    routes.serveZones("", Json::array({FakeZoneRoutes::game("g1"), FakeZoneRoutes::game("g2")}));
    ASSERT_TRUE(refresh());
    const auto manager = Manager::manager();
    manager->setCurrentGameCode("g2");
    routes.failZones("", "server busy", "稍后再试");
    EXPECT_FALSE(refresh());
    EXPECT_EQ(manager->zones().size(), 2u);
    EXPECT_EQ(manager->currentGameCode(), "g2");
}

}  // namespace
