// The friend push handlers: a "friend" push's change, the friend-request
// category by system version, and the "accept" action against the strict
// fake application server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Screenshot/ZUNInAppNotificationDefaultItem.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Friends/List/ZUNFriendListViewController.h"
#include "Sections/Friends/Notifications/ZUNFriendNotificationHandler.h"
#include "Sections/Friends/Notifications/ZUNFriendRequestNotificationHandler.h"
#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

// Lets the server calls and what they hand on end.
void quiet() {
    ASSERT_TRUE(settle([] { return true; }));
}

struct FriendPushHeard {
    std::string name;
    std::shared_ptr<NSObject> object;
    Json userInfo;
};

class FriendPushHandlerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        for (const char* name : {ZUNFriendListUpdateNotificationName, ZUNFriendListChangedRemoteNotificationName}) {
            tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const NSNotification& note) {
                    heard.push_back({note.name(), note.object(), note.userInfo()});
                }));
        }
    }
    void TearDown() override {
        for (const auto& token : tokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        ApplicationServerTest::TearDown();
    }
    static void logIn() {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u-me", "d-me", "t-me"));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u-me";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    std::vector<FriendPushHeard> heard;
    std::vector<std::shared_ptr<NSObject>> tokens;
};

TEST_F(FriendPushHandlerTest, AFriendPushReloadsTheListsAndPostsAChangeWithoutDetails) {
    auto handler = ZUNFriendNotificationHandler::handler();
    EXPECT_EQ(handler->notificationType(), "friend");
    EXPECT_FALSE(handler->respondsToNotificationCategory());
    std::optional<UIBackgroundFetchResult> result;
    handler->handleNotification(Json{{"type", "friend"}}, [&](UIBackgroundFetchResult r) { result = r; });
    EXPECT_EQ(result, UIBackgroundFetchResultNoData);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, ZUNFriendListUpdateNotificationName);
    EXPECT_EQ(heard[1].name, ZUNFriendListChangedRemoteNotificationName);
    EXPECT_EQ(heard[1].object, handler);
    EXPECT_TRUE(heard[1].userInfo.is_null());
}

TEST_F(FriendPushHandlerTest, TheAcceptCategoryExistsFromSystemEight) {
    auto handler = ZUNFriendRequestNotificationHandler::handler();
    EXPECT_EQ(handler->notificationType(), "friend-request");
    PlatformDevice::setSystemVersion("7.1");
    EXPECT_EQ(handler->notificationCategory(), nullptr);
    PlatformDevice::setSystemVersion("10.0");
    const auto category = handler->notificationCategory();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->identifier(), "friend-request");
    for (const auto context : {UIUserNotificationActionContextDefault, UIUserNotificationActionContextMinimal}) {
        const auto actions = category->actionsForContext(context);
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(actions[0]->identifier(), "accept");
        EXPECT_EQ(actions[0]->title(), "接受");
        EXPECT_EQ(actions[0]->activationMode(), UIUserNotificationActivationModeBackground);
        EXPECT_FALSE(actions[0]->isAuthenticationRequired());
        EXPECT_FALSE(actions[0]->isDestructive());
    }
}

TEST_F(FriendPushHandlerTest, TheAcceptActionEndsOnlyWhenItsServerCallsHave) {
    struct Case {
        const char* name;
        bool loggedIn;
        std::string identifier;
        Json payload;
        const char* relation;
        std::vector<std::string> calls;  // method and path, in order
        bool posted;
    };
    const Json payload{{"type", "friend-request"}, {"params", {{"user_id", "u-7"}}}};
    const std::vector<Case> cases = {
        {"another action", true, "reply", payload, "requested", {}, false},
        {"nobody logged in", false, "accept", payload, "requested", {}, false},
        {"no requester",
         true,
         "accept",
         Json{{"type", "friend-request"}, {"params", Json::object()}},
         "requested",
         {},
         false},
        {"withdrawn", true, "accept", payload, "none", {"GET /friends/relation/u-7"}, false},
        {"accepted",
         true,
         "accept",
         payload,
         "requested",
         {"GET /friends/relation/u-7", "POST /friends/requests/u-7", "GET /friends/requests/new_count"},
         true},
    };
    server.answer("POST", "/friends/requests/u-7", Json{{"status", "ok"}, {"friend", true}});
    server.answer("GET", "/friends/requests/new_count", Json{{"status", "ok"}, {"count", 0}});
    auto handler = ZUNFriendRequestNotificationHandler::handler();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        if (c.loggedIn) {
            logIn();
        } else {
            ZUNLoginManager::manager()->setCurrentUser(nullptr);
        }
        server.answer("GET", "/friends/relation/u-7", Json{{"status", "ok"}, {"relation", c.relation}});
        const auto before = server.requestCount();
        bool done = false;
        handler->handleActionWithIdentifier(c.identifier, c.payload, Json(), [&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        const auto requests = server.requests();
        std::vector<std::string> calls;
        for (std::size_t i = before; i < requests.size(); ++i) {
            // The login's own profile fetch is not the action's.
            if (requests[i].path == "/shortcut/user-info/") continue;
            calls.push_back(requests[i].method + " " + requests[i].path);
        }
        EXPECT_EQ(calls, c.calls);
        bool postedFriend = false;
        for (const auto& h : heard) {
            if (h.name == ZUNFriendListChangedRemoteNotificationName &&
                h.userInfo.value(ZUNFriendListChangedRemoteNotificationRelationKey, "") == "friend") {
                postedFriend = true;
                EXPECT_EQ(h.object, handler);
            }
        }
        EXPECT_EQ(postedFriend, c.posted);
    }
}

// A "friend-request" push while the app is in use, by what is in front and
// what the server says of the request.
TEST_F(FriendPushHandlerTest, AForegroundRequestPushShowsABannerOnlyForAStandingRequestAwayFromTheRequestScreen) {
    struct Case {
        const char* name;
        bool requestScreenInFront;
        const char* relation;
        std::vector<std::string> calls;  // method and path, in order
        bool banner;
    };
    const std::vector<Case> cases = {
        {"request screen in front", true, "requested", {"GET /friends/requests/new_count"}, false},
        {"withdrawn", false, "none", {"GET /friends/relation/u-7"}, false},
        {"standing", false, "requested", {"GET /friends/relation/u-7", "GET /friends/requests/new_count"}, true},
    };
    server.answer("GET", "/friends/requests/new_count", Json{{"status", "ok"}, {"count", 1}});
    server.answer("GET", "/friends/requests/", Json{{"status", "ok"}, {"requests", Json::array()}});
    server.answer("GET", "/user-info/multi",
                  Json{{"status", "ok"}, {"user_infos", {{{"_id", "u-7"}, {"nickname", "Seven"}}}}});
    std::vector<std::shared_ptr<ZUNInAppNotificationItem>> banners;
    ZUNScreenShotServices::shared().showNotification = [&](const std::shared_ptr<ZUNInAppNotificationItem>& item) {
        banners.push_back(item);
    };
    logIn();
    UIApplication::sharedApplication()->simulateBecomeActive();
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->makeKeyAndVisible();
    AppWindowTestDelegate::install(window);
    auto handler = ZUNFriendRequestNotificationHandler::handler();
    const Json payload{{"type", "friend-request"}, {"params", {{"user_id", "u-7"}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        banners.clear();
        heard.clear();
        if (c.requestScreenInFront) {
            window->setRootViewController(std::make_shared<ZUNFriendRequestListViewController>());
        } else {
            window->setRootViewController(std::make_shared<UIViewController>());
        }
        quiet();
        server.answer("GET", "/friends/relation/u-7", Json{{"status", "ok"}, {"relation", c.relation}});
        const auto before = server.requestCount();
        std::optional<UIBackgroundFetchResult> result;
        handler->handleNotification(payload, [&](UIBackgroundFetchResult r) { result = r; });
        EXPECT_EQ(result, UIBackgroundFetchResultNoData);
        quiet();
        const auto requests = server.requests();
        std::vector<std::string> calls;
        for (std::size_t i = before; i < requests.size(); ++i) {
            if (requests[i].path == "/user-info/multi" || requests[i].path == "/friends/requests/") continue;
            calls.push_back(requests[i].method + " " + requests[i].path);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(banners.size(), c.banner ? 1u : 0u);
        bool postedRequested = false;
        for (const auto& h : heard) {
            if (h.name == ZUNFriendListChangedRemoteNotificationName &&
                h.userInfo.value(ZUNFriendListChangedRemoteNotificationRelationKey, "") == "requested")
                postedRequested = true;
        }
        EXPECT_EQ(postedRequested, c.banner);
        if (c.banner && !banners.empty()) {
            // A tap on the banner itself brings up the request screen over what is in front.
            auto item = std::dynamic_pointer_cast<ZUNInAppNotificationDefaultItem>(banners[0]);
            ASSERT_TRUE(item && item->action);
            ASSERT_EQ(item->actions.size(), 1u);
            EXPECT_EQ(item->actions[0].title, "接受");
            item->action();
            quiet();
            auto presented = std::dynamic_pointer_cast<UINavigationController>(
                window->rootViewController()->presentedViewController());
            ASSERT_TRUE(presented);
            EXPECT_TRUE(std::dynamic_pointer_cast<ZUNFriendRequestListViewController>(presented->topViewController()));
        }
    }
    ZUNScreenShotServices::shared().showNotification = nullptr;
}

// An opened "friend-request" push brings up the request screen: pushed onto
// the friend list, presented with "关闭" over anything else, not again over
// itself.
TEST_F(FriendPushHandlerTest, AnOpenedRequestPushBringsUpTheRequestScreen) {
    server.answer("GET", "/friends/requests/", Json{{"status", "ok"}, {"requests", Json::array()}});
    server.answer("GET", "/friends/requests/new_count", Json{{"status", "ok"}, {"count", 0}});
    server.answer("GET", "/friends/", Json{{"status", "ok"}, {"friends", Json::array()}});
    logIn();
    ASSERT_NE(UIApplication::sharedApplication()->applicationState(), UIApplicationStateActive);
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->makeKeyAndVisible();
    AppWindowTestDelegate::install(window);
    auto handler = ZUNFriendRequestNotificationHandler::handler();
    const Json payload{{"type", "friend-request"}, {"params", {{"user_id", "u-7"}}}};

    // Over the friend list in its navigation: pushed there.
    auto friends = std::make_shared<ZUNFriendListViewController>();
    auto navigation = UINavigationController::initWithRootViewController(friends);
    window->setRootViewController(navigation);
    quiet();
    handler->handleNotification(payload, nullptr);
    quiet();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNFriendRequestListViewController>(navigation->topViewController()));
    EXPECT_FALSE(navigation->presentedViewController());
    // The request screen in front: nothing more.
    const auto count = navigation->viewControllers().size();
    handler->handleNotification(payload, nullptr);
    quiet();
    EXPECT_EQ(navigation->viewControllers().size(), count);
    EXPECT_FALSE(navigation->presentedViewController());

    // Over another screen: presented in a navigation of its own, with "关闭" to leave.
    auto other = std::make_shared<UIViewController>();
    window->setRootViewController(other);
    quiet();
    handler->handleNotification(payload, nullptr);
    quiet();
    auto presented = std::dynamic_pointer_cast<UINavigationController>(other->presentedViewController());
    ASSERT_TRUE(presented);
    auto screen = std::dynamic_pointer_cast<ZUNFriendRequestListViewController>(presented->topViewController());
    ASSERT_TRUE(screen);
    auto close = screen->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->title().value_or(""), "关闭");
}

TEST(FriendPushPayload, TheRequesterIsANonEmptyTextInNonEmptyParams) {
    using H = ZUNFriendRequestNotificationHandler;
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", {{"user_id", "u-1"}}}}), "u-1");
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", {{"user_id", ""}}}}), std::nullopt);
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", {{"user_id", 7}}}}), std::nullopt);
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", Json::array({"u-1"})}}), std::nullopt);
    EXPECT_EQ(H::requesterOfPayload(Json{{"user_id", "u-1"}}), std::nullopt);
}

}  // namespace
