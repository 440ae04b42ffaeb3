#include "General/Base/Login/ZUNLoginManager.h"

#include <gtest/gtest.h>

#include "General/Base/Login/ZUNLoginUser.h"

namespace {

TEST(ZUNLoginManagerTest, HasLoginFollowsTheCurrentUser) {
    const auto manager = ZUNLoginManager::manager();
    EXPECT_EQ(manager, ZUNLoginManager::manager());
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_EQ(manager->currentUser(), nullptr);

    const auto user = std::make_shared<ZUNLoginUser>("u1", "d1", "t1", "Name");
    manager->setCurrentUser(user);
    EXPECT_TRUE(manager->hasLogin());
    EXPECT_EQ(manager->currentUser(), user);
    EXPECT_EQ(manager->currentUser()->displayName, "Name");

    manager->setCurrentUser(nullptr);
    EXPECT_FALSE(manager->hasLogin());
    EXPECT_EQ(manager->currentUser(), nullptr);
}

}  // namespace
