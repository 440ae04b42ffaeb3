#include <gtest/gtest.h>

#include "../../Support/PlatformTest.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"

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
    EXPECT_TRUE(source->isAvailable());
    EXPECT_EQ(source->defaultAssetsGroupIndex(), ZUNAPCPhotoLibraryDataSourceProtocol::NSNotFound);
    EXPECT_EQ(source->getAssetAtGroupIndex(0, 0), nullptr);

    std::atomic<int> changes{0};
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, source, nullptr, [&](const NSNotification&) { ++changes; });
    // The first photo of an empty library is announced; a video changes no photo album.
    auto older =
        library->simulateSaveImage(photo(400, 200), PHAssetMediaType::Image, NSDate::dateWithTimeIntervalSince1970(10));
    library->simulateSaveImage(photo(40, 20), PHAssetMediaType::Video);
    auto newer =
        library->simulateSaveImage(photo(600, 300), PHAssetMediaType::Image, NSDate::dateWithTimeIntervalSince1970(20));
    ASSERT_TRUE(runUntil([&] { return changes.load() == 2; }, 10));
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(changes.load(), 2);

    EXPECT_EQ(source->defaultAssetsGroupIndex(), 0);
    auto first = std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(source->getAssetAtGroupIndex(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->asset(), newer);
    auto second = std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(source->getAssetAtGroupIndex(0, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->asset(), older);
    EXPECT_EQ(source->getAssetAtGroupIndex(0, 2), nullptr);
    EXPECT_EQ(source->getAssetAtGroupIndex(0, -1), nullptr);
    EXPECT_EQ(source->getAssetAtGroupIndex(1, 0), nullptr);

    // Thumbnails fit 300 × 300; the full image is the whole picture.
    ASSERT_NE(first->thumbnail(), nullptr);
    EXPECT_EQ(first->thumbnail()->size().width, 300);
    EXPECT_EQ(first->thumbnail()->size().height, 150);
    ASSERT_NE(first->fullResolutionImage(), nullptr);
    EXPECT_EQ(first->fullResolutionImage()->size().width, 600);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(ZUNAPCPHPhotoLibraryThreads, WithoutAccessTheSourceAsksAndWaitsForTheAnswer) {
    PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus::Authorized);
    auto source = ZUNAPCPHPhotoLibrary::create();
    ASSERT_TRUE(runUntil([&] { return source->isAvailable(); }, 10));
    EXPECT_EQ(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatus::Authorized);

    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus::Denied);
    auto refused = ZUNAPCPHPhotoLibrary::create();
    runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(refused->isAvailable());
    EXPECT_EQ(refused->defaultAssetsGroupIndex(), ZUNAPCPhotoLibraryDataSourceProtocol::NSNotFound);
}

}  // namespace
