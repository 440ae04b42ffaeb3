#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>

#include "../../../Support/PlatformTest.h"
#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALPhotoLibrary.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"

namespace {

class ZUNAPCALPhotoLibraryTest : public PlatformTest {
protected:
    static std::shared_ptr<UIImage> photo(double width, double height) {
        return std::make_shared<UIImage>(CGSizeMake(width, height), 1);
    }
    // A source once its list is complete, and how often it said so.
    std::shared_ptr<ZUNAPCALPhotoLibrary> readySource(int* announced) {
        *announced = 0;
        auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
            ZUNAPCPhotoLibraryGroupsAvailableNotification, nullptr, nullptr,
            [announced](const NSNotification&) { ++*announced; });
        auto source = ZUNAPCALPhotoLibrary::create();
        EXPECT_FALSE(source->isAvailable()) << "the library lists its groups later";
        EXPECT_TRUE(runUntil([&] { return source->isAvailable(); }, 10));
        runUntilIdle();
        NSNotificationCenter::defaultCenter()->removeObserver(token);
        return source;
    }
    std::shared_ptr<PHPhotoLibrary> library = PHPhotoLibrary::sharedPhotoLibrary();
};

// The library's changes arrive on its change queue.
using ZUNAPCALPhotoLibraryThreads = ZUNAPCALPhotoLibraryTest;

TEST_F(ZUNAPCALPhotoLibraryTest, AnEmptyLibraryIsAvailableWithNoGroupAndWithoutAccessNothingComes) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    library->simulateCreateAlbum("Empty");
    int announced = 0;
    auto source = readySource(&announced);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(source->numberOfGroups(), 0);
    EXPECT_EQ(source->defaultAssetsGroupIndex(), ZUNAPCPhotoLibraryDataSourceProtocol::NSNotFound);

    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    library->simulateSaveImage(photo(4, 3));
    auto refused = ZUNAPCALPhotoLibrary::create();
    ASSERT_TRUE(settle([] { return true; }));  // what the library's check handed back has run
    EXPECT_FALSE(refused->isAvailable());
    EXPECT_FALSE(ZUNAPCALPhotoLibrary::hasAuthorized());
    EXPECT_EQ(refused->numberOfGroups(), 0);
}

TEST_F(ZUNAPCALPhotoLibraryTest, GroupsWithPhotosNewestFirstAndAssetsByTheirPlace) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto older =
        library->simulateSaveImage(photo(400, 200), PHAssetMediaType::Image, NSDate::dateWithTimeIntervalSince1970(10));
    auto video =
        library->simulateSaveImage(photo(40, 20), PHAssetMediaType::Video, NSDate::dateWithTimeIntervalSince1970(15));
    auto newer =
        library->simulateSaveImage(photo(600, 300), PHAssetMediaType::Image, NSDate::dateWithTimeIntervalSince1970(20));
    auto videos = library->simulateCreateAlbum("Videos only");
    library->simulateAddAssetsToAlbum(videos->localIdentifier(), {video});
    auto trip = library->simulateCreateAlbum("Trip");
    library->simulateAddAssetsToAlbum(trip->localIdentifier(), {newer, older, video});
    int announced = 0;
    auto source = readySource(&announced);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(ZUNAPCALPhotoLibrary::hasAuthorized());

    // The saved photos and the trip; the album of videos is left out and
    // counts hold photos only.
    ASSERT_EQ(source->numberOfGroups(), 2);
    EXPECT_EQ(source->defaultAssetsGroupIndex(), 0);
    EXPECT_EQ(source->nameForGroupAtIndex(1), "Trip");
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(0), 2);
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(1), 2);
    ASSERT_NE(source->posterImageForGroupAtIndex(0), nullptr);
    EXPECT_EQ(source->posterImageForGroupAtIndex(0)->scale(), 1);
    for (long bad : {-1L, 2L}) {
        EXPECT_EQ(source->nameForGroupAtIndex(bad), std::nullopt);
        EXPECT_EQ(source->posterImageForGroupAtIndex(bad), nullptr);
        EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(bad), 0);
        int calls = 0;
        source->enumerateAssetsForGroupAtIndex(bad, [&](const std::shared_ptr<ZUNAPCAsset>&) { ++calls; });
        EXPECT_EQ(calls, 0) << "a bad index never calls the block";
    }

    // The group walked backwards: the saved photos newest first, the album
    // in the reverse of the order its photos were added; the asset at an
    // index is the one the walk hands out there.
    struct Case {
        long group;
        std::vector<std::shared_ptr<PHAsset>> expected;
    };
    for (const auto& c : std::vector<Case>{{0, {newer, older}}, {1, {older, newer}}}) {
        std::vector<std::shared_ptr<PHAsset>> walked;
        bool ended = false;
        source->enumerateAssetsForGroupAtIndex(c.group, [&](const std::shared_ptr<ZUNAPCAsset>& asset) {
            if (!asset) {
                ended = true;
                return;
            }
            auto library = std::dynamic_pointer_cast<ZUNAPCALLibraryAsset>(asset);
            ASSERT_NE(library, nullptr);
            walked.push_back(library->asset()->platformAsset());
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(walked, c.expected) << "group " << c.group;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            auto asset = std::dynamic_pointer_cast<ZUNAPCALLibraryAsset>(
                source->getAssetAtGroupIndex(c.group, static_cast<long>(i)));
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->asset()->platformAsset(), c.expected[i]) << "group " << c.group << " index " << i;
        }
        EXPECT_EQ(source->getAssetAtGroupIndex(c.group, static_cast<long>(c.expected.size())), nullptr);
        EXPECT_EQ(source->getAssetAtGroupIndex(c.group, -1), nullptr);
    }
}

TEST_F(ZUNAPCALPhotoLibraryTest, AssetsCompareByTheirURLAndScaleIntoTheAskedBox) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto saved = library->simulateSaveImage(photo(400, 200));
    auto other = library->simulateSaveImage(photo(400, 200));
    ZUNAPCALLibraryAsset asset(std::make_shared<ALAsset>(saved));
    ZUNAPCALLibraryAsset same(std::make_shared<ALAsset>(saved));
    ZUNAPCALLibraryAsset different(std::make_shared<ALAsset>(other));
    ZUNAPCPHLibraryAsset photos(saved);
    EXPECT_TRUE(asset.isEqualToAsset(same));
    EXPECT_EQ(asset.assetHash(), same.assetHash());
    EXPECT_FALSE(asset.isEqualToAsset(different));
    EXPECT_FALSE(asset.isEqualToAsset(photos)) << "an assets-library asset never equals a Photos asset";
    EXPECT_FALSE(photos.isEqualToAsset(asset));

    EXPECT_EQ(asset.type(), 1u);
    EXPECT_EQ(asset.pixelSize().width, 400);
    EXPECT_EQ(asset.pixelSize().height, 200);
    EXPECT_EQ(asset.fileSize(), 400 * 200 * 4);
    ASSERT_NE(asset.fullResolutionImage(), nullptr);
    EXPECT_EQ(asset.fullResolutionImage()->scale(), 1);
    std::shared_ptr<UIImage> fetched;
    asset.fetchThumbnailWithCompletion([&](const std::shared_ptr<UIImage>& image) { fetched = image; });
    ASSERT_NE(fetched, nullptr) << "the thumbnail comes before the call returns";

    struct Case {
        CGSize asked;
        std::optional<CGSize> result;
    };
    const std::vector<Case> cases = {
        {CGSizeMake(100, 100), CGSizeMake(100, 50)},  {CGSizeMake(1000, 100), CGSizeMake(200, 100)},
        {CGSizeMake(800, 800), CGSizeMake(800, 400)},  // enlarged
        {CGSizeMake(0, 100), std::nullopt},           {CGSizeMake(100, -1), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto image = asset.imageWithPreferredPixelSize(c.asked);
        ASSERT_EQ(image != nullptr, c.result.has_value()) << c.asked.width << " x " << c.asked.height;
        if (!image) continue;
        EXPECT_EQ(image->scale(), 1);
        EXPECT_EQ(image->size().width, c.result->width);
        EXPECT_EQ(image->size().height, c.result->height);
    }
}

TEST_F(ZUNAPCALPhotoLibraryThreads, ChangesArePassedOnWithTheLibrarysUserInfoAndTheListStays) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    library->simulateSaveImage(photo(40, 30));
    int announced = 0;
    auto source = readySource(&announced);
    ASSERT_EQ(source->numberOfGroups(), 1);
    std::mutex mutex;
    std::vector<Json> infos;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, source, nullptr, [&](const NSNotification& note) {
            std::lock_guard lock(mutex);
            infos.push_back(note.userInfo());
        });
    auto count = [&] {
        std::lock_guard lock(mutex);
        return infos.size();
    };
    // From the library, and as received from any sender: filled, empty, absent.
    auto saved = library->simulateSaveImage(photo(40, 30));
    ASSERT_TRUE(runUntil([&] { return count() == 1; }, 10));
    auto center = NSNotificationCenter::defaultCenter();
    center->postNotificationName(ALAssetsLibraryChangedNotification, nullptr, Json::object());
    center->postNotificationName(ALAssetsLibraryChangedNotification, nullptr);
    ASSERT_EQ(count(), 3u);
    center->removeObserver(token);

    std::lock_guard lock(mutex);
    EXPECT_EQ(infos[0][ALAssetLibraryUpdatedAssetsKey], Json::array({ALAsset(saved).assetURL()}));
    EXPECT_TRUE(infos[1].is_object() && infos[1].empty());
    EXPECT_TRUE(infos[2].is_null());
    // The list is never rebuilt; the group itself reads the library live.
    EXPECT_EQ(source->numberOfGroups(), 1);
    EXPECT_EQ(source->numberOfAssetsForGroupAtIndex(0), 2);
    EXPECT_EQ(announced, 1);
}

}  // namespace
