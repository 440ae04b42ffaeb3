#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"

namespace {

// An asset of a given pixel size that records the images asked of it (from
// the browsable's background queue).
class AssetBrowsableSizedAsset : public ZUNAPCAsset {
public:
    AssetBrowsableSizedAsset(CGSize pixels, std::shared_ptr<UIImage> thumbnail)
        : ZUNAPCAsset(std::move(thumbnail)), pixels_(pixels) {}
    CGSize pixelSize() const override { return pixels_; }
    std::shared_ptr<UIImage> fullResolutionImage() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(CGSizeZero);
        return full_;
    }
    std::shared_ptr<UIImage> imageWithPreferredPixelSize(CGSize size) const override {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.push_back(size);
        return std::make_shared<UIImage>(size, 1);
    }
    // Each ask: the size asked, or the zero size for the full image.
    std::vector<CGSize> asked() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }
    std::shared_ptr<UIImage> full_ = std::make_shared<UIImage>(CGSizeMake(8, 6), 1);

private:
    CGSize pixels_;
    mutable std::mutex mutex_;
    mutable std::vector<CGSize> asked_;
};

class ZUNAPCAssetBrowsableTest : public PlatformTest {};
// The display image is made on a background queue.
class ZUNAPCAssetBrowsableThreads : public PlatformTest {};

TEST_F(ZUNAPCAssetBrowsableTest, DisplayImageStaysWithinTheLimit) {
    struct Case {
        CGSize pixels;
        CGSize asked;  // zero: the full image
    };
    const Case cases[] = {
        {CGSizeMake(4032, 3024), CGSizeMake(1321, 991)},
        {CGSizeMake(3024, 4032), CGSizeMake(991, 1321)},
        {CGSizeMake(1280, 1024), CGSizeZero},
        {CGSizeMake(1281, 1024), CGSizeMake(1280, 1023)},
        {CGSizeMake(0, 0), CGSizeZero},
        {CGSizeMake(500, 0), CGSizeZero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pixels.width << " x " << c.pixels.height);
        auto asset = std::make_shared<AssetBrowsableSizedAsset>(c.pixels, nullptr);
        auto item = ZUNAPCAssetBrowsable::initWithAsset(asset);
        EXPECT_EQ(item->maximumPixelSize, 1310720);
        auto image = item->imageForDisplay();
        ASSERT_EQ(asset->asked().size(), 1u);
        EXPECT_EQ(asset->asked()[0], c.asked);
        if (c.asked == CGSizeZero) {
            EXPECT_EQ(image, asset->full_);
        } else {
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->pixelSize(), c.asked);
        }
    }
}

TEST_F(ZUNAPCAssetBrowsableThreads, ShowsTheThumbnailAtOnceThenTheDisplayImageOnTheMainQueue) {
    auto thumbnail = std::make_shared<UIImage>(CGSizeMake(30, 40), 1);
    auto asset = std::make_shared<AssetBrowsableSizedAsset>(CGSizeMake(3024, 4032), thumbnail);
    std::vector<std::shared_ptr<UIImage>> shown;
    {
        auto item = ZUNAPCAssetBrowsable::initWithAsset(asset);
        item->beginShowPhotoWithCompletion([&](std::shared_ptr<UIImage> image) { shown.push_back(image); });
        item->beginShowPhotoWithCompletion(nullptr);
    }
    // The item keeps itself until the display image is delivered.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], thumbnail);
    ASSERT_TRUE(runUntil([&] { return shown.size() == 2; }, 10));
    ASSERT_NE(shown[1], nullptr);
    EXPECT_EQ(shown[1]->pixelSize(), CGSizeMake(991, 1321));

    // Without a thumbnail only the display image comes; a missing one comes as null.
    auto bare = std::make_shared<AssetBrowsableSizedAsset>(CGSizeZero, nullptr);
    bare->full_ = nullptr;
    shown.clear();
    ZUNAPCAssetBrowsable::initWithAsset(bare)->beginShowPhotoWithCompletion(
        [&](std::shared_ptr<UIImage> image) { shown.push_back(image); });
    ASSERT_TRUE(runUntil([&] { return !shown.empty(); }, 10));
    runUntilIdle();
    EXPECT_EQ(shown, std::vector<std::shared_ptr<UIImage>>{nullptr});
}

TEST_F(ZUNAPCAssetBrowsableTest, LibraryAndMemoryAssetsKnowTheirPixels) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto photo =
        PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(std::make_shared<UIImage>(CGSizeMake(1600, 1200), 1));
    ZUNAPCPHLibraryAsset library(photo);
    EXPECT_EQ(library.pixelSize(), CGSizeMake(1600, 1200));
    auto reduced = library.imageWithPreferredPixelSize(CGSizeMake(400, 400));
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->pixelSize(), CGSizeMake(400, 300));
    EXPECT_EQ(library.imageWithPreferredPixelSize(CGSizeMake(0, 400)), nullptr);
    // Through the item: 1600 × 1200 has more pixels than allowed.
    auto shown = ZUNAPCAssetBrowsable::initWithAsset(std::make_shared<ZUNAPCPHLibraryAsset>(photo))->imageForDisplay();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pixelSize(), CGSizeMake(1321, 991));

    auto image = std::make_shared<UIImage>(CGSizeMake(300, 200), 2);
    ZUNAPCImageAsset memory(image);
    EXPECT_EQ(memory.pixelSize(), CGSizeMake(300, 200));
    EXPECT_EQ(memory.imageWithPreferredPixelSize(CGSizeMake(10, 10)), image);
    EXPECT_EQ(ZUNAPCAsset().pixelSize(), CGSizeZero);
    EXPECT_EQ(ZUNAPCAsset().imageWithPreferredPixelSize(CGSizeMake(10, 10)), nullptr);
}

}  // namespace
