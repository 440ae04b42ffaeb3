// The flower store against the strict fake application server, on the manual
// clock: counts per user, sending with retries, the login reward and its
// one-time animation, and the midnight timer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeFlowerRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class PresentTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

class PresentManagerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        // Noon of a fixed day on the device's calendar: the daily reward's
        // timer for the next midnight never fires inside a test, whatever the
        // hour the tests run at.
        NSDateComponents noon;
        noon.year = 2026;
        noon.month = 6;
        noon.day = 10;
        noon.hour = 12;
        if (const auto date = NSCalendar::currentCalendar().dateFromComponents(noon))
            PlatformClock::setWallTime(date->timeIntervalSince1970());
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        // A key window for the HUD's messages.
        delegate = std::make_shared<PresentTestAppDelegate>();
        delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        delegate->mainWindow->setRootViewController(std::make_shared<UIViewController>());
        delegate->mainWindow->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(delegate);
        flowers = std::make_unique<FakeFlowerRoutes>(server);
        flowers->addUser("u-me", 5);
        flowers->addUser("u-you", 3);
        flowers->addUser("u-other", 9);
        center->addObserverForName(ZUNPresentManager::kPresentCountChangedNotification, nullptr, nullptr,
                                   [this](const NSNotification&) { ++countChanges; });
        center->addObserverForName(ZUNPresentManager::kFlowerSendingFailedNotification, nullptr, nullptr,
                                   [this](const NSNotification& note) { failures.push_back(note.userInfo()); });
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
    static void logOut() {
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
        runUntilIdle();
    }
    static std::shared_ptr<ZUNPresentManager> store() { return ZUNPresentManager::manager(); }
    static std::string hud() { return ZUNProgressHUD::currentStatus().value_or(""); }
    // Lets the sends in flight end, moving the clock over their retry waits.
    bool finishSends(const std::string& sender) {
        for (int step = 0; step < 40; ++step) {
            if (!settle([] { return true; })) return false;
            auto tasks = store()->pendingFlowerSendingTasks.find(sender);
            if (tasks == store()->pendingFlowerSendingTasks.end() || tasks->second.empty()) return true;
            advance(store()->sendingFlowerRetryInterval);
        }
        return false;
    }

    std::shared_ptr<PresentTestAppDelegate> delegate;
    std::unique_ptr<FakeFlowerRoutes> flowers;
    std::shared_ptr<NSNotificationCenter> center = NSNotificationCenter::defaultCenter();
    int countChanges = 0;
    std::vector<Json> failures;
};

TEST_F(PresentManagerTest, SendsThatCannotGoAreRefusedWithoutARequest) {
    struct Case {
        const char* name;
        const char* user;  // nullptr: logged out
        std::int64_t stored;
        const char* receiver;
        bool reachable;
        const char* message;  // the HUD's text afterwards ("" for none)
    };
    const Case cases[] = {
        {"no flower left", "u-me", 0, "u-you", true, ZUNPresentManager::kNoFlowerMessage},
        {"a count below zero", "u-me", -1, "u-you", true, ZUNPresentManager::kNoFlowerMessage},
        {"to oneself", "u-me", 5, "u-me", true, ""},
        {"logged out", nullptr, 5, "u-you", true, ""},
        {"no receiver", "u-me", 5, "", true, ""},
        {"no network", "u-me", 5, "u-you", false, ZUNPresentManager::kNoNetworkMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNProgressHUD::dismiss();
        advance(1);
        logIn("u-me");
        store()->setFlowerCountForUser("u-me", c.stored);
        if (c.user) {
            logIn(c.user);
        } else {
            logOut();
        }
        PlatformReachability::setStatus(c.reachable ? PlatformReachabilityStatusReachableViaWiFi
                                                    : PlatformReachabilityStatusNotReachable);
        EXPECT_FALSE(store()->sendFlowerToUser(c.receiver));
        runUntilIdle();
        EXPECT_EQ(hud(), c.message);
        EXPECT_EQ(store()->flowerCountForUser("u-me"), c.stored);
    }
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->sendCount("u-you") + flowers->sendCount("u-me"), 0u);
}

TEST_F(PresentManagerTest, TheLastFlowerGoesAndSaysThereIsNoMore) {
    logIn("u-me");
    store()->setFlowerCountForUser("u-me", 1);
    EXPECT_TRUE(store()->sendFlowerToUser("u-you"));
    EXPECT_EQ(store()->flowerCount(), 0);
    EXPECT_EQ(hud(), ZUNPresentManager::kNoFlowerMessage);
    ASSERT_TRUE(finishSends("u-me"));
    EXPECT_EQ(flowers->sendCount("u-you"), 1u);
    EXPECT_EQ(flowers->received("u-you"), 1);
    EXPECT_EQ(store()->flowerCount(), 0);
    EXPECT_TRUE(failures.empty());
}

// The server's count is taken less the sends still in flight.
TEST_F(PresentManagerTest, AServerCountLeavesOutTheSendsInFlight) {
    logIn("u-me");
    store()->setFlowerCountForUser("u-me", 5);
    server.holdRoute("PUT", FakeFlowerRoutes::sendPath("u-you"));  // the sends stay in flight until released
    ASSERT_TRUE(store()->sendFlowerToUser("u-you"));
    ASSERT_TRUE(store()->sendFlowerToUser("u-you"));
    EXPECT_EQ(store()->flowerCount(), 3);
    // Another screen's counts.
    store()->updateServerFlowerCount(1, "u-me");
    EXPECT_EQ(store()->flowerCount(), -1);
    store()->updateServerFlowerCount(4, "u-me");
    EXPECT_EQ(store()->flowerCount(), 2);
    // The server's own answer.
    flowers->setFlowers("u-me", 10);
    store()->checkoutPresentCount();
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 8; }));
    EXPECT_EQ(flowers->count("GET", "/flowers/mine"), 1u);
    server.releaseRoute("PUT", FakeFlowerRoutes::sendPath("u-you"));
    ASSERT_TRUE(finishSends("u-me"));
    EXPECT_EQ(flowers->sendCount("u-you"), 2u);
}

TEST_F(PresentManagerTest, ASendThatSucceedsOnTheThirdTryPostsOneChange) {
    logIn("u-me");
    store()->setFlowerCountForUser("u-me", 5);
    countChanges = 0;
    flowers->failNextSends(2);
    ASSERT_TRUE(store()->sendFlowerToUser("u-you"));
    ASSERT_TRUE(finishSends("u-me"));
    EXPECT_EQ(flowers->sendCount("u-you"), 3u);
    EXPECT_EQ(store()->flowerCount(), 4);
    EXPECT_EQ(countChanges, 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(PresentManagerTest, FiveFailuresGiveTheFlowerBackAndSaySo) {
    logIn("u-me");
    store()->setFlowerCountForUser("u-me", 5);
    countChanges = 0;
    flowers->failNextSends(100);
    ASSERT_TRUE(store()->sendFlowerToUser("u-you"));
    EXPECT_EQ(store()->flowerCount(), 4);
    ASSERT_TRUE(finishSends("u-me"));
    EXPECT_EQ(flowers->sendCount("u-you"), 5u);
    EXPECT_EQ(store()->flowerCount(), 5);
    EXPECT_EQ(countChanges, 2);  // taken, given back
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0][ZUNPresentManager::kFlowerSendingFailedSenderKey], "u-me");
    EXPECT_EQ(failures[0][ZUNPresentManager::kFlowerSendingFailedReceiverKey], "u-you");
    EXPECT_EQ(hud(), FakeFlowerRoutes::kBusyMessage);
    // Nothing more comes later.
    advance(10);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->sendCount("u-you"), 5u);
}

// A send started by one user settles that user's count, also after a switch.
TEST_F(PresentManagerTest, AnswersLandUnderTheUserWhoAsked) {
    logIn("u-me");
    store()->setFlowerCountForUser("u-me", 5);
    flowers->setReceived("u-me", 12);
    // The counts asked for u-me answer after the switch.
    server.holdRoute("GET", "/flowers/mine");
    server.holdRoute("GET", "/flowers/received/types/flower/total");
    flowers->failNextSends(100);
    ASSERT_TRUE(store()->sendFlowerToUser("u-you"));
    store()->checkoutPresentCount();
    store()->checkoutReceivedPresentCount();
    logIn("u-other");
    store()->setFlowerCountForUser("u-other", 9);
    server.releaseRoute("GET", "/flowers/mine");
    server.releaseRoute("GET", "/flowers/received/types/flower/total");
    ASSERT_TRUE(runUntil([&] { return store()->receivedFlowerCountForUser("u-me") == 12; }));
    ASSERT_TRUE(finishSends("u-me"));
    EXPECT_EQ(store()->flowerCountForUser("u-me"), 5);
    EXPECT_EQ(store()->flowerCountForUser("u-other"), 9);
    EXPECT_EQ(store()->receivedFlowerCountForUser("u-other"), 0);
    EXPECT_EQ(store()->flowerCount(), 9);
}

TEST_F(PresentManagerTest, ALoginWhoseProfileComesLaterIsAskedForOnceItIsCurrent) {
    flowers->setFlowers("u-me", 4);
    // The login is announced before its profile is current: nobody to ask for.
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u-me", "d-u-me", "t-u-me"));
    store()->updateWhenUserChange();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->count("GET", "/flowers/mine"), 0u);
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = "u-me";
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    runUntilIdle();
    store()->updateWhenProfileChanges();
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 4; }));
    EXPECT_EQ(flowers->rewardCount(), 1u);
    // The same user's profile again (a refresh) asks nothing more.
    store()->updateWhenProfileChanges();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->rewardCount(), 1u);
    EXPECT_EQ(flowers->count("GET", "/flowers/mine"), 1u);
}

TEST_F(PresentManagerTest, ARefusedRewardKeepsTheCountUnlessItCarriesOne) {
    logIn("u-me");
    store()->setFlowerCountForUser("u-me", 7);
    flowers->setFlowers("u-me", 3);
    store()->requestPresent();
    ASSERT_TRUE(settle([&] { return flowers->rewardCount() == 1; }));
    EXPECT_EQ(store()->flowerCount(), 7);
    flowers->setRefusalCarriesCount(true);
    store()->requestPresent();
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 3; }));
    EXPECT_TRUE(store()->pendingIncrementAnimations.empty());
    // A refusal is an answer: nothing is asked again later.
    advance(store()->presentLoginRewardRetryInterval + 1);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->rewardCount(), 2u);
}

TEST_F(PresentManagerTest, AFailedRewardIsAskedAgainWhileTheSameUserStays) {
    logIn("u-me");
    flowers->rewardOnNextCall("u-me", 2);
    server.setFailure("POST", "/flowers/mine/login-reward", FakeApplicationServer::Failure::ServerErrorHTML);
    store()->requestPresent();
    // The count is asked for at once instead.
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 5; }));
    EXPECT_EQ(flowers->rewardCount(), 1u);
    server.setFailure("POST", "/flowers/mine/login-reward", FakeApplicationServer::Failure::None);
    advance(store()->presentLoginRewardRetryInterval);
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 7; }));
    EXPECT_EQ(flowers->rewardCount(), 2u);

    // After a switch the retry of the first user is dropped.
    server.setFailure("POST", "/flowers/mine/login-reward", FakeApplicationServer::Failure::ServerErrorHTML);
    store()->requestPresent();
    ASSERT_TRUE(settle([&] { return flowers->rewardCount() == 3; }));
    logIn("u-you");
    advance(store()->presentLoginRewardRetryInterval);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->rewardCount(), 3u);
}

// The app's window with the root tab bar: zone, discovery and mine.
class PresentRewardAnimationTest : public PresentManagerTest {
protected:
    void SetUp() override {
        PresentManagerTest::SetUp();
        tabs = std::make_shared<ZUNUITabbarController>();
        delegate->mainWindow->setRootViewController(tabs);
        runUntilIdle();
        ASSERT_EQ(tabs->tabNames(), (std::vector<std::string>{"zone", "discovery", "my"}));
    }
    // The "+ n" labels on the tab bar.
    std::vector<std::string> plusLabels() const {
        std::vector<std::string> texts;
        for (const auto& view : tabs->tabBar()->subviews()) {
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) texts.push_back(label->text().value_or(""));
        }
        return texts;
    }
    std::size_t flowerImages() const {
        std::size_t count = 0;
        for (const auto& view : tabs->tabBar()->subviews()) {
            for (const auto& inner : view->subviews()) {
                if (std::dynamic_pointer_cast<UIImageView>(inner)) ++count;
            }
        }
        return count;
    }
    bool played() const {
        return NSUserDefaults::standardUserDefaults()->boolForKey(ZUNPresentManager::kFlowerReceivedAnimationKey);
    }

    std::shared_ptr<ZUNUITabbarController> tabs;
};

TEST_F(PresentRewardAnimationTest, TheRewardFliesOncePerInstallOnlyOnTheDiscoveryOrZonePage) {
    logIn("u-me");
    // On the zone list (not a zone page) the reward waits.
    tabs->setSelectedIndex(0);
    flowers->rewardOnNextCall("u-me", 1);
    store()->requestPresent();
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 6; }));
    EXPECT_EQ(store()->pendingIncrementAnimations["u-me"], 1);
    EXPECT_FALSE(played());
    EXPECT_EQ(flowerImages(), 0u);

    // A second reward replaces the pending number; on the discovery page it flies.
    tabs->setSelectedIndex(1);
    flowers->rewardOnNextCall("u-me", 3);
    store()->requestPresent();
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 9; }));
    EXPECT_TRUE(store()->pendingIncrementAnimations.empty());
    EXPECT_TRUE(played());
    EXPECT_EQ(flowerImages(), 2u);
    advance(0.8 + 0.7 + 0.01);
    EXPECT_EQ(flowerImages(), 0u);
    EXPECT_EQ(plusLabels(), std::vector<std::string>{"+ 3"});
    advance(0.75 + 0.375 + 0.01);
    EXPECT_TRUE(plusLabels().empty());

    // Never again on this installation, while counts still update.
    flowers->rewardOnNextCall("u-me", 2);
    store()->requestPresent();
    ASSERT_TRUE(runUntil([&] { return store()->flowerCount() == 11; }));
    runUntilIdle();
    EXPECT_EQ(flowerImages(), 0u);
    EXPECT_TRUE(store()->pendingIncrementAnimations.empty());
}

// A zone page on top of the zone tab counts like the discovery page.
TEST_F(PresentRewardAnimationTest, TheRewardFliesOverAZonePage) {
    logIn("u-me");
    tabs->setSelectedIndex(0);
    auto zoneTab = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(0));
    ASSERT_TRUE(zoneTab);
    auto zone = std::make_shared<UIViewController>();
    ZUNScreenRegistry::markScreen(zone, ZUNPresentManager::kZoneScreenClass);
    zoneTab->pushViewController(zone, false);
    runUntilIdle();
    EXPECT_TRUE(store()->eligableForRewardedFlowerAnimationForUser("u-me"));
    EXPECT_FALSE(store()->eligableForRewardedFlowerAnimationForUser("u-other"));
    store()->showLoginRewardFlowerIfNeededWithIncrement(2, "u-me");
    EXPECT_TRUE(played());
    EXPECT_EQ(flowerImages(), 2u);
}

TEST_F(PresentRewardAnimationTest, APendingRewardFliesTowardTheMineTab) {
    logIn("u-me");
    tabs->setSelectedIndex(2);  // mine: not eligible
    store()->showLoginRewardFlowerIfNeededWithIncrement(4, "u-me");
    EXPECT_EQ(flowerImages(), 0u);
    // Another user's reward is not shown to this one.
    store()->showLoginRewardFlowerIfNeededWithIncrement(2, "u-other");
    // The zone page calls in when it comes on screen.
    store()->playRewardedFlowerAnimationIfPending();
    EXPECT_TRUE(played());
    EXPECT_EQ(store()->pendingIncrementAnimations.count("u-me"), 0u);
    EXPECT_EQ(store()->pendingIncrementAnimations["u-other"], 2);
    advance(2);
    ASSERT_EQ(plusLabels(), std::vector<std::string>{"+ 4"});
    // The label starts over the mine tab (the third of three) and rises to its right.
    const CGRect bar = tabs->tabBar()->bounds();
    CGPoint center{};
    for (const auto& view : tabs->tabBar()->subviews()) {
        if (std::dynamic_pointer_cast<UILabel>(view)) center = view->center();
    }
    EXPECT_GT(center.x, bar.size.width * 5 / 6);
    EXPECT_LT(center.y, bar.size.height * 0.75);
}

TEST_F(PresentManagerTest, TheMidnightTimerAsksAndRearms) {
    PlatformClock::setWallTime(1797422400);  // 2026-12-16 12:00 UTC
    logIn("u-me");
    flowers->rewardOnNextCall("u-me", 2);
    auto manager = store();
    const double untilMidnight = ZUNDateManager::manager()->beginOfNextDay().timeIntervalSinceNow();
    ASSERT_GT(untilMidnight, 1);
    const auto firstTimer = manager->presentRequestTimer;
    ASSERT_TRUE(firstTimer && firstTimer->isValid());
    EXPECT_NEAR(firstTimer->fireDate() - PlatformClock::now(), untilMidnight, 1e-6);
    advance(untilMidnight - 1);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(flowers->rewardCount(), 0u);
    advance(1);
    ASSERT_TRUE(runUntil([&] { return manager->flowerCount() == 7; }));
    EXPECT_EQ(flowers->rewardCount(), 1u);
    EXPECT_EQ(manager->presentRequestTimer, firstTimer);
    advance(5);
    ASSERT_NE(manager->presentRequestTimer, firstTimer);
    EXPECT_TRUE(manager->presentRequestTimer->isValid());
    const double nextMidnight = ZUNDateManager::manager()->beginOfNextDay().timeIntervalSinceNow();
    EXPECT_NEAR(manager->presentRequestTimer->fireDate() - PlatformClock::now(), nextMidnight, 1e-6);
    EXPECT_GT(nextMidnight, 86400 - 3600 - 6);
    advance(nextMidnight);
    ASSERT_TRUE(runUntil([&] { return flowers->rewardCount() == 2; }));
}

}  // namespace
