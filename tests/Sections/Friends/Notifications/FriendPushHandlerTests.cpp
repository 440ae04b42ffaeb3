// The friend push handlers: a "friend" push's change, the friend-request
// category by system version, and the "accept" action against the strict
// fake application server.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Sections/Friends/Notifications/ZUNFriendNotificationHandler.h"
#include "Sections/Friends/Notifications/ZUNFriendRequestNotificationHandler.h"
#include "Sections/Friends/Relations/ZUNFriendRelations.h"

namespace {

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

TEST(FriendPushPayload, TheRequesterIsANonEmptyTextInNonEmptyParams) {
    using H = ZUNFriendRequestNotificationHandler;
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", {{"user_id", "u-1"}}}}), "u-1");
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", {{"user_id", ""}}}}), std::nullopt);
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", {{"user_id", 7}}}}), std::nullopt);
    EXPECT_EQ(H::requesterOfPayload(Json{{"params", Json::array({"u-1"})}}), std::nullopt);
    EXPECT_EQ(H::requesterOfPayload(Json{{"user_id", "u-1"}}), std::nullopt);
}

}  // namespace
