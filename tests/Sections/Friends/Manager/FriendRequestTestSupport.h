#pragma once
// The friend-request tests' start: "u-me"'s profile in (the stored request
// version is theirs) and the mine tab's request badge counted in the fixture.
#include <memory>
#include <optional>

#include "FakeApplicationServer.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"

class FriendRequestBadgeTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        auto& badge = ZUNFriendRequestBadgeServices::shared();
        badge.friendRequestBadge = [this] { return badgeCount.value_or(0); };
        badge.setFriendRequestBadge = [this](long count) { badgeCount = count; };
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u-me";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    }
    void TearDown() override {
        ZUNFriendRequestBadgeServices::shared() = {};
        ApplicationServerTest::TearDown();
    }
    // The badge the launch would show; none until something sets it.
    std::optional<long> badgeCount;
};
