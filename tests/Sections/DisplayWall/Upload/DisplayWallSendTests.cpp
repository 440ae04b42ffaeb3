// Wall-photo sends end to end on the strict fakes: token, file upload and
// registration; the stored upload and the upload badge following them.
#include <gtest/gtest.h>

#include "DisplayWallSendTestSupport.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

TEST_F(DisplayWallSendTest, ACameraShotIsUploadedRegisteredAndItsStoredUploadRemovedOnce) {
    sendAndStore(record("1700000000.25"));
    ASSERT_EQ(storedCount(), 1u);
    ASSERT_TRUE(waitForAnnouncements(1));
    runUntilIdle();

    ASSERT_EQ(files.uploadCount(), 1);
    const auto posted = files.storedURLs().at(0);
    ASSERT_EQ(routes->bodies("w1").size(), 1u);
    EXPECT_EQ(routes->bodies("w1")[0], (Json{{"wall_id", "w1"}, {"url", posted}, {"desc", "我的战队"}}));
    ASSERT_EQ(announcements.size(), 1u);
    const auto& success = announcements[0];
    EXPECT_EQ(success.name, ZUNSendPhotoOperation::kSuccessNotification);
    // The URL that was posted, not the server's copy in its answer.
    EXPECT_EQ(success.userInfo,
              (Json{{"identifier", "1700000000.25"},
                    {"trueId", "wall-image-1"},
                    {"picUrl", posted},
                    {"shareData", {{"title", "晒晒你的战队"}, {"url", "https://lantingmail.com/w/w1"}}},
                    {"wall_id", "w1"},
                    {"wall_name", "晒晒你的战队"},
                    {"wall_end_time", 1900000000}}));
    EXPECT_EQ(storedCount(), 0u);
    // One handler however often the lists ask for it: the badge is cleared once.
    ZUNDisplayWallUploadsDatabaseManager::listenForSendResults();
    EXPECT_EQ(badgeSets, (std::vector<long>{0}));
    EXPECT_FALSE(knownOperation("1700000000.25"));
}

TEST_F(DisplayWallSendTest, AResentCopyStartsAgainAtTheFirstImage) {
    // Two images: the first uploads, the token for the second is missing.
    routes->tokensGiven = 1;
    auto photo = record("2.5");
    auto operation = std::make_shared<ZUNSendPhotoOperation>();
    operation->imageArray = {cameraShot(), cameraShot()};
    operation->wallId = "w1";
    operation->desc = photo.desc;
    operation->setIdentifier(photo.identifier);
    ZUNUploadManager::manager()->sendOperation(operation);
    ASSERT_TRUE(waitForAnnouncements(1));
    EXPECT_EQ(announcements[0].name, ZUNSendPhotoOperation::kFailedNotification);
    EXPECT_EQ(announcements[0].userInfo["status"], ZUNSendPhotoOperation::kNoTokenStatus);
    auto failed = std::dynamic_pointer_cast<ZUNSendPhotoOperation>(knownOperation("2.5"));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->fileUrls().size(), 1u);
    EXPECT_EQ(failed->currentIndex(), 1u);

    auto copy = std::dynamic_pointer_cast<ZUNSendPhotoOperation>(failed->copy());
    EXPECT_TRUE(copy->fileUrls().empty());
    EXPECT_EQ(copy->currentIndex(), 0u);
    EXPECT_EQ(copy->imageArray.size(), 2u);
    EXPECT_TRUE(copy->isEqual(*failed));

    routes->tokensGiven = -1;
    ZUNUploadManager::manager()->resendOperationWithIdentifier("2.5");
    ASSERT_TRUE(waitForAnnouncements(2));
    EXPECT_EQ(announcements[1].name, ZUNSendPhotoOperation::kSuccessNotification);
    // Both images went up again; the registration names the copy's first one.
    ASSERT_EQ(files.uploadCount(), 3);
    EXPECT_EQ(announcements[1].userInfo["picUrl"], files.storedURLs().at(1));
    EXPECT_EQ(routes->bodies("w1").back()["url"], files.storedURLs().at(1));
}

TEST_F(DisplayWallSendTest, AnAnswerMissingASuccessValueIsOneFailureAndTheUploadStays) {
    const std::vector<std::string> keys = {"_id", "share_data", "wall_id", "wall", "wall.name", "wall.end_time"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        routes->dropKeyFromAnswers(keys[i]);
        const std::string identifier = "3." + std::to_string(i);
        sendAndStore(record(identifier));
        ASSERT_TRUE(waitForAnnouncements(i + 1));
        runUntilIdle();
        ASSERT_EQ(announcements.size(), i + 1) << "exactly one announcement per send";
        EXPECT_EQ(announcements[i].name, ZUNSendPhotoOperation::kFailedNotification);
        EXPECT_EQ(announcements[i].userInfo, (Json{{"status", ZUNSendPhotoOperation::kInvalidAnswerStatus},
                                                   {"message", ZUNSendPhotoOperation::kFailedMessage},
                                                   {"identifier", identifier}}));
    }
    EXPECT_EQ(storedCount(), keys.size());
    EXPECT_EQ(badgeSets.back(), 1);
}

TEST_F(DisplayWallSendTest, TokenAndUploadFailuresCarryAStatusAMessageAndTheIdentifier) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"answer without a token", [&] { routes->tokenMissing = true; }, ZUNSendPhotoOperation::kNoTokenStatus},
        {"token request dropped",
         [&] {
             routes->tokenMissing = false;
             server.setFailure("GET", FakeDisplayWallSendRoutes::tokenPath(),
                               FakeApplicationServer::Failure::DropConnection);
         },
         "__server_error"},
        {"file service error",
         [&] {
             server.setFailure("GET", FakeDisplayWallSendRoutes::tokenPath(), FakeApplicationServer::Failure::None);
             files.setFailure(FakeFileUploadService::Failure::ServerError, 1);
         },
         ZUNSendPhotoOperation::kUploadFailedStatus},
        {"registration refused (wall over)", [&] { routes->endWall("w2"); }, "wall_ended"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        cases[i].arrange();
        const std::string identifier = "4." + std::to_string(i);
        sendAndStore(record(identifier, "w2"));
        ASSERT_TRUE(waitForAnnouncements(i + 1));
        const auto& failure = announcements[i];
        EXPECT_EQ(failure.name, ZUNSendPhotoOperation::kFailedNotification);
        EXPECT_EQ(failure.userInfo["identifier"], identifier);
        EXPECT_EQ(failure.userInfo["status"], cases[i].status);
        ASSERT_TRUE(failure.userInfo["message"].is_string());
        EXPECT_FALSE(failure.userInfo["message"].get<std::string>().empty());
    }
    EXPECT_EQ(routes->registered(), 0);
}

TEST_F(DisplayWallSendTest, ASendWithoutImagesAsksNothingAndAnnouncesNothing) {
    auto operation = std::make_shared<ZUNSendPhotoOperation>();
    operation->wallId = "w1";
    operation->setIdentifier("5.5");
    ZUNUploadManager::manager()->sendOperation(operation);
    ASSERT_TRUE(runUntil([] { return ZUNUploadManager::manager()->queue()->operationCount() == 0; }, 10));
    runUntilIdle();
    EXPECT_TRUE(announcements.empty());
    EXPECT_EQ(routes->tokenRequests(), 0u);
    EXPECT_TRUE(routes->bodies("w1").empty());
    EXPECT_EQ(files.uploadRequestCount(), 0u);
}

TEST_F(DisplayWallSendTest, SendsOverlapWhileOneRegistrationIsSlow) {
    server.holdRoute("POST", FakeDisplayWallSendRoutes::imagesPath("w1"));  // until the other send is through
    sendAndStore(record("6.1", "w1"));
    sendAndStore(record("6.2", "w2"));
    ASSERT_TRUE(waitForAnnouncements(1));
    server.releaseRoute("POST", FakeDisplayWallSendRoutes::imagesPath("w1"));
    ASSERT_TRUE(waitForAnnouncements(2));
    EXPECT_EQ(announcements[0].userInfo["identifier"], "6.2");
    EXPECT_EQ(announcements[1].userInfo["identifier"], "6.1");
    EXPECT_EQ(storedCount(), 0u);
    // Cleared only once the last stored photo is gone.
    EXPECT_EQ(badgeSets, (std::vector<long>{0}));
}

TEST_F(DisplayWallSendTest, TheBadgeFollowsTheStoreThroughFailuresAndDrops) {
    // A failure of a send the user has not stored (another user's row only).
    files.setFailure(FakeFileUploadService::Failure::ServerError);
    ZUNDisplayWallPendingPhotos::sendUnsendPhoto(record("7.1"));
    auto other = ZUNDisplayWallPendingPhotos::uploadForRecord(record("7.9"), "u2");
    ASSERT_TRUE(ZUNDisplayWallUploadsDatabaseManager::saveDisplayWallUpload(*other));
    ASSERT_TRUE(waitForAnnouncements(1));
    EXPECT_TRUE(badgeSets.empty());

    sendAndStore(record("7.2"));
    sendAndStore(record("7.3", "w2"));
    ASSERT_TRUE(waitForAnnouncements(3));
    EXPECT_EQ(badgeSets, (std::vector<long>{1, 1}));

    EXPECT_TRUE(ZUNDisplayWallUploadsDatabaseManager::dropFailedUpload("7.2", "w1"));
    EXPECT_EQ(badgeSets.back(), 1) << "one failed photo is left";
    EXPECT_TRUE(ZUNDisplayWallUploadsDatabaseManager::dropFailedUpload("7.3", "w2"));
    EXPECT_EQ(badgeSets.back(), 0);
    EXPECT_EQ(storedCount("u2"), 1u);
}

TEST_F(DisplayWallSendTest, AResendAfterTheWallsEndIsRefusedAndARunningOneGoesOut) {
    files.setFailure(FakeFileUploadService::Failure::ServerError, 1);
    sendAndStore(record("8.5"));
    ASSERT_TRUE(waitForAnnouncements(1));
    ASSERT_EQ(announcements[0].name, ZUNSendPhotoOperation::kFailedNotification);
    const auto tokensBefore = routes->tokenRequests();

    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(std::make_shared<UIViewController>());
    window->makeKeyAndVisible();
    ZUNDisplayModel photo;
    photo.sendingIdentifier = "8.5";
    photo.status = ZUNDisplayPhotoSendStateFailed;
    photo.activityStatus = ZUNDisplayWallStateEnded;
    EXPECT_FALSE(ZUNDisplayWallPendingPhotos::resend(photo));
    ASSERT_TRUE(runUntil([] { return ZUNProgressHUD::currentKind() != ZUNProgressHUDKind::None; }, 10));
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("活动已结束，重发失败"));
    runUntilIdle();
    EXPECT_EQ(routes->tokenRequests(), tokensBefore);

    photo.activityStatus = ZUNDisplayWallStateRunning;
    EXPECT_TRUE(ZUNDisplayWallPendingPhotos::resend(photo));
    ASSERT_TRUE(waitForAnnouncements(2));
    EXPECT_EQ(announcements[1].name, ZUNSendPhotoOperation::kSuccessNotification);
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(badgeSets, (std::vector<long>{1, 0}));
}

TEST_F(DisplayWallSendTest, AStoredUploadBecomesARecordAgainAndAnUndecodableOneDoesNot) {
    auto upload = ZUNDisplayWallPendingPhotos::uploadForRecord(record("9.5", "w2"), "u1");
    ASSERT_TRUE(upload);
    const auto again = ZUNDisplayWallPendingPhotos::uploadsToSendingPhotoDic(*upload);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->identifier, "9.5");
    EXPECT_EQ(again->wallId, "w2");
    EXPECT_EQ(again->wallName, "最美截图");
    EXPECT_EQ(again->wallEndTime, 1900000000);
    EXPECT_EQ(again->desc, "我的战队");
    ASSERT_TRUE(again->image);
    EXPECT_EQ(again->image->size().width, cameraShot()->size().width);

    upload->imageData = dataFromString("not a picture");
    EXPECT_FALSE(ZUNDisplayWallPendingPhotos::uploadsToSendingPhotoDic(*upload));
}

}  // namespace
