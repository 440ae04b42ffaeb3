/*
 * Seeds a simulated photo library and checks the groups, assets and change notifications that the
 * assets library reports from it. Group enumeration answers after the call returns, so a fixture
 * helper waits for the closing null group and hands back what arrived. Asset enumeration is
 * checked in place, straight after its call. Access status is set at the start of a test because
 * the same enumeration yields either groups or an error depending on it. The last test receives
 * its notifications off the main thread and so shares its records under a mutex.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "../../Support/PlatformTest.h"
#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Photos/PHAssetCollection.h"
#include "Platform/Photos/UIImageWriteToSavedPhotosAlbum.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// Scale 1 makes points and pixels the same number, which the checks of dimensions and byte size
// rely on.
std::shared_ptr<UIImage> assetsLibraryPhoto(double width, double height) {
    return std::make_shared<UIImage>(CGSizeMake(width, height), 1);
}

class ALAssetsLibraryTest : public PlatformTest {
protected:
    std::shared_ptr<PHPhotoLibrary> photos = PHPhotoLibrary::sharedPhotoLibrary();

    // The groups one enumeration delivers, after its last call.
    std::vector<std::shared_ptr<ALAssetsGroup>> groups(const std::shared_ptr<ALAssetsLibrary>& library,
                                                       ALAssetsGroupType types = ALAssetsGroupAll) {
        // The block captures these locals by reference, so the wait below has to see the closing
        // null group before the function returns.
        std::vector<std::shared_ptr<ALAssetsGroup>> found;
        bool done = false;
        library->enumerateGroupsWithTypes(
            types,
            [&](const std::shared_ptr<ALAssetsGroup>& group) {
                EXPECT_TRUE(NSThread::isMainThread());
                if (group)
                    found.push_back(group);
                else
                    done = true;
            },
            nullptr);
        // Checked before anything waits: a block called inside enumerateGroupsWithTypes would
        // already have set done.
        EXPECT_FALSE(done) << "the groups come later";
        EXPECT_TRUE(runUntil([&] { return done; }, 10));
        return found;
    }
};

using ALAssetsLibraryThreads = ALAssetsLibraryTest;

TEST_F(ALAssetsLibraryTest, WithoutAccessTheFailureHandlerHearsTheRefusalAndNoGroupComes) {
    // Saved before access is refused, so that zero group calls comes from the refusal and not from
    // a library with nothing in it.
    photos->simulateSaveImage(assetsLibraryPhoto(4, 3));
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    EXPECT_EQ(ALAssetsLibrary::authorizationStatus(), ALAuthorizationStatus::Denied);
    auto library = ALAssetsLibrary::create();
    int groupCalls = 0;
    NSErrorPtr failure;
    library->enumerateGroupsWithTypes(
        ALAssetsGroupAll, [&](const std::shared_ptr<ALAssetsGroup>&) { ++groupCalls; },
        [&](const NSErrorPtr& error) { failure = error; });
    // The error pointer doubles as the finished flag. A timeout must end the test here, since the
    // next lines dereference it.
    ASSERT_TRUE(runUntil([&] { return failure != nullptr; }, 10));
    EXPECT_EQ(failure->domain(), ALAssetsLibraryErrorDomain);
    EXPECT_EQ(failure->code(), ALAssetsLibraryAccessUserDeniedError);
    EXPECT_EQ(groupCalls, 0);
}

TEST_F(ALAssetsLibraryTest, GroupsAreTheSavedPhotosThenTheAlbumsWithFilteredCountsAndWalks) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    // The explicit times 1000, 2000 and 3000 fix the order of the three items. The video sits in
    // the middle, so filtering it out has to renumber the photo after it.
    auto older = photos->simulateSaveImage(assetsLibraryPhoto(40, 30), PHAssetMediaType::Image,
                                           NSDate::dateWithTimeIntervalSince1970(1000));
    auto video = photos->simulateSaveImage(assetsLibraryPhoto(40, 30), PHAssetMediaType::Video,
                                           NSDate::dateWithTimeIntervalSince1970(2000));
    auto newer = photos->simulateSaveImage(assetsLibraryPhoto(30, 60), PHAssetMediaType::Image,
                                           NSDate::dateWithTimeIntervalSince1970(3000));
    auto trip = photos->simulateCreateAlbum("Trip");
    photos->simulateAddAssetsToAlbum(trip->localIdentifier(), {newer});
    photos->simulateCreateAlbum("Empty");
    auto library = ALAssetsLibrary::create();

    const auto all = groups(library);
    // Fatal on mismatch because the checks below index up to all[2].
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->type(), ALAssetsGroupSavedPhotos);
    EXPECT_EQ(all[1]->type(), ALAssetsGroupAlbum);
    EXPECT_EQ(all[1]->name(), "Trip");
    EXPECT_EQ(all[2]->name(), "Empty");
    EXPECT_EQ(groups(library, ALAssetsGroupAlbum).size(), 2u);
    EXPECT_EQ(groups(library, ALAssetsGroupSavedPhotos).size(), 1u);

    // Counts follow the filter; the walk passes each asset with its index in
    // the group's own order (oldest first), also backwards, then none.
    const auto& roll = all[0];
    EXPECT_EQ(roll->numberOfAssets(), 3);
    // The filter stays set on this group object, so the walks below see two photos as well; the
    // count drops from 3 to 2 as the video goes.
    roll->setAssetsFilter(ALAssetsFilter::allPhotos());
    EXPECT_EQ(roll->numberOfAssets(), 2);
    EXPECT_EQ(all[2]->numberOfAssets(), 0);
    EXPECT_EQ(all[2]->posterImage(), nullptr);

    // One enumeration and the exact calls it must make, as pairs of asset identifier and index.
    // The pair of an empty string and -1 stands for the closing call without an asset.
    struct Walk {
        unsigned long options;
        bool stopAtFirst;
        std::vector<std::pair<std::string, long>> expected;
    };
    // With the video filtered out, newer has index 1, not 2. Walking in reverse changes the order
    // of the calls but not the indexes: newer 1, older 0, then the closing call. Stopping at the
    // first asset skips older, yet the closing call still comes.
    const std::vector<Walk> walks = {
        {0, false, {{older->localIdentifier(), 0}, {newer->localIdentifier(), 1}, {"", -1}}},
        {NSEnumerationReverse, false, {{newer->localIdentifier(), 1}, {older->localIdentifier(), 0}, {"", -1}}},
        {NSEnumerationReverse, true, {{newer->localIdentifier(), 1}, {"", -1}}},
    };
    for (const auto& walk : walks) {
        std::vector<std::pair<std::string, long>> seen;
        roll->enumerateAssetsWithOptions(
            walk.options, [&](const std::shared_ptr<ALAsset>& asset, long index, bool* stop) {
                seen.emplace_back(asset ? asset->platformAsset()->localIdentifier() : "", index);
                // The closing call is left out here because it has no asset to stop at.
                if (asset && walk.stopAtFirst) *stop = true;
            });
        EXPECT_EQ(seen, walk.expected) << "options " << walk.options << " stop " << walk.stopAtFirst;
    }

    // The poster is the newest photo's square thumbnail.
    const auto poster = roll->posterImage();
    ASSERT_NE(poster, nullptr);
    // The newest photo is 30 by 60, so equal sides show that the poster is a square and not just a
    // scaled copy.
    EXPECT_EQ(poster->size().width, ALAsset::kThumbnailSide);
    EXPECT_EQ(poster->size().height, ALAsset::kThumbnailSide);
}

TEST_F(ALAssetsLibraryTest, AnAssetTellsItsKindIdentityAndPictures) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    const auto screen = UIScreen::mainScreen();
    // Bounds are in points; multiplied by the screen's scale they give pixels, the unit in which
    // the full screen picture is measured below.
    const double screenWidth = screen->bounds().size.width * screen->scale();
    const double screenHeight = screen->bounds().size.height * screen->scale();
    struct Case {
        CGSize picture;
        PHAssetMediaType mediaType;
        const char* type;
        CGSize fullScreen;
    };
    // On a 320 by 640 pixel screen the second picture is 640 by 1280 and halves to 320 by 640. The
    // third is 2560 by 1280 and is fitted to the screen turned sideways, giving 640 by 320.
    const std::vector<Case> cases = {
        // Small pictures keep their size; large ones fit the screen held the
        // way their shape suits.
        {CGSizeMake(100, 50), PHAssetMediaType::Image, ALAssetTypePhoto, CGSizeMake(100, 50)},
        {CGSizeMake(screenWidth * 2, screenHeight * 2), PHAssetMediaType::Image, ALAssetTypePhoto,
         CGSizeMake(screenWidth, screenHeight)},
        {CGSizeMake(screenHeight * 4, screenWidth * 4), PHAssetMediaType::Video, ALAssetTypeVideo,
         CGSizeMake(screenHeight, screenWidth)},
    };
    for (const auto& c : cases) {
        auto saved = photos->simulateSaveImage(assetsLibraryPhoto(c.picture.width, c.picture.height), c.mediaType);
        ALAsset asset(saved);
        EXPECT_EQ(asset.type(), c.type);
        // The extension follows the media type and appears twice in the URL, in the path and in
        // the ext parameter.
        const std::string ext = c.mediaType == PHAssetMediaType::Video ? "MOV" : "JPG";
        EXPECT_EQ(asset.assetURL(),
                  "assets-library://asset/asset." + ext + "?id=" + saved->localIdentifier() + "&ext=" + ext);
        const auto representation = asset.defaultRepresentation();
        EXPECT_EQ(representation.dimensions().width, c.picture.width);
        EXPECT_EQ(representation.dimensions().height, c.picture.height);
        EXPECT_EQ(representation.scale(), 1);
        // Four bytes for each pixel: 100 by 50 gives 20000.
        EXPECT_EQ(representation.size(), static_cast<long long>(c.picture.width * c.picture.height * 4));
        const auto fullScreen = representation.fullScreenImage();
        ASSERT_NE(fullScreen, nullptr);
        EXPECT_EQ(fullScreen->scale(), 1);
        // A tolerance of one pixel leaves room for rounding when a picture is scaled down.
        EXPECT_NEAR(fullScreen->size().width, c.fullScreen.width, 1);
        EXPECT_NEAR(fullScreen->size().height, c.fullScreen.height, 1);
        const auto thumbnail = asset.thumbnail();
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->size().width, ALAsset::kThumbnailSide);
        EXPECT_EQ(thumbnail->size().height, ALAsset::kThumbnailSide);
    }
}

// The alias gives this test a suite name of its own over the same fixture, so it can be selected
// separately.
TEST_F(ALAssetsLibraryThreads, ChangesArePostedWithWhatTheyTouched) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto library = ALAssetsLibrary::create();
    // Guards infos and onMain, which the observer fills on another thread while this one polls.
    std::mutex mutex;
    std::vector<Json> infos;
    std::vector<bool> onMain;
    // With no queue given, the block runs on whichever thread posts the notification, which is
    // what onMain records.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ALAssetsLibraryChangedNotification, nullptr, nullptr, [&](const NSNotification& note) {
            std::lock_guard lock(mutex);
            infos.push_back(note.userInfo());
            onMain.push_back(NSThread::isMainThread());
        });
    auto waitFor = [&](std::size_t count) {
        return runUntil(
            [&] {
                // Taken afresh for each poll, so the observer can append between polls.
                std::lock_guard lock(mutex);
                return infos.size() >= count;
            },
            10);
    };
    auto saved = photos->simulateSaveImage(assetsLibraryPhoto(4, 3));
    const std::string assetURL = ALAsset(saved).assetURL();
    // Each change waits for its notification before the next is made, so infos[0] to infos[3]
    // match the four steps in order.
    ASSERT_TRUE(waitFor(1));
    auto album = photos->simulateCreateAlbum("Trip");
    ASSERT_TRUE(waitFor(2));
    photos->simulateAddAssetsToAlbum(album->localIdentifier(), {saved});
    ASSERT_TRUE(waitFor(3));
    photos->simulateDeleteAlbum(album->localIdentifier());
    ASSERT_TRUE(waitFor(4));
    NSNotificationCenter::defaultCenter()->removeObserver(token);

    // The album object is still held here after its deletion, so the URL expected in the
    // notifications can be built from it.
    const std::string albumURL = ALAssetsGroup(album, ALAssetsGroupAlbum).groupURL();
    std::lock_guard lock(mutex);
    ASSERT_EQ(infos.size(), 4u);
    EXPECT_EQ(infos[0][ALAssetLibraryUpdatedAssetsKey], Json::array({assetURL}));
    EXPECT_EQ(infos[0][ALAssetLibraryUpdatedAssetGroupsKey].size(), 1u) << "the saved photos";
    // Comparing the whole object also rules out extra keys, such as assets reported as updated
    // when only an album was created.
    EXPECT_EQ(infos[1], Json({{ALAssetLibraryInsertedAssetGroupsKey, Json::array({albumURL})}}));
    EXPECT_EQ(infos[2], Json({{ALAssetLibraryUpdatedAssetGroupsKey, Json::array({albumURL})}}));
    EXPECT_EQ(infos[3], Json({{ALAssetLibraryDeletedAssetGroupsKey, Json::array({albumURL})}}));
    for (bool main : onMain) EXPECT_FALSE(main);
}

}  // namespace
