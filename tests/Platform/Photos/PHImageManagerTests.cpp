#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "../../Support/PlatformTest.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHCachingImageManager.h"
#include "Platform/Photos/PHImageManager.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// A picture stored encoded, as the camera's are: left half red, right half
// blue.
std::shared_ptr<UIImage> imageManagerTestPhoto(std::size_t width, std::size_t height,
                                               UIImageOrientation orientation = UIImageOrientation::Up) {
    std::vector<uint8_t> rgba(width * height * 4);
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            uint8_t* pixel = &rgba[(y * width + x) * 4];
            const bool left = x < width / 2;
            pixel[0] = left ? 255 : 0;
            pixel[2] = left ? 0 : 255;
            pixel[3] = 255;
        }
    auto bitmap = UIImage::imageWithRGBAData(width, height, std::move(rgba));
    auto png = UIImagePNGRepresentation(bitmap);
    if (!png) return nullptr;
    auto decoded = UIImage::imageWithData(*png);
    return orientation == UIImageOrientation::Up ? decoded
                                                 : UIImage::imageWithCGImage(decoded->CGImage(), 1, orientation);
}

class PHImageManagerThreads : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        library = PHPhotoLibrary::sharedPhotoLibrary();
    }

    static std::shared_ptr<UIImage> requestNow(const std::shared_ptr<PHAsset>& asset, CGSize target,
                                               PHImageContentMode mode = PHImageContentMode::AspectFit) {
        std::shared_ptr<UIImage> answer;
        PHImageRequestOptions options;
        options.synchronous = true;
        PHImageManager::defaultManager()->requestImageForAsset(
            asset, target, mode, options, [&](std::shared_ptr<UIImage> image, const Json&) { answer = image; });
        return answer;
    }

    std::shared_ptr<PHPhotoLibrary> library;
};

// Requests from several threads at once for one asset and size make its
// thumbnail once: each answer is an image of its own over the same pixels.
// Other sizes are other thumbnails; pictures larger than the stored side are
// drawn for each request. The original is never kept decoded.
TEST_F(PHImageManagerThreads, ThumbnailsAreMadeOncePerAssetAndSize) {
    auto asset = library->simulateSaveImage(imageManagerTestPhoto(600, 400));
    ASSERT_TRUE(asset);
    std::mutex mutex;
    std::vector<std::shared_ptr<UIImage>> answers;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            auto image = requestNow(asset, CGSizeMake(300, 300));
            std::lock_guard lock(mutex);
            answers.push_back(image);
        });
    for (auto& thread : threads) thread.join();
    std::set<const UIImage*> images;
    std::set<const CGImage*> bitmaps;
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->size(), CGSizeMake(300, 200));
        images.insert(answer.get());
        bitmaps.insert(answer->CGImage().get());
    }
    EXPECT_EQ(images.size(), answers.size());
    EXPECT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(requestNow(asset, CGSizeMake(300, 300))->CGImage(), answers[0]->CGImage());
    // Aspect fill of 200 × 200 is the same 300 × 200 picture.
    EXPECT_EQ(requestNow(asset, CGSizeMake(200, 200), PHImageContentMode::AspectFill)->CGImage(),
              answers[0]->CGImage());
    auto smaller = requestNow(asset, CGSizeMake(150, 150));
    EXPECT_EQ(smaller->size(), CGSizeMake(150, 100));
    EXPECT_EQ(requestNow(asset, CGSizeMake(150, 150))->CGImage(), smaller->CGImage());

    auto full = requestNow(asset, PHImageManagerMaximumSize);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), CGSizeMake(600, 400));
    EXPECT_NE(requestNow(asset, PHImageManagerMaximumSize)->CGImage(), full->CGImage());

    const auto& original = asset->platformImage();
    EXPECT_NE(original->platformBitmapWithoutKeeping(), original->platformBitmapWithoutKeeping());
}

// The thumbnail is the picture as shown: upright, scaled.
TEST_F(PHImageManagerThreads, ThumbnailsShowThePictureUpright) {
    auto upright = requestNow(library->simulateSaveImage(imageManagerTestPhoto(40, 20)), PHImageManagerMaximumSize);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->size(), CGSizeMake(40, 20));
    EXPECT_EQ(upright->pixelData(), imageManagerTestPhoto(40, 20)->pixelData());

    // Stored 40 × 20, shown turned a quarter: 20 × 40.
    auto turned = imageManagerTestPhoto(40, 20, UIImageOrientation::Right);
    auto thumbnail = requestNow(library->simulateSaveImage(turned), CGSizeMake(10, 10));
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->size(), CGSizeMake(5, 10));
    auto shown = PlatformImageApplyingOrientation(turned->CGImage(), UIImageOrientation::Right);
    ASSERT_TRUE(shown);
    // Top and bottom rows take the colours of the picture as shown.
    const auto& pixels = thumbnail->pixelData();
    const auto& expected = shown->rgba();
    auto colour = [](const std::vector<uint8_t>& rgba, std::size_t width, std::size_t x, std::size_t y) {
        const uint8_t* p = &rgba[(y * width + x) * 4];
        return std::vector<int>{p[0] > 127, p[1] > 127, p[2] > 127};
    };
    EXPECT_EQ(colour(pixels, 5, 2, 0), colour(expected, 20, 10, 0));
    EXPECT_EQ(colour(pixels, 5, 2, 9), colour(expected, 20, 10, 39));
    EXPECT_NE(colour(pixels, 5, 2, 0), colour(pixels, 5, 2, 9));
}

// An asynchronous request is rendered on a background queue: the call
// returns at once even while another thread is still making the thumbnail it
// needs, and the answer (on the main queue) is that thumbnail. Requests from
// other threads are answered on the main queue too.
TEST_F(PHImageManagerThreads, AsynchronousRequestsRenderOffTheCallingThread) {
    auto asset = library->simulateSaveImage(imageManagerTestPhoto(600, 400));
    auto made = UIImage::imageWithRGBAData(300, 200, std::vector<uint8_t>(300 * 200 * 4, 255));
    std::promise<void> making, requestReturned;
    auto returned = requestReturned.get_future();
    std::atomic<bool> returnedWhileMaking{false};
    std::thread maker([&] {
        asset->platformStoredThumbnail(CGSizeMake(300, 200), [&] {
            making.set_value();
            // Real time bounds only the failure: a request rendering on its
            // caller waits for this thumbnail and never returns first.
            returnedWhileMaking = returned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            return made;
        });
    });
    making.get_future().wait();
    std::vector<std::shared_ptr<UIImage>> answers;
    PHImageRequestOptions options;
    options.deliveryMode = PHImageRequestOptionsDeliveryMode::HighQualityFormat;
    PHImageManager::defaultManager()->requestImageForAsset(asset, CGSizeMake(300, 300), PHImageContentMode::AspectFit,
                                                           options, [&](std::shared_ptr<UIImage> image, const Json&) {
                                                               EXPECT_TRUE(NSThread::isMainThread());
                                                               answers.push_back(image);
                                                           });
    requestReturned.set_value();
    maker.join();
    EXPECT_TRUE(returnedWhileMaking);
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }, 10));
    ASSERT_TRUE(answers[0]);
    EXPECT_NE(answers[0], made);
    EXPECT_EQ(answers[0]->CGImage(), made->CGImage());

    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            PHImageRequestOptions best;
            best.deliveryMode = PHImageRequestOptionsDeliveryMode::HighQualityFormat;
            PHImageManager::defaultManager()->requestImageForAsset(
                asset, CGSizeMake(100, 100), PHImageContentMode::AspectFit, best,
                [&](std::shared_ptr<UIImage> image, const Json&) {
                    EXPECT_TRUE(NSThread::isMainThread());
                    if (image && image->size() == CGSizeMake(100, 67)) ++answered;
                });
        });
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(runUntil([&] { return answered == 4; }, 10));
}

// The caching manager prepares from the same stored thumbnails.
TEST_F(PHImageManagerThreads, TheCachingManagerPreparesFromTheStoredThumbnails) {
    auto asset = library->simulateSaveImage(imageManagerTestPhoto(600, 400));
    auto stored = requestNow(asset, CGSizeMake(300, 300));
    auto manager = std::make_shared<PHCachingImageManager>();
    manager->startCachingImagesForAssets({asset}, CGSizeMake(300, 300), PHImageContentMode::AspectFit, {});
    ASSERT_TRUE(runUntil([&] { return manager->platformPreparedImageCount() == 1; }, 10));
    std::shared_ptr<UIImage> prepared;
    manager->requestImageForAsset(asset, CGSizeMake(300, 300), PHImageContentMode::AspectFit, {},
                                  [&](std::shared_ptr<UIImage> image, const Json&) { prepared = image; });
    ASSERT_TRUE(runUntil([&] { return prepared != nullptr; }, 10));
    EXPECT_EQ(prepared->CGImage(), stored->CGImage());
}

}  // namespace
