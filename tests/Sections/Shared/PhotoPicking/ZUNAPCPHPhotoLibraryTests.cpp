#include <gtest/gtest.h>

#include <atomic>

#include "../../../Support/PlatformTest.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Photos/PHAssetCollection.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"

namespace {

// The library's changes reach the source on the library's queue.
class ZUNAPCPHPhotoLibraryThreads : public PlatformTest {
protected:
    static std::shared_ptr<UIImage> photo(double width, double height) {
        return std::make_shared<UIImage>(CGSizeMake(width, height), 1);
    }
    std::shared_ptr<PHPhotoLibrary> library = PHPhotoLibrary::sharedPhotoLibrary();
};

TEST_F(ZUNAPCPHPhotoLibraryThreads, TheCameraRollNewestFirstAndItsChanges) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto source = ZUNAPCPHPhotoLibrary::create();
    // A library without a photo lists no album and never becomes available.
    runUntilIdle();
    EXPECT_FALSE(source->isAvailable());
    EXPECT_EQ(source->numberOfGroups(), 0);
    EXPECT_EQ(source->defaultAssetsGroupIndex(), ZUNAPCPhotoLibraryDataSourceProtocol::NSNotFound);
    EXPECT_EQ(source->getAssetAtGroupIndex(0, 0), nullptr);

    std::atomic<int> changes{0};
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, source, nullptr, [&](const NSNotification&) { ++changes; });
    // The first photo of an empty library is announced (the empty albums are
    // watched); a video changes no photo album.
    auto older =
        library->simulateSaveImage(photo(400, 200), PHAssetMediaType::Image, NSDate::dateWithTimeIntervalSince1970(10));
    ASSERT_TRUE(runUntil([&] { return changes.load() == 1 && source->isAvailable(); }, 10));
    library->simulateSaveImage(photo(40, 20), PHAssetMediaType::Video);
    auto newer =
        library->simulateSaveImage(photo(600, 300), PHAssetMediaType::Image, NSDate::dateWithTimeIntervalSince1970(20));
    const long cameraRoll = source->defaultAssetsGroupIndex();
    // A third announcement would have come once nothing is under way.
    ASSERT_TRUE(settle([&] { return changes.load() == 2 && source->numberOfAssetsForGroupAtIndex(cameraRoll) == 2; }));
    EXPECT_EQ(changes.load(), 2);

    auto first = std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(source->getAssetAtGroupIndex(cameraRoll, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->asset(), newer);
    auto second = std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(source->getAssetAtGroupIndex(cameraRoll, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->asset(), older);
    EXPECT_EQ(source->getAssetAtGroupIndex(cameraRoll, 2), nullptr);
    EXPECT_EQ(source->getAssetAtGroupIndex(cameraRoll, -1), nullptr);
    EXPECT_EQ(source->getAssetAtGroupIndex(source->numberOfGroups(), 0), nullptr);

    // Thumbnails fit 300 × 300; the full image is the whole picture.
    ASSERT_NE(first->thumbnail(), nullptr);
    EXPECT_EQ(first->thumbnail()->size().width, 300);
    EXPECT_EQ(first->thumbnail()->size().height, 150);
    ASSERT_NE(first->fullResolutionImage(), nullptr);
    EXPECT_EQ(first->fullResolutionImage()->size().width, 600);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// Albums in the library's order, the default album, posters before
// availability, and a rebuild on each change that touches a listed album.
TEST_F(ZUNAPCPHPhotoLibraryThreads, AlbumsPostersAndChangesOfListedAlbums) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    std::vector<std::shared_ptr<PHAsset>> photos;
    for (int i = 0; i < 4; ++i)
        photos.push_back(library->simulateSaveImage(photo(40 + i, 30), PHAssetMediaType::Image,
                                                    NSDate::dateWithTimeIntervalSince1970(10 + i)));
    auto travel = library->simulateCreateAlbum("旅行");
    ASSERT_TRUE(library->simulateAddAssetsToAlbum(travel->localIdentifier(), {photos[0], photos[2]}));
    library->simulateCreateAlbum("Empty");
    auto videos = library->simulateCreateAlbum("Videos only");
    auto video = library->simulateSaveImage(photo(8, 8), PHAssetMediaType::Video);
    ASSERT_TRUE(library->simulateAddAssetsToAlbum(videos->localIdentifier(), {video}));

    auto source = ZUNAPCPHPhotoLibrary::create();
    std::atomic<int> available{0};
    std::atomic<int> changes{0};
    auto center = NSNotificationCenter::defaultCenter();
    auto availableToken = center->addObserverForName(ZUNAPCPhotoLibraryGroupsAvailableNotification, source, nullptr,
                                                     [&](const NSNotification&) { ++available; });
    auto changeToken = center->addObserverForName(ZUNAPCPhotoLibraryChangedNotification, source, nullptr,
                                                  [&](const NSNotification& note) {
                                                      EXPECT_TRUE(note.userInfo().is_null());
                                                      ++changes;
                                                  });
    // Listed at once; available when every poster is in.
    EXPECT_FALSE(source->isAvailable());
    ASSERT_TRUE(runUntil([&] { return available.load() == 1; }, 10));
    EXPECT_TRUE(source->isAvailable());

    // Smart albums with photos (the camera roll first), then the user's
    // album with photos; empty and video-only albums are not listed.
    const long groups = source->numberOfGroups();
    ASSERT_GE(groups, 2);
    const long travelIndex = groups - 1;
    EXPECT_EQ(source->nameForGroupAtIndex(travelIndex), "旅行");
    for (long i = 0; i < groups; ++i) EXPECT_GT(source->numberOfAssetsForGroupAtIndex(i), 0) << i;
    // The camera roll opens first, wherever the library lists it.
    long cameraRoll = -1;
    const auto listed = source->groups();
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (listed[i].collection->assetCollectionSubtype() == PHAssetCollectionSubtype::SmartAlbumUserLibrary)
            cameraRoll = static_cast<long>(i);
    EXPECT_EQ(source->defaultAssetsGroupIndex(), cameraRoll);
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(cameraRoll), 4);
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(travelIndex), 2);
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(groups), 0);
    EXPECT_EQ(source->nameForGroupAtIndex(-1), std::nullopt);
    for (long i = 0; i < groups; ++i) EXPECT_NE(source->posterImageForGroupAtIndex(i), nullptr) << i;
    // The poster is the album's newest photo (42 × 30), fitted into 300 × 300.
    EXPECT_EQ(source->posterImageForGroupAtIndex(travelIndex)->size().width, 42);

    // Enumeration: newest first, then one call with none; a bad index only
    // the end mark.
    std::vector<std::shared_ptr<ZUNAPCAsset>> seen;
    source->enumerateAssetsForGroupAtIndex(travelIndex,
                                           [&](const std::shared_ptr<ZUNAPCAsset>& asset) { seen.push_back(asset); });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(seen[0])->asset(), photos[2]);
    EXPECT_EQ(seen[2], nullptr);
    seen.clear();
    source->enumerateAssetsForGroupAtIndex(groups,
                                           [&](const std::shared_ptr<ZUNAPCAsset>& asset) { seen.push_back(asset); });
    EXPECT_EQ(seen, std::vector<std::shared_ptr<ZUNAPCAsset>>{nullptr});

    // A new album touches nothing listed; deleting a listed photo rebuilds
    // the list, announces it and makes the source available again.
    library->simulateCreateAlbum("New");
    ASSERT_TRUE(library->simulateDeleteAsset(photos[2]->localIdentifier()));
    ASSERT_TRUE(runUntil([&] { return available.load() == 2 && changes.load() == 1; }, 10));
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(cameraRoll), 3);
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(travelIndex), 1);

    // Deleting the listed album rebuilds the list without it.
    ASSERT_TRUE(library->simulateDeleteAlbum(travel->localIdentifier()));
    ASSERT_TRUE(runUntil([&] { return available.load() == 3 && changes.load() == 2; }, 10));
    EXPECT_EQ(source->numberOfGroups(), groups - 1);
    center->removeObserver(availableToken);
    center->removeObserver(changeToken);
}

TEST_F(ZUNAPCPHPhotoLibraryThreads, AssetsAreEqualByPhotoAndShareOneThumbnailCache) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto big = library->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(4032, 3024), 1));
    auto other = library->simulateSaveImage(photo(600, 300));
    ZUNAPCPHLibraryAsset first(big);
    ZUNAPCPHLibraryAsset second(big);
    ZUNAPCPHLibraryAsset third(other);
    EXPECT_TRUE(first.isEqualToAsset(second));
    EXPECT_EQ(first.assetHash(), second.assetHash());
    EXPECT_FALSE(first.isEqualToAsset(third));
    EXPECT_EQ(first.fileSize(), 48771072);
    EXPECT_EQ(first.type(), 1u);

    // Image assets: the very same image object, not an equal picture.
    auto image = photo(1000, 500);
    ZUNAPCImageAsset imageAsset(image);
    EXPECT_TRUE(imageAsset.isEqualToAsset(ZUNAPCImageAsset(image)));
    EXPECT_FALSE(imageAsset.isEqualToAsset(ZUNAPCImageAsset(photo(1000, 500))));
    EXPECT_FALSE(imageAsset.isEqualToAsset(first));
    EXPECT_EQ(imageAsset.fileSize(), 2000000);

    // A miss asks asynchronously (answered on the main queue); afterwards the
    // cache answers before the call returns, for any asset on that photo.
    std::shared_ptr<UIImage> fetched;
    bool called = false;
    third.fetchThumbnailWithCompletion([&](const std::shared_ptr<UIImage>& thumbnail) {
        fetched = thumbnail;
        called = true;
    });
    EXPECT_FALSE(called);
    ASSERT_TRUE(runUntil([&] { return called; }, 10));
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->size().width, 300);
    bool immediate = false;
    ZUNAPCPHLibraryAsset(other).fetchThumbnailWithCompletion(
        [&](const std::shared_ptr<UIImage>& thumbnail) { immediate = thumbnail == fetched; });
    EXPECT_TRUE(immediate);
    EXPECT_EQ(ZUNAPCPHLibraryAsset(other).thumbnail(), fetched);
}

TEST_F(ZUNAPCPHPhotoLibraryThreads, WithoutAccessTheSourceAsksAndWaitsForTheAnswer) {
    PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus::Authorized);
    library->simulateSaveImage(photo(40, 30));
    auto source = ZUNAPCPHPhotoLibrary::create();
    ASSERT_TRUE(runUntil([&] { return source->isAvailable(); }, 10));
    EXPECT_EQ(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatus::Authorized);

    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus::Denied);
    auto refused = ZUNAPCPHPhotoLibrary::create();
    ASSERT_TRUE(settle([] { return true; }));  // the question was answered and the answer handled
    EXPECT_FALSE(refused->isAvailable());
    EXPECT_EQ(refused->defaultAssetsGroupIndex(), ZUNAPCPhotoLibraryDataSourceProtocol::NSNotFound);
}

}  // namespace
