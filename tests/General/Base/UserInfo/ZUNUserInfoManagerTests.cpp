#include "General/Base/UserInfo/ZUNUserInfoManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../Login/ZUNLoginTestSupport.h"
#include "FakeApplicationServer.h"
#include "General/Analytics/ZUNAnalyticsEventOperations.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"

namespace {

Json userInfoManagerProfile(const std::string& id, const std::string& nickname) {
    return Json{{"status", "ok"}, {"_id", id}, {"nickname", nickname}};
}

void userInfoManagerPostLogin(const std::string& id, const std::string& nickname,
                              const std::optional<std::string>& passmere) {
    Json info{{ZUNLoginManager::kUserInfoKey, userInfoManagerProfile(id, nickname)}};
    if (passmere) info[ZUNLoginManager::kPassmereKey] = *passmere;
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLoginManager::kUserInfoHasGetFromLoginNotification,
                                                                nullptr, info);
}

class ZUNUserInfoManagerTest : public ApplicationServerTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(runUntil([] { return !ZUNUserInfoManager::manager()->shouldRefresh(); }));
        loginTestDrainBackgroundWork();
        ApplicationServerTest::TearDown();
    }
    void logIn(const std::string& userId, const std::string& account) {
        ZUNLoginManager::manager()->loginDidFinishWithUser(
            std::make_shared<ZUNLoginUser>(userId, "dev-" + userId, "tok-" + userId, account));
    }
    std::size_t userInfoRequests() const {
        std::size_t count = 0;
        for (const auto& request : server.requests())
            if (request.path == "/shortcut/user-info/") ++count;
        return count;
    }
};

TEST_F(ZUNUserInfoManagerTest, StartsFromTheCachedProfileOfTheStoredLogin) {
    // The previous run: a login of account A with its cached profile.
    ASSERT_TRUE(ZUNLoginUser("u1", "d1", "t1", "a@x.cn").saveToKeychain());
    ASSERT_TRUE(ZUNUserInfoManager::storeUserInfo(
        *ZUNUserInfoModel::modelFromJSON(userInfoManagerProfile("p1", "Cached")), "a@x.cn"));
    server.answer("GET", "/shortcut/user-info/", userInfoManagerProfile("p1", "Fresh"));

    const auto manager = ZUNUserInfoManager::manager();
    ASSERT_NE(manager->userInfo(), nullptr);
    EXPECT_EQ(manager->userInfo()->nickname, "Cached");  // before any answer
    std::vector<std::string> heard;
    const auto target = std::make_shared<NSObject>();
    manager->addUserInfoDidChangeForTarget(target, [&](const auto& info) { heard.push_back(*info->nickname); });
    EXPECT_TRUE(manager->shouldRefresh());

    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"Fresh"});
    EXPECT_FALSE(manager->shouldRefresh());
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.header("COINRAIL-USER-ID"), "u1");
    EXPECT_EQ(ZUNUserInfoManager::cachedUserInfoForPassmere("a@x.cn")->nickname, "Fresh");
}

TEST_F(ZUNUserInfoManagerTest, RefreshWhileLoggedOutDropsTheAnswer) {
    server.answer("GET", "/shortcut/user-info/", userInfoManagerProfile("p1", "Someone"));
    const auto manager = ZUNUserInfoManager::manager();
    ASSERT_TRUE(runUntil([&] { return userInfoRequests() == 1 && !manager->shouldRefresh(); }));
    EXPECT_EQ(manager->userInfo(), nullptr);
}

TEST_F(ZUNUserInfoManagerTest, FailedRefreshChangesNothing) {
    logIn("u1", "a@x.cn");
    server.setFailure(FakeApplicationServer::Failure::DropConnection);
    const auto manager = ZUNUserInfoManager::manager();
    userInfoManagerPostLogin("p1", "Known", "a@x.cn");
    ASSERT_TRUE(runUntil([&] { return userInfoRequests() >= 1 && !manager->shouldRefresh(); }));
    EXPECT_EQ(manager->userInfo()->nickname, "Known");
}

TEST_F(ZUNUserInfoManagerTest, LoginCachesPerAccountAndLogoutRemovesTheLeavingAccountsCopy) {
    server.answer("GET", "/shortcut/user-info/", Json{{"status", "error"}, {"message", "no"}});
    const auto manager = ZUNUserInfoManager::manager();
    std::vector<std::string> heard;
    const auto target = std::make_shared<NSObject>();
    manager->addUserInfoDidChangeForTarget(target,
                                           [&](const auto& info) { heard.push_back(info ? *info->nickname : "-"); });

    logIn("u1", "a@x.cn");
    userInfoManagerPostLogin("p1", "A", "a@x.cn");
    EXPECT_EQ(manager->userInfo()->nickname, "A");  // current at once
    ASSERT_NE(ZUNUserInfoManager::cachedUserInfoForPassmere("a@x.cn"), nullptr);

    ZUNLoginManager::manager()->logout();
    EXPECT_EQ(manager->userInfo(), nullptr);
    EXPECT_EQ(ZUNUserInfoManager::cachedUserInfoForPassmere("a@x.cn"), nullptr);

    logIn("u2", "b@x.cn");
    userInfoManagerPostLogin("p2", "B", "b@x.cn");
    // A profile announced without an account is current but not cached.
    userInfoManagerPostLogin("p3", "Skipped", std::nullopt);
    runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "-", "B", "Skipped"}));
    EXPECT_EQ(ZUNUserInfoManager::cachedUserInfoForPassmere("b@x.cn")->nickname, "B");
    EXPECT_EQ(ZUNUserInfoManager::cachedUserInfoForPassmere("a@x.cn"), nullptr);
    // The static-file reports carry the profile's id while someone is logged in.
    EXPECT_EQ(ZUNLoggedInUserIdForReports(), std::optional<std::string>("p3"));
    ZUNLoginManager::manager()->logout();
    runUntilIdle();
    EXPECT_EQ(ZUNLoggedInUserIdForReports(), std::nullopt);
}

TEST_F(ZUNUserInfoManagerTest, ListenersEachInTheirOwnLaterTurn) {
    server.answer("GET", "/shortcut/user-info/", Json{{"status", "error"}});
    const auto manager = ZUNUserInfoManager::manager();
    std::vector<std::string> heard;
    const auto twice = std::make_shared<NSObject>();
    manager->addUserInfoDidChangeForTarget(twice, [&](const auto&) { heard.push_back("twice"); });
    manager->addUserInfoDidChangeForTarget(twice, [&](const auto&) { heard.push_back("twice-again"); });
    auto doomed = std::make_shared<NSObject>();
    manager->addUserInfoDidChangeForTarget(doomed, [&](const auto&) { heard.push_back("doomed"); });
    auto dead = std::make_shared<NSObject>();
    manager->addUserInfoDidChangeForTarget(dead, [&](const auto&) { heard.push_back("dead"); });
    dead.reset();

    manager->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(userInfoManagerProfile("p", "n")));
    EXPECT_EQ(manager->eventListenObjectArray().size(), 3u);
    EXPECT_TRUE(heard.empty());
    doomed.reset();  // freed before its queued turn
    runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"twice", "twice-again"}));
}

}  // namespace
