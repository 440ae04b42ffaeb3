#pragma once
// What the line-up tests share: the fake server's line-up routes with the
// network up and a logged-in user ("u1"), a line-up object as the server
// sends it, and switching the network off.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeLineupRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "NetworkReachabilityTestSupport.h"

class LineupServerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        logIn();
    }
    // The login and the user's profile, as after a real login.
    static void logIn(const std::string& userId = "u1") {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", userId}, {"nickname", userId}}));
    }
    static void logOut() {
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
    }
    void goOffline() { ASSERT_TRUE(setNetworkReachable(false)); }

public:
    // A KDLW line-up object: a player's line-up with two slots.
    static Json lineupObject(const std::string& id, std::int64_t likes = 5, bool liked = false,
                             const std::string& author = "u2") {
        return Json{{"_id", id},
                    {"like_count", likes},
                    {"comment_count", 2},
                    {"have_liked", liked},
                    {"have_bookmarked", false},
                    {"title", "阵容" + id},
                    {"desc", "描述" + id},
                    {"create_time", 1700000000},
                    {"time", 1700000100},
                    {"player", {{"_id", author}, {"nickname", "玩家" + author}}},
                    {"lineup", Json::array({{{"id", "h1"}, {"pos", 1}}, {{"id", "h2"}, {"pos", 5}}})}};
    }

protected:
    FakeLineupRoutes lineups{server};
};
