#pragma once
// The fixture of the wall-photo send tests: the strict fake application
// server with the token and wall routes, the fake file service, a logged-in
// user, the upload badge as the shell sees it, and every send announcement.
#include <memory>
#include <string>
#include <vector>

#include "CommentUploadTestSupport.h"
#include "FakeDisplayWallSendRoutes.h"
#include "General/Application/ZUNShellServices.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UploadManager/ZUNUploadManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallPendingPhotos.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"

class DisplayWallSendTest : public CommentUploadTest {
protected:
    struct Announcement {
        std::string name;
        Json userInfo;
    };

    void SetUp() override {
        CommentUploadTest::SetUp();
        routes = std::make_unique<FakeDisplayWallSendRoutes>(server, "tok-1");
        routes->addWall("w1", "晒晒你的战队", 1900000000);
        routes->addWall("w2", "最美截图", 1900086400);
        FakeFileUploadService* service = &files;
        routes->setStoredURLCheck([service](const std::string& url) {
            for (const auto& stored : service->storedURLs())
                if (stored == url) return true;
            return false;
        });
        ZUNShellServices::shared().setUploadBadge = [this](long value) { badgeSets.push_back(value); };
        logIn("u1");
        for (const char* name :
             {ZUNSendPhotoOperation::kSuccessNotification, ZUNSendPhotoOperation::kFailedNotification}) {
            observers.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const NSNotification& note) {
                    announcements.push_back({note.name(), note.userInfo()});
                }));
        }
        ZUNDisplayWallUploadsDatabaseManager::listenForSendResults();
    }
    void TearDown() override {
        for (const auto& observer : observers) NSNotificationCenter::defaultCenter()->removeObserver(observer);
        ZUNShellServices::shared().setUploadBadge = nullptr;
        CommentUploadTest::TearDown();
    }

    static void logIn(const std::string& userId) {
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = userId;
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }

    // What the rear camera takes (a grey frame unless a shot was supplied).
    static std::shared_ptr<UIImage> cameraShot() {
        return PlatformCamera::takeShot(UIImagePickerControllerCameraDevice::Rear,
                                        UIImagePickerControllerCameraFlashMode::Off);
    }
    static ZUNSendingPhotoRecord record(const std::string& identifier, const std::string& wallId = "w1",
                                        std::shared_ptr<UIImage> image = cameraShot()) {
        ZUNSendingPhotoRecord record;
        record.identifier = identifier;
        record.desc = "我的战队";
        record.image = std::move(image);
        record.wallId = wallId;
        record.wallName = wallId == "w1" ? "晒晒你的战队" : "最美截图";
        record.wallEndTime = 1900000000;
        return record;
    }
    // What a wall list does when the user sends: queue the send, store it.
    static void sendAndStore(const ZUNSendingPhotoRecord& photo, const std::string& userId = "u1") {
        ZUNDisplayWallPendingPhotos::sendUnsendPhoto(photo);
        auto upload = ZUNDisplayWallPendingPhotos::uploadForRecord(photo, userId);
        ASSERT_TRUE(upload);
        ASSERT_TRUE(ZUNDisplayWallUploadsDatabaseManager::saveDisplayWallUpload(*upload));
    }
    bool waitForAnnouncements(std::size_t count) {
        return runUntil([&] { return announcements.size() >= count; }, 30);
    }
    static std::size_t storedCount(const std::string& userId = "u1") {
        return ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(userId).size();
    }
    static std::shared_ptr<ZUNOperation> knownOperation(const std::string& identifier) {
        for (const auto& operation : ZUNUploadManager::manager()->operations())
            if (operation->identifier() == identifier) return operation;
        return nullptr;
    }

    std::unique_ptr<FakeDisplayWallSendRoutes> routes;
    std::vector<Announcement> announcements;
    std::vector<long> badgeSets;
    std::vector<std::shared_ptr<NSObject>> observers;
};
