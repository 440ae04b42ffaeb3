#pragma once
// The fixture of the message tests: the fake application server with the
// message routes, the message functions offered by the start-up
// configuration, and logging users in and out.
#include <memory>
#include <string>

#include "FakeApplicationServer.h"
#include "FakeMessageRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"

class MessagesServerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        routes = std::make_unique<FakeMessageRoutes>(server);
        FakeMessageRoutes::offerFunctions({"我的消息", "推送资讯"});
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

    std::unique_ptr<FakeMessageRoutes> routes;
};
