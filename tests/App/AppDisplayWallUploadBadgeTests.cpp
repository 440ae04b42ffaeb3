// The upload badge of the mine tab as the launch and the send announcements
// set it from the wall-photo uploads store the composition installs.
#include <gtest/gtest.h>

#include "App/ZUNAppComposition.h"
#include "General/Application/AppDelegate.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "PlatformTest.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

class AppDisplayWallUploadBadge : public PlatformTest {
protected:
    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>(userId, "d1", "t1"));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = userId;
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    static void store(const std::string& sendId, const std::string& userId) {
        ZUNDisplayWallUploadModel upload;
        upload.sendId = sendId;
        upload.userId = userId;
        upload.wallId = "w1";
        upload.imageData = dataFromString("jpeg");
        ASSERT_TRUE(ZUNDisplayWallUploadsDatabaseManager::saveDisplayWallUpload(upload));
    }
};

TEST_F(AppDisplayWallUploadBadge, TheLaunchRaisesItForAStoredSendOfTheUserAndAConfirmationClearsIt) {
    auto delegate = ZUNAppComposition::makeApplicationDelegate();
    logIn("me");
    store("1.5", "me");
    delegate->checkFailueUpload();
    ASSERT_TRUE(runUntil([] { return ZUNMySpaceBadgeManager::manager()->uploadBadge() == 1; }, 10));

    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNSendPhotoOperation::kSuccessNotification, nullptr,
        Json{{"identifier", "1.5"}, {"wall_id", "w1"}, {"trueId", "i1"}});
    EXPECT_EQ(ZUNMySpaceBadgeManager::manager()->uploadBadge(), 0);
    EXPECT_TRUE(ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase("me").empty());
}

TEST_F(AppDisplayWallUploadBadge, TheLaunchLeavesItDownForAnotherUsersSend) {
    auto delegate = ZUNAppComposition::makeApplicationDelegate();
    logIn("me");
    store("1.5", "someone-else");
    delegate->checkFailueUpload();
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(ZUNMySpaceBadgeManager::manager()->uploadBadge(), 0);
}

}  // namespace
