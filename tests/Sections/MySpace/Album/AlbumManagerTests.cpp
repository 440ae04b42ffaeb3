#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AlbumTestSupport.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using Records = ZUNUserInfoAlbumManager::Records;

class AlbumManagerTest : public AlbumTest {
protected:
    void start() { album = ZUNUserInfoAlbumManager::make(); }
    // The app launched again: the manager of the last run is gone.
    void restart() {
        album.reset();
        start();
        runUntilIdle();
    }
    Records pick(const std::vector<std::shared_ptr<ZUNAPCAsset>>& photos) {
        Records told;
        album->selectedPhotos = [&told](const std::optional<Records>& records) {
            if (records) told = *records;
        };
        album->uploadWithArray(photos);
        album->selectedPhotos = nullptr;
        return told;
    }
    bool settle(double seconds = 15) {
        const bool settled = runUntil([&] { return allSettled(*album); }, seconds);
        runUntilIdle();
        return settled;
    }

    std::shared_ptr<ZUNUserInfoAlbumManager> album;
};

TEST_F(AlbumManagerTest, PickedPhotosLeadInPickOrderAndUploadIndependently) {
    serverHas(2);
    logIn();
    start();
    EXPECT_EQ(describe(*album), "s1:1 s2:1");
    files.setFailure(FakeFileUploadService::Failure::ServerError, 1);

    const auto picked = pick({photo(1200, 900, 10), photo(40, 30, 20), photo(40, 30, 30)});
    ASSERT_EQ(picked.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(album->itemAtIndex(i), picked[i]) << i;
        EXPECT_EQ(picked[i]->state, ZUNPrivateAlbumModel::Uploading);
        EXPECT_EQ(picked[i]->image->size().width, 8) << "the thumbnail shows at once";
    }
    EXPECT_EQ(*album->itemAtIndex(3)->identifier, "s1");
    ASSERT_TRUE(settle());

    // One upload failed; the two others went on and were registered.
    long failed = -1;
    for (long i = 0; i < 3; ++i) {
        if (picked[i]->state == ZUNPrivateAlbumModel::Failed) {
            EXPECT_EQ(failed, -1) << "only one failed";
            failed = i;
        } else {
            EXPECT_EQ(picked[i]->state, ZUNPrivateAlbumModel::Uploaded) << i;
            EXPECT_TRUE(picked[i]->hasIdentifier()) << i;
            EXPECT_FALSE(picked[i]->fileURL) << i;
        }
    }
    ASSERT_NE(failed, -1);
    EXPECT_EQ(countOf("POST /user-info/images/"), 2u);
    EXPECT_EQ(pictureFiles().size(), 1u) << "only the failed photo keeps its file";
    EXPECT_EQ(picked[0]->image->size().width, 1080) << "resized to fit 1080 × 1080";
    EXPECT_EQ(picked[0]->image->size().height, 810);
    for (const auto& request : server.requests()) {
        if (request.method == "POST") {
            EXPECT_EQ(request.body["url"].get<std::string>().rfind(files.baseURL(), 0), 0u);
        }
    }

    album->retryUploadWithItem(picked[failed]);
    ASSERT_TRUE(runUntil([&] { return picked[failed]->state == ZUNPrivateAlbumModel::Uploaded; }, 15));
    runUntilIdle();
    EXPECT_EQ(countOf("POST /user-info/images/"), 3u);
    EXPECT_TRUE(pictureFiles().empty());

    // The refreshed profile's photos replace the registered records.
    refreshProfile();
    EXPECT_EQ(album->countOfItem(), 5u);
}

TEST_F(AlbumManagerTest, APhotoDeletedWhileUploadingIsNeverRegisteredAndItsFileIsGone) {
    serverHas(1);
    logIn();
    start();
    files.holdAnswers();  // the upload stays under way until released
    std::vector<std::shared_ptr<ZUNPrivateAlbumModel>> deleted;
    ScopedAlbumObserver observer(ZUNUserInfoAlbumNotificationDeleteKey, [&](const NSNotification& note) {
        deleted.push_back(ZUNUserInfoAlbumEntry::modelOfNotification(note));
    });

    const auto picked = pick({photo()});
    ASSERT_TRUE(runUntil([&] { return album->countOfRunningUploads() == 1; }, 10));
    ASSERT_EQ(pictureFiles().size(), 1u);
    album->deleteAtIndex(0);
    EXPECT_EQ(describe(*album), "s1:1") << "gone at once";
    EXPECT_EQ(deleted, std::vector<std::shared_ptr<ZUNPrivateAlbumModel>>{picked[0]});
    EXPECT_TRUE(pictureFiles().empty());

    files.releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return files.uploadCount() == 1 && album->countOfRunningUploads() == 0; }, 10));
    runUntilIdle();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(countOf("POST /user-info/images/"), 0u);
    EXPECT_EQ(countOf("DELETE /user-info/images/"), 0u);
    EXPECT_TRUE(pictureFiles().empty());
}

TEST_F(AlbumManagerTest, AServerPhotoDeletedOfflineStaysHiddenAndItsDeletionIsResentUntilAccepted) {
    serverHas(2);
    routeDeletion("s1");
    server.setFailure("DELETE", "/user-info/images/s1", FakeApplicationServer::Failure::ServerErrorHTML);
    logIn();
    start();
    album->deleteAtIndex(0);
    EXPECT_EQ(describe(*album), "s2:1");
    ASSERT_TRUE(runUntil([&] { return countOf("DELETE /user-info/images/s1") == 1; }));
    runUntilIdle();
    EXPECT_EQ(ZUNUserInfoAlbumDataBase::loadAllIdentifiers("u1"), std::vector<std::string>{"s1"});

    // The server still lists it: hidden after a refresh and after restarts,
    // whose starts send the deletion again.
    refreshProfile();
    EXPECT_EQ(describe(*album), "s2:1");
    EXPECT_EQ(album->countOfItem(), 1u);
    restart();
    EXPECT_EQ(describe(*album), "s2:1");
    ASSERT_TRUE(runUntil([&] { return countOf("DELETE /user-info/images/s1") == 2; }));

    server.setFailure("DELETE", "/user-info/images/s1", FakeApplicationServer::Failure::None);
    restart();
    ASSERT_TRUE(
        runUntil([&] { return ZUNUserInfoAlbumDataBase::loadAllIdentifiers("u1") == std::vector<std::string>{}; }));
    EXPECT_EQ(countOf("DELETE /user-info/images/s1"), 3u);
    refreshProfile();
    EXPECT_EQ(describe(*album), "s2:1");
    restart();
    runUntilIdle();
    EXPECT_EQ(countOf("DELETE /user-info/images/s1"), 3u) << "accepted: not sent again";
}

TEST_F(AlbumManagerTest, PicturesNotYetRegisteredComeBackAfterARestartAsFailedAndCanBeRetried) {
    logIn();
    start();
    server.setFailure("POST", "/user-info/images/", FakeApplicationServer::Failure::ServerErrorHTML);
    const auto picked = pick({photo(40, 30, 70), photo(40, 30, 80)});
    ASSERT_TRUE(settle());
    EXPECT_EQ(describe(*album), "local:2 local:2");
    EXPECT_EQ(pictureFiles().size(), 2u);

    restart();
    EXPECT_EQ(describe(*album), "local:2 local:2");
    const auto leftover = album->itemAtIndex(0);
    ASSERT_TRUE(leftover->image);
    EXPECT_EQ(leftover->progress, 0);
    EXPECT_TRUE(leftover->fileURL);
    EXPECT_EQ(countOf("GET /filepicker/gen-token/type/image"), 1u) << "uploads are not resumed at start";

    server.setFailure("POST", "/user-info/images/", FakeApplicationServer::Failure::None);
    album->retryUploadWithItem(leftover);
    ASSERT_TRUE(runUntil([&] { return leftover->state == ZUNPrivateAlbumModel::Uploaded; }, 15));
    runUntilIdle();
    EXPECT_EQ(pictureFiles().size(), 1u);
    EXPECT_EQ(album->itemAtIndex(1)->state, ZUNPrivateAlbumModel::Failed) << "the other waits for its own retry";
}

// Where an upload fails, the photo shows failed, keeps its file for a retry,
// and the user is told as the failure warrants.
TEST_F(AlbumManagerTest, FailuresLeaveThePhotoFailedWithItsFile) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::optional<std::string> hud;
        std::size_t posts;
    };
    const Case cases[] = {
        {"no token",
         [this] {
             server.setFailure("GET", "/filepicker/gen-token/type/image",
                               FakeApplicationServer::Failure::DropConnection);
         },
         kZUNNetworkWeakMessage, 0},
        {"file upload", [this] { files.setFailure(FakeFileUploadService::Failure::ServerError); }, std::nullopt, 0},
        {"registration",
         [this] {
             server.answer("POST", "/user-info/images/", Json{{"status", "full"}, {"message", "相册已满"}});
         },
         "相册已满", 1},
    };
    logIn();
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNProgressHUD::dismiss();
        c.breakIt();
        const std::size_t posts = countOf("POST /user-info/images/");
        const auto picked = pick({photo()});
        ASSERT_TRUE(settle());
        EXPECT_EQ(picked[0]->state, ZUNPrivateAlbumModel::Failed);
        ASSERT_TRUE(picked[0]->fileURL);
        const std::string file = *picked[0]->fileURL;
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(countOf("POST /user-info/images/") - posts, c.posts);
        if (c.hud) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), c.hud);
        }
        album->deleteAtIndex(0);
        EXPECT_FALSE(std::filesystem::exists(file));
        server.setFailure("GET", "/filepicker/gen-token/type/image", FakeApplicationServer::Failure::None);
        files.setFailure(FakeFileUploadService::Failure::None);
    }
}

TEST_F(AlbumManagerTest, APictureThatGivesNoJPEGShowsFailedAndTheOthersStillUpload) {
    logIn();
    start();
    const auto broken = std::make_shared<ZUNAPCImageAsset>(undecodablePicture(), picture(8, 6));
    ASSERT_FALSE(UIImageJPEGRepresentation(undecodablePicture(), 0.75)) << "the fixture gives no JPEG";
    const auto picked = pick({broken, photo()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(picked[0]->state, ZUNPrivateAlbumModel::Failed);
    EXPECT_EQ(picked[1]->state, ZUNPrivateAlbumModel::Uploaded);
    EXPECT_EQ(files.uploadRequestCount(), 1u);
    EXPECT_EQ(countOf("POST /user-info/images/"), 1u);
}

// Many picked photos upload a few at a time, and all arrive.
TEST_F(AlbumManagerTest, UploadsRunAFewAtATime) {
    logIn();
    start();
    files.holdAnswers();  // the first uploads stay under way until the others are seen waiting
    std::size_t most = 0;
    ScopedAlbumObserver observer(ZUNUserInfoAlbumNotificationUploadProgress,
                                 [&](const NSNotification&) { most = std::max(most, album->countOfRunningUploads()); });
    std::vector<std::shared_ptr<ZUNAPCAsset>> photos;
    for (int i = 0; i < 7; ++i) photos.push_back(photo(40, 30, static_cast<std::uint8_t>(10 * i)));
    pick(photos);
    ASSERT_TRUE(runUntil([&] { return album->countOfRunningUploads() > 0; }, 10));
    EXPECT_EQ(album->countOfRunningUploads(), ZUNUserInfoAlbumManager::kMaximumParallelUploads);
    EXPECT_EQ(album->countOfWaitingUploads(), 7 - ZUNUserInfoAlbumManager::kMaximumParallelUploads);
    files.releaseAnswers();
    ASSERT_TRUE(settle(30));
    EXPECT_LE(most, ZUNUserInfoAlbumManager::kMaximumParallelUploads);
    EXPECT_EQ(countOf("POST /user-info/images/"), 7u);
    std::set<std::string> ids;
    const auto records = album->allItemsOfPrivateAlbumModel();
    ASSERT_TRUE(records);
    for (const auto& record : *records) {
        EXPECT_EQ(record->state, ZUNPrivateAlbumModel::Uploaded);
        if (record->identifier) ids.insert(*record->identifier);
    }
    EXPECT_EQ(ids.size(), 7u);
}

TEST_F(AlbumManagerTest, TheAlbumHoldsFiftyPhotos) {
    struct Case {
        int photos;
        std::size_t free;
        bool pickerOpens;
    };
    for (const Case c : {Case{0, 50, true}, Case{49, 1, true}, Case{50, 0, false}}) {
        SCOPED_TRACE(c.photos);
        clearServerPhotos();
        serverHas(c.photos);
        logIn();
        restart();
        EXPECT_EQ(album->countOfItem(), static_cast<std::size_t>(c.photos));
        EXPECT_EQ(album->maxCountCanBeSelected(), c.free);
        ZUNProgressHUD::dismiss();
        album->showFromViewController(root);
        runUntilIdle();
        advance(1);
        EXPECT_EQ(root->presentedViewController() != nullptr, c.pickerOpens);
        if (!c.pickerOpens) {
            EXPECT_EQ(ZUNProgressHUD::currentStatus(), "你的相片数量已达到上限（50张）");
        }
        if (root->presentedViewController()) root->dismissViewControllerAnimated(false, nullptr);
        runUntilIdle();
    }
}

TEST_F(AlbumManagerTest, PickingNothingChangesNothing) {
    serverHas(1);
    logIn();
    start();
    for (const auto& photos : {std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>(),
                               std::optional(std::vector<std::shared_ptr<ZUNAPCAsset>>{})}) {
        int calls = 0;
        std::optional<Records> told = Records{};
        album->selectedPhotos = [&](const std::optional<Records>& records) {
            ++calls;
            told = records;
        };
        album->uploadWithArray(photos);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(told, std::nullopt);
    }
    runUntilIdle();
    EXPECT_EQ(describe(*album), "s1:1");
    EXPECT_EQ(countOf("GET /filepicker/gen-token/type/image"), 0u);
}

TEST_F(AlbumManagerTest, StatesAndProgressOutsideTheirRangesAreNotPosted) {
    logIn();
    start();
    int posts = 0;
    ScopedAlbumObserver observer("", [&](const NSNotification& note) {
        if (note.name() == ZUNUserInfoAlbumNotificationUploadState ||
            note.name() == ZUNUserInfoAlbumNotificationUploadProgress)
            ++posts;
    });
    auto model = std::make_shared<ZUNPrivateAlbumModel>();
    struct Case {
        long state;
        double progress;
        int posts;
    };
    for (const Case c : {Case{-1, -0.1, 0}, Case{3, 1.01, 0}, Case{0, 0, 2}, Case{2, 1, 2}}) {
        posts = 0;
        album->postState(c.state, model, nullptr);
        album->postProgress(c.progress, model, nullptr);
        EXPECT_EQ(posts, c.posts) << c.state << " " << c.progress;
    }
    album->postState(1, nullptr, nullptr);
    EXPECT_EQ(model->state, 2);
    EXPECT_EQ(model->progress, 1);
}

TEST_F(AlbumManagerTest, ALoginChangeReplacesTheAlbumWithTheOtherUsersOwn) {
    serverHas(1);
    logIn("u1");
    start();
    int changes = 0;
    ScopedAlbumObserver observer(ZUNUserInfoAlbumNotificationContentChanged, [&](const NSNotification&) { ++changes; });

    // A profile change that keeps the count rebuilds nothing.
    const auto before = album->itemAtIndex(0);
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(profileJSON()));
    runUntilIdle();
    EXPECT_EQ(album->itemAtIndex(0), before);
    EXPECT_EQ(changes, 0);

    // u2 has a picture left from before and a deletion pending.
    ASSERT_TRUE(ZUNUserInfoAlbumDataBase::saveAlbumItem(*ZUNPrivateAlbumModel::initWithImage(picture(6, 4)), "u2"));
    ASSERT_TRUE(ZUNUserInfoAlbumDataBase::saveIdentifier("s1", "u2"));
    routeDeletion("s1");
    logIn("u2");
    EXPECT_GE(changes, 1);
    ASSERT_TRUE(runUntil([&] { return countOf("DELETE /user-info/images/s1") == 1; }))
        << describe(*album) << testing::PrintToString(requestLines());
    runUntilIdle();
    EXPECT_EQ(describe(*album), "local:2");
    EXPECT_TRUE(runUntil([&] {
        return ZUNUserInfoAlbumDataBase::loadAllIdentifiers("u2") == std::vector<std::string>{};
    })) << "accepted";
    EXPECT_EQ(ZUNUserInfoAlbumDataBase::loadAllIdentifiers("u1"), std::nullopt);
}

}  // namespace
