/*
 * Tests photo albums, changes to the library and prepared pictures against a simulated photo
 * library. Tests save photos or make albums through the simulate calls or change blocks, then
 * fetch again and compare assets or identifiers. Where announcements matter, an observer is given
 * its fetches and album first, then registered, and the change comes last; the test waits for its
 * calls before reading what it recorded. Authorization is shared state that the fixture grants
 * before a test and some tests withdraw midway.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "../../Support/PlatformTest.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHAssetChangeRequest.h"
#include "Platform/Photos/PHAssetCollection.h"
#include "Platform/Photos/PHCachingImageManager.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/Photos/PlatformPhotoLibraryState.h"
#include "Platform/Photos/UIImageWriteToSavedPhotosAlbum.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// Scale 1 keeps points and pixels equal, so a photo made 80 points wide is expected to report 80
// pixels.
std::shared_ptr<UIImage> collectionTestPhoto(double width = 40, double height = 30) {
    return std::make_shared<UIImage>(CGSizeMake(width, height), 1);
}

std::shared_ptr<PHAssetCollection> collectionTestUserLibrary() {
    return PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::SmartAlbum,
                                                            PHAssetCollectionSubtype::SmartAlbumUserLibrary)
        .firstObject();
}

// Identifiers allow a comparison with a placeholder, which stands for a created asset but is not
// the asset object itself.
std::vector<std::string> collectionTestIdentifiers(const PHFetchResult<PHAsset>& result) {
    std::vector<std::string> identifiers;
    result.enumerateObjectsUsingBlock(
        [&](const auto& asset, std::size_t, bool*) { identifiers.push_back(asset->localIdentifier()); });
    return identifiers;
}

// Records each change with what it tells of the watched fetches and album.
struct CollectionTestObserver : PHPhotoLibraryChangeObserver {
    // Set this and watchedAlbum before registering the observer: the callback reads both, and the
    // tests write them without taking the mutex.
    std::vector<PHFetchResult<PHAsset>> watched;
    std::shared_ptr<PHAssetCollection> watchedAlbum;
    std::mutex mutex;
    // One row per change, holding one entry per watched fetch in the order of watched. An empty
    // entry means the change did not touch that fetch. albumDetails grows by one in the same call,
    // so both share the change's index.
    std::vector<std::vector<std::optional<PHFetchResultChangeDetails>>> details;
    std::vector<std::optional<PHObjectChangeDetails>> albumDetails;

    void photoLibraryDidChange(const PHChange& change) override {
        std::lock_guard lock(mutex);
        auto& row = details.emplace_back();
        for (const auto& fetch : watched) row.push_back(change.changeDetailsForFetchResult(fetch));
        albumDetails.push_back(change.changeDetailsForObject(watchedAlbum));
    }
    // Takes the mutex itself, and std::mutex is not recursive, so a test must not call this while
    // it holds the lock.
    std::size_t calls() {
        std::lock_guard lock(mutex);
        return details.size();
    }
};

class PHAssetCollectionTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Access is granted again for each test, since some of them end with it denied.
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    }
    std::shared_ptr<PHPhotoLibrary> library = PHPhotoLibrary::sharedPhotoLibrary();
};
using PHAssetCollectionThreads = PHAssetCollectionTest;

TEST_F(PHAssetCollectionTest, SmartAlbumsGatherTheLibraryByKindWithTitlesInTheDevicesLanguage) {
    // The order of saving matters: the album contents expected below list the assets from oldest
    // to newest.
    auto photo = library->simulateSaveImage(collectionTestPhoto());
    auto video = library->simulateSaveImage(collectionTestPhoto(), PHAssetMediaType::Video);
    auto screenshot = library->simulateSaveImage(collectionTestPhoto(), PHAssetMediaType::Image, std::nullopt,
                                                 PHAssetMediaSubtype::PhotoScreenshot);

    auto smart = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::SmartAlbum,
                                                                  PHAssetCollectionSubtype::Any);
    // Albums with nothing in them count too, as the empty favourites case below shows.
    ASSERT_EQ(smart.count(), 11u);
    struct Case {
        PHAssetCollectionSubtype subtype;
        const char* title;
        std::vector<std::shared_ptr<PHAsset>> assets;
    };
    const Case cases[] = {
        {PHAssetCollectionSubtype::SmartAlbumUserLibrary, "相机胶卷", {photo, video, screenshot}},
        {PHAssetCollectionSubtype::SmartAlbumRecentlyAdded, "最近添加", {photo, video, screenshot}},
        {PHAssetCollectionSubtype::SmartAlbumVideos, "视频", {video}},
        {PHAssetCollectionSubtype::SmartAlbumScreenshots, "屏幕快照", {screenshot}},
        {PHAssetCollectionSubtype::SmartAlbumFavorites, "个人收藏", {}},
    };
    // Asking for one subtype must give exactly one album, and that album must also be among those
    // found with Any.
    for (const auto& c : cases) {
        auto found = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::SmartAlbum, c.subtype);
        ASSERT_EQ(found.count(), 1u);
        auto album = found.firstObject();
        EXPECT_TRUE(smart.containsObject(album));
        EXPECT_EQ(album->assetCollectionType(), PHAssetCollectionType::SmartAlbum);
        EXPECT_EQ(album->localizedTitle(), c.title);
        EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(album, {}).objects(), c.assets) << c.title;
    }
    // The photo picker's question: images only, newest first.
    auto userLibrary = collectionTestUserLibrary();
    // The second option is the ascending flag. With false the later screenshot precedes the photo,
    // and the media type drops the video.
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(userLibrary, {PHAssetMediaType::Image, false}).objects(),
              (std::vector<std::shared_ptr<PHAsset>>{screenshot, photo}));

    PlatformDevice::setPreferredLanguages({"en-US"});
    // The album object fetched before the switch answers in the new language, so its title follows
    // the device's current setting.
    EXPECT_EQ(userLibrary->localizedTitle(), "Camera Roll");

    // Thirty days on, nothing is recently added any more; the camera roll keeps all.
    PlatformClock::setWallTime(PlatformClock::wallTime() + 31 * 24 * 3600.0);
    // The clock has moved 31 days, or 2,678,400 seconds, which puts the three saves outside the
    // recent period. The album itself is still found; only its contents are gone.
    auto recent = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::SmartAlbum,
                                                                   PHAssetCollectionSubtype::SmartAlbumRecentlyAdded);
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(recent.firstObject(), {}).count(), 0u);
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(userLibrary, {}).count(), 3u);
}

TEST_F(PHAssetCollectionTest, AlbumsListWhatTheUserPutInThemAndNothingWithoutAccess) {
    auto first = library->simulateSaveImage(collectionTestPhoto());
    auto second = library->simulateSaveImage(collectionTestPhoto(), PHAssetMediaType::Video);
    auto trip = library->simulateCreateAlbum("旅行");
    auto empty = library->simulateCreateAlbum("Empty");
    // The second asset goes in first, so the album's order differs from the library's and the
    // check below can tell them apart. Adding an asset the album already holds returns false, as
    // does an unknown album.
    EXPECT_TRUE(library->simulateAddAssetsToAlbum(trip->localIdentifier(), {second, first}));
    EXPECT_FALSE(library->simulateAddAssetsToAlbum(trip->localIdentifier(), {first}));
    EXPECT_FALSE(library->simulateAddAssetsToAlbum("no such album", {first}));

    auto albums = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::Album,
                                                                   PHAssetCollectionSubtype::AlbumRegular);
    // Albums come in the order they were created, and one without photos is listed as well.
    ASSERT_EQ(albums.count(), 2u);
    EXPECT_EQ(albums.firstObject()->localizedTitle(), "旅行");
    EXPECT_EQ(albums.objectAtIndex(1), empty);
    EXPECT_EQ(albums.firstObject()->assetCollectionSubtype(), PHAssetCollectionSubtype::AlbumRegular);
    // An album keeps the order its photos were added in.
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(trip, {}).objects(),
              (std::vector<std::shared_ptr<PHAsset>>{second, first}));
    // With no sort direction given the album's own order stands; the media type alone leaves out
    // the video.
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(trip, {PHAssetMediaType::Image, std::nullopt}).objects(),
              std::vector<std::shared_ptr<PHAsset>>{first});
    EXPECT_EQ(
        PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::Moment, PHAssetCollectionSubtype::Any)
            .count(),
        0u);

    // A photo deleted from the library leaves its albums.
    ASSERT_TRUE(library->simulateDeleteAsset(second->localIdentifier()));
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(trip, {}).objects(), std::vector<std::shared_ptr<PHAsset>>{first});

    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    EXPECT_EQ(PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::SmartAlbum,
                                                               PHAssetCollectionSubtype::Any)
                  .count(),
              0u);
    // The album object was obtained while access was granted, yet fetching its contents is refused
    // too: access is checked at the fetch, not just when the album is found.
    EXPECT_EQ(PHAsset::fetchAssetsInAssetCollection(trip, {}).count(), 0u);
}

// The alias PHAssetCollectionThreads gives these tests a suite name of their own on the same
// fixture. This one follows a single creation from the change block to the completion and the
// observer.
TEST_F(PHAssetCollectionThreads, ASavedPictureJoinsTheUserLibraryInOneAnnouncedChange) {
    auto before = library->simulateSaveImage(collectionTestPhoto());
    auto userLibrary = collectionTestUserLibrary();
    auto observer = std::make_shared<CollectionTestObserver>();
    // Both fetches are taken before the save, because the change details describe the difference
    // from them. The first lists images with the newest in front, the second lists the whole
    // library.
    observer->watched = {PHAsset::fetchAssetsInAssetCollection(userLibrary, {PHAssetMediaType::Image, false}),
                         PHAsset::fetchAssetsWithOptions({})};
    observer->watchedAlbum = userLibrary;
    library->registerChangeObserver(observer);

    std::shared_ptr<PHObjectPlaceholder> placeholder;
    // The flags start at the opposite of what is expected, so a block or completion that does not
    // run fails the checks instead of passing unnoticed.
    std::atomic<bool> blockOnMain{true}, done{false}, succeeded{false}, completionOnMain{true};
    library->performChanges(
        [&] {
            blockOnMain = NSThread::isMainThread();
            auto request = PHAssetChangeRequest::creationRequestForAssetFromImage(collectionTestPhoto(80, 60));
            ASSERT_NE(request, nullptr);
            // The placeholder is kept for after the change: its identifier is the one the saved
            // asset will carry.
            placeholder = request->placeholderForCreatedAsset();
        },
        [&](bool success, NSErrorPtr error) {
            completionOnMain = NSThread::isMainThread();
            succeeded = success && !error;
            done = true;
        });
    // Waits for both the completion and the announcement, so the test does not depend on which
    // comes first.
    ASSERT_TRUE(runUntil([&] { return done.load() && observer->calls() >= 1; }, 10));
    // Gives a second announcement time to arrive; without this the check for exactly one recorded
    // change could pass too early.
    runUntilIdle();
    EXPECT_TRUE(succeeded.load());
    EXPECT_FALSE(blockOnMain.load());
    EXPECT_FALSE(completionOnMain.load());
    ASSERT_NE(placeholder, nullptr);

    auto saved = PHAsset::fetchAssetsInAssetCollection(userLibrary, {PHAssetMediaType::Image, false});
    EXPECT_EQ(collectionTestIdentifiers(saved),
              (std::vector<std::string>{placeholder->localIdentifier(), before->localIdentifier()}));
    // The new picture is 80 wide and the earlier one 40, so this also confirms which of them
    // stands in front.
    EXPECT_EQ(saved.firstObject()->pixelWidth(), 80u);

    std::lock_guard lock(observer->mutex);
    ASSERT_EQ(observer->details.size(), 1u);
    // Both watched fetches must report the same single insertion, although they filter and sort
    // differently.
    for (const auto& details : observer->details[0]) {
        ASSERT_TRUE(details);
        ASSERT_EQ(details->insertedObjects.size(), 1u);
        EXPECT_EQ(details->insertedObjects[0]->localIdentifier(), placeholder->localIdentifier());
    }
    EXPECT_EQ(observer->details[0][0]->fetchResultAfterChanges.firstObject()->localIdentifier(),
              placeholder->localIdentifier());
    // The camera roll itself did not change: only what it holds.
    EXPECT_FALSE(observer->albumDetails[0]);
}

// Covers the rules for change blocks: requests exist only inside one, several requests make one
// announcement, and a refused block has no effect.
TEST_F(PHAssetCollectionThreads, ChangeBlocksAreOneChangeAndNeedAccess) {
    auto observer = std::make_shared<CollectionTestObserver>();
    observer->watched = {PHAsset::fetchAssetsWithOptions({})};
    library->registerChangeObserver(observer);
    // Outside a change block nothing can be asked.
    EXPECT_EQ(PHAssetChangeRequest::creationRequestForAssetFromImage(collectionTestPhoto()), nullptr);

    NSErrorPtr error;
    EXPECT_TRUE(library->performChangesAndWait(
        [] {
            // Three requests are made but two assets result, since a null image yields no request.
            // Both arrive in a single announcement.
            PHAssetChangeRequest::creationRequestForAssetFromImage(collectionTestPhoto());
            auto dated = PHAssetChangeRequest::creationRequestForAssetFromImage(collectionTestPhoto());
            dated->setCreationDate(NSDate::dateWithTimeIntervalSince1970(1000));
            EXPECT_EQ(PHAssetChangeRequest::creationRequestForAssetFromImage(nullptr), nullptr);
        },
        &error));
    EXPECT_EQ(error, nullptr);
    ASSERT_TRUE(runUntil([&] { return observer->calls() == 1; }, 10));
    {
        // The inner scope releases the mutex before calls() is used again further down; holding it
        // until the end of the test would deadlock there.
        std::lock_guard lock(observer->mutex);
        ASSERT_TRUE(observer->details[0][0]);
        EXPECT_EQ(observer->details[0][0]->insertedObjects.size(), 2u);
    }
    auto all = PHAsset::fetchAssetsWithOptions({PHAssetMediaType::Image, true});
    ASSERT_EQ(all.count(), 2u);
    // The dated photo was requested second but sorts first in ascending order, because the list
    // goes by creation date: 1000 seconds after 1970 is older than the other photo.
    EXPECT_EQ(all.firstObject()->creationDate(), NSDate::dateWithTimeIntervalSince1970(1000));

    // Refused: the block does not run, nothing changes, nobody hears of it.
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    bool ran = false;
    EXPECT_FALSE(library->performChangesAndWait([&] { ran = true; }, &error));
    EXPECT_FALSE(ran);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->domain(), PHPhotosErrorDomain);
    // The waiting form reports a refusal through its return value and the error, and the block is
    // not entered.
    EXPECT_EQ(error->code(), PHPhotosErrorAccessUserDenied);
    // -1 stands for no answer yet, 0 for refused and 1 for success, so waiting for a value of at
    // least 0 accepts either outcome and the check after it decides.
    std::atomic<int> answered{-1};
    library->performChanges([&] { ran = true; }, [&](bool success, NSErrorPtr) { answered = success; });
    ASSERT_TRUE(runUntil([&] { return answered.load() >= 0; }, 10));
    EXPECT_EQ(answered.load(), 0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(library->platformAllAssets().size(), 2u);
    runUntilIdle();
    // Still one call, the one from the successful block: neither refused attempt was announced.
    EXPECT_EQ(observer->calls(), 1u);
}

TEST_F(PHAssetCollectionThreads, AChangeBlockAsksTheUserWhenNotYetAsked) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    // The answer is set up beforehand, so the question raised by the change block is resolved
    // during the wait. The block then runs, and the status stays Authorized afterwards.
    PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus::Authorized);
    std::atomic<bool> done{false}, succeeded{false};
    library->performChanges([] { PHAssetChangeRequest::creationRequestForAssetFromImage(collectionTestPhoto()); },
                            [&](bool success, NSErrorPtr) {
                                succeeded = success;
                                done = true;
                            });
    ASSERT_TRUE(runUntil([&] { return done.load(); }, 10));
    EXPECT_TRUE(succeeded.load());
    EXPECT_EQ(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatus::Authorized);
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions({}).count(), 1u);
}

TEST_F(PHAssetCollectionThreads, WritingToTheSavedPhotosAlbumCompletesOnTheMainThread) {
    struct Case {
        PHAuthorizationStatus status;
        bool withImage;
        long expectedCode;  // 0: saved
    };
    const Case cases[] = {
        {PHAuthorizationStatus::Authorized, true, 0},
        {PHAuthorizationStatus::Denied, true, ALAssetsLibraryAccessUserDeniedError},
        {PHAuthorizationStatus::Authorized, false, ALAssetsLibraryWriteFailedError},
    };
    for (const auto& c : cases) {
        PHPhotoLibrary::simulateAuthorizationStatus(c.status);
        // The count is taken anew for each case because the library carries over: it goes from 0
        // to 1 in the first case and must stay at 1 in the two failing ones.
        const auto assetsBefore = library->platformAllAssets().size();
        auto image = c.withImage ? collectionTestPhoto() : nullptr;
        // A plain bool is used here, unlike the atomics in the tests above, because the callback
        // is expected on the main thread.
        bool done = false;
        UIImageWriteToSavedPhotosAlbum(image, [&](std::shared_ptr<UIImage> saved, NSErrorPtr error) {
            EXPECT_TRUE(NSThread::isMainThread());
            // The callback hands back the picture it was given even when saving fails, and null
            // when there was none.
            EXPECT_EQ(saved, image);
            EXPECT_EQ(error ? error->code() : 0, c.expectedCode);
            if (error) {
                EXPECT_EQ(error->domain(), ALAssetsLibraryErrorDomain);
            }
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }, 10));
        EXPECT_EQ(library->platformAllAssets().size(), assetsBefore + (c.expectedCode == 0 ? 1 : 0));
    }
    // The one saved asset comes from the first case, and its picture keeps the default width of
    // 40.
    EXPECT_EQ(library->platformAllAssets().front()->platformImage()->size().width, 40);
}

TEST_F(PHAssetCollectionThreads, RenamingAnAlbumChangesTheObjectAndAddingChangesItsFetch) {
    auto photo = library->simulateSaveImage(collectionTestPhoto());
    auto album = library->simulateCreateAlbum("Old");
    auto observer = std::make_shared<CollectionTestObserver>();
    observer->watched = {PHAsset::fetchAssetsInAssetCollection(album, {})};
    observer->watchedAlbum = album;
    library->registerChangeObserver(observer);

    EXPECT_TRUE(library->simulateRenameAlbum(album->localIdentifier(), "New"));
    // Renaming to the title the album already has returns false and announces nothing, so the wait
    // below expects two calls: index 0 is the rename and index 1 the added photo.
    EXPECT_FALSE(library->simulateRenameAlbum(album->localIdentifier(), "New"));
    EXPECT_TRUE(library->simulateAddAssetsToAlbum(album->localIdentifier(), {photo}));
    ASSERT_TRUE(runUntil([&] { return observer->calls() == 2; }, 10));

    std::lock_guard lock(observer->mutex);
    ASSERT_TRUE(observer->albumDetails[0]);
    // The details keep two states of one album: the old title stays readable in the object from
    // before, while the identifier does not change.
    EXPECT_EQ(observer->albumDetails[0]->objectBeforeChanges->localizedTitle(), "Old");
    EXPECT_EQ(observer->albumDetails[0]->objectAfterChanges->localizedTitle(), "New");
    EXPECT_EQ(observer->albumDetails[0]->objectAfterChanges->localIdentifier(), album->localIdentifier());
    EXPECT_FALSE(observer->albumDetails[0]->objectWasDeleted);
    // The rename leaves the list of photos alone, so the watched fetch has no details for it.
    EXPECT_FALSE(observer->details[0][0]);
    // Adding a photo changes what the album holds, not the album.
    EXPECT_FALSE(observer->albumDetails[1]);
    ASSERT_TRUE(observer->details[1][0]);
    EXPECT_EQ(observer->details[1][0]->insertedObjects, std::vector<std::shared_ptr<PHAsset>>{photo});
}

// Removes an album that holds a photo and checks that one deletion is announced and that the photo
// stays in the library.
TEST_F(PHAssetCollectionThreads, DeletingAnAlbumKeepsItsPhotosInTheLibrary) {
    auto photo = library->simulateSaveImage(collectionTestPhoto());
    auto album = library->simulateCreateAlbum("Gone");
    EXPECT_TRUE(library->simulateAddAssetsToAlbum(album->localIdentifier(), {photo}));
    auto observer = std::make_shared<CollectionTestObserver>();
    observer->watched = {PHAsset::fetchAssetsInAssetCollection(album, {})};
    observer->watchedAlbum = album;
    library->registerChangeObserver(observer);

    EXPECT_TRUE(library->simulateDeleteAlbum(album->localIdentifier()));
    // Only the first deletion succeeds. The repeated one and the attempt on a smart album return
    // false and must not be announced.
    EXPECT_FALSE(library->simulateDeleteAlbum(album->localIdentifier()));
    const auto cameraRoll = PlatformPhotoLibrarySmartAlbums().front();
    EXPECT_FALSE(library->simulateDeleteAlbum(cameraRoll->localIdentifier()));
    // A second announcement would have come once nothing is under way.
    ASSERT_TRUE(settle([&] { return observer->calls() == 1; }));
    EXPECT_EQ(observer->calls(), 1);

    std::lock_guard lock(observer->mutex);
    ASSERT_TRUE(observer->albumDetails[0]);
    // For a deleted album the details set the flag and leave the object after the change null, so
    // a reader must check before using it.
    EXPECT_TRUE(observer->albumDetails[0]->objectWasDeleted);
    EXPECT_EQ(observer->albumDetails[0]->objectAfterChanges, nullptr);
    EXPECT_EQ(
        PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::Album, PHAssetCollectionSubtype::Any)
            .count(),
        0u);
    EXPECT_EQ(library->platformAllAssets().size(), 1u);
}

TEST_F(PHAssetCollectionThreads, TheCachingManagerAnswersPreparedPicturesUntilStopped) {
    auto photo = library->simulateSaveImage(collectionTestPhoto(600, 400));
    auto manager = std::make_shared<PHCachingImageManager>();
    // Fitting 600 × 400 into 300 × 300 scales by the smaller of 0.5 and 0.75, giving 300 × 200;
    // hence the width of 300 expected below.
    const CGSize target = CGSizeMake(300, 300);
    PHImageRequestOptions options;
    manager->startCachingImagesForAssets({photo}, target, PHImageContentMode::AspectFit, options);
    // Preparing does not finish within the start call, so the test waits until the picture is
    // counted before asking for it.
    ASSERT_TRUE(runUntil([&] { return manager->platformPreparedImageCount() == 1; }, 10));

    auto request = [&] {
        std::vector<std::pair<std::shared_ptr<UIImage>, bool>> answers;
        manager->requestImageForAsset(photo, target, PHImageContentMode::AspectFit, options,
                                      [&](std::shared_ptr<UIImage> image, const Json& info) {
                                          answers.emplace_back(image, info[PHImageResultIsDegradedKey].get<bool>());
                                      });
        // The handler writes to the local answers by reference, so the answers must have arrived
        // before the lambda returns. Settling also collects a second answer, which the counts
        // below depend on.
        EXPECT_TRUE(settle([] { return true; }));
        return answers;
    };
    // Prepared: one answer, never degraded, the same picture each time.
    auto first = request();
    auto second = request();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(first[0].second);
    // The pointers are compared, not the pixels: both requests must hand out the one prepared
    // picture.
    EXPECT_EQ(first[0].first, second[0].first);
    EXPECT_EQ(first[0].first->size().width, 300);

    // Stopping repeats the asset, size, mode and options given at the start, and the count drops
    // without any waiting.
    manager->stopCachingImagesForAssets({photo}, target, PHImageContentMode::AspectFit, options);
    EXPECT_EQ(manager->platformPreparedImageCount(), 0u);
    auto after = request();
    // Without a prepared picture a request answers twice, first with a degraded picture and then
    // with the full one, which is a new object and not the one cached earlier.
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0].second);
    EXPECT_NE(after[1].first, first[0].first);

    manager->startCachingImagesForAssets({photo}, target, PHImageContentMode::AspectFill, options);
    // Stops at once, while the picture may still be in preparation. After the pending work has
    // run, a late result must not have been added to the cache.
    manager->stopCachingImagesForAllAssets();
    runUntilIdle();
    EXPECT_EQ(manager->platformPreparedImageCount(), 0u);
}

}  // namespace
