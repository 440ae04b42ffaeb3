/*
 * Checks the photo library through its simulated side: a test sets the authorization status, saves
 * or deletes pictures, then looks at what fetches, change observers and image requests report. The
 * status is set first because fetches come back empty and observers hear nothing without access.
 * Observer calls and authorization answers land on background threads, so tests poll with runUntil
 * and share results through atomics or a mutex. Image answers arrive either inside a synchronous
 * request or later on the main queue, which the test has to let run before it counts them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "../../Support/PlatformTest.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHImageManager.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"

namespace {

// The scale is 1, so points and pixels agree: an 8 × 6 photo becomes an asset with pixelWidth 8
// and pixelHeight 6.
std::shared_ptr<UIImage> photoOfSize(double width, double height) {
    return std::make_shared<UIImage>(CGSizeMake(width, height), 1);
}

// Keeps one entry per notification in two parallel vectors, so index i in both belongs to the i-th
// change heard. The mutex guards them because changes are delivered off the main thread while the
// test thread reads.
struct RecordingChangeObserver : PHPhotoLibraryChangeObserver {
    explicit RecordingChangeObserver(PHFetchResult<PHAsset> watched) : watched(std::move(watched)) {}
    void photoLibraryDidChange(const PHChange& change) override {
        // Both vectors grow under one lock; once calls() returns n, onMainThread holds n entries
        // as well.
        std::lock_guard lock(mutex);
        onMainThread.push_back(NSThread::isMainThread());
        // An empty optional is kept too: it records that a change was heard which did not touch
        // the watched fetch. The watched result is not moved forward afterwards, so each change is
        // asked about the same starting fetch.
        details.push_back(change.changeDetailsForFetchResult(watched));
    }
    // Takes the lock itself, so it must not be called by a thread that already holds the mutex,
    // which is not recursive.
    std::size_t calls() {
        std::lock_guard lock(mutex);
        return details.size();
    }
    // Set in the constructor and only read afterwards, so it is used without being part of what
    // the mutex protects.
    PHFetchResult<PHAsset> watched;
    std::mutex mutex;
    std::vector<bool> onMainThread;
    std::vector<std::optional<PHFetchResultChangeDetails>> details;
};

// The second member is the ascending flag: false puts the latest creation date first, while true
// in the sorting test below puts the oldest first.
const PHFetchOptions kNewestImagesFirst{PHAssetMediaType::Image, false};

class PHPhotoLibraryTest : public PlatformTest {
protected:
    std::shared_ptr<PHPhotoLibrary> library = PHPhotoLibrary::sharedPhotoLibrary();
};

// Answers and changes arrive on background queues.
using PHPhotoLibraryThreads = PHPhotoLibraryTest;

TEST_F(PHPhotoLibraryThreads, FetchesWithoutAccessAreEmptyAndAccessFollowsTheUsersAnswer) {
    // Saved before access is granted, so the count of 0 below comes from the missing permission
    // and not from an empty library; the same picture is counted once access is there.
    library->simulateSaveImage(photoOfSize(4, 3));
    EXPECT_EQ(PHPhotoLibrary::authorizationStatus(), PHAuthorizationStatus::NotDetermined);
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions(kNewestImagesFirst).count(), 0u);

    PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus::Authorized);
    // -1 means no answer yet. The wait below ends on any value of zero or more, so a wrong status
    // ends it too and is then caught by the comparison.
    std::atomic<int> answered{-1};
    // Starts as true so that the later EXPECT_FALSE passes only if the callback really ran and
    // overwrote it.
    std::atomic<bool> answeredOnMain{true};
    PHPhotoLibrary::requestAuthorization([&](PHAuthorizationStatus status) {
        // Stored before the status: the waiting thread wakes on answered, and by then this flag
        // must already be written.
        answeredOnMain = NSThread::isMainThread();
        answered = static_cast<int>(status);
    });
    ASSERT_TRUE(runUntil([&] { return answered.load() >= 0; }, 10));
    EXPECT_EQ(answered.load(), static_cast<int>(PHAuthorizationStatus::Authorized));
    EXPECT_FALSE(answeredOnMain.load());
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions(kNewestImagesFirst).count(), 1u);

    // A settled choice is not asked again: the answer does not change it.
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    // Without this reset the wait would end at once on the answer left from the first request.
    answered = -1;
    PHPhotoLibrary::requestAuthorization([&](PHAuthorizationStatus status) { answered = static_cast<int>(status); });
    ASSERT_TRUE(runUntil([&] { return answered.load() >= 0; }, 10));
    EXPECT_EQ(answered.load(), static_cast<int>(PHAuthorizationStatus::Denied));
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions(kNewestImagesFirst).count(), 0u);
}

TEST_F(PHPhotoLibraryTest, FetchFiltersByMediaTypeAndSortsByCreationDate) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    // The creation dates in saving order are 100, 300, 200 and 50, which is sorted neither way. An
    // image fetch, newest first, must therefore give 200, 100, 50 and leave out the video at 300.
    auto older = library->simulateSaveImage(photoOfSize(8, 6), PHAssetMediaType::Image,
                                            NSDate::dateWithTimeIntervalSince1970(100));
    auto video = library->simulateSaveImage(photoOfSize(8, 6), PHAssetMediaType::Video,
                                            NSDate::dateWithTimeIntervalSince1970(300));
    auto newest = library->simulateSaveImage(photoOfSize(8, 6), PHAssetMediaType::Image,
                                             NSDate::dateWithTimeIntervalSince1970(200));
    // Saved later but taken earlier: sorting goes by the creation date.
    auto oldest = library->simulateSaveImage(photoOfSize(8, 6), PHAssetMediaType::Image,
                                             NSDate::dateWithTimeIntervalSince1970(50));

    auto newestFirst = PHAsset::fetchAssetsWithOptions(kNewestImagesFirst);
    ASSERT_EQ(newestFirst.count(), 3u);
    EXPECT_EQ(newestFirst.firstObject(), newest);
    EXPECT_EQ(newestFirst.objectAtIndex(1), older);
    EXPECT_EQ(newestFirst.objectAtIndex(2), oldest);
    // An index equal to the count is answered with null rather than failing.
    EXPECT_EQ(newestFirst.objectAtIndex(3), nullptr);
    // Default options neither filter nor sort: the video is included and the order is that of
    // saving.
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions({}).objects(),
              (std::vector<std::shared_ptr<PHAsset>>{older, video, newest, oldest}));
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions({PHAssetMediaType::Image, true}).firstObject(), oldest);
    EXPECT_NE(older->localIdentifier(), newest->localIdentifier());
    EXPECT_EQ(older->pixelWidth(), 8u);
    EXPECT_EQ(older->pixelHeight(), 6u);
}

TEST_F(PHPhotoLibraryThreads, ObserversHearEachChangeOffTheMainThreadWithDetailsForTheirFetch) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto first = library->simulateSaveImage(photoOfSize(2, 2));
    auto observer = std::make_shared<RecordingChangeObserver>(PHAsset::fetchAssetsWithOptions(kNewestImagesFirst));
    library->registerChangeObserver(observer);
    // Registering the same observer again must not double its calls: the three changes below have
    // to give three entries, not six.
    library->registerChangeObserver(observer);

    auto second = library->simulateSaveImage(photoOfSize(2, 2));
    library->simulateSaveImage(photoOfSize(2, 2), PHAssetMediaType::Video);
    ASSERT_TRUE(library->simulateDeleteAsset(first->localIdentifier()));
    // Deleting an unknown identifier reports false and is no change, so it adds nothing to the
    // expected three calls.
    EXPECT_FALSE(library->simulateDeleteAsset("no such asset"));
    ASSERT_TRUE(runUntil([&] { return observer->calls() == 3; }, 10));

    // The vectors are read directly from here on, so the test holds the observer's lock itself.
    std::lock_guard lock(observer->mutex);
    EXPECT_EQ(observer->onMainThread, (std::vector<bool>{false, false, false}));
    ASSERT_TRUE(observer->details[0]);
    EXPECT_EQ(observer->details[0]->insertedObjects, std::vector<std::shared_ptr<PHAsset>>{second});
    EXPECT_EQ(observer->details[0]->fetchResultAfterChanges.firstObject(), second);
    // A video changes nothing that an image fetch answers.
    EXPECT_FALSE(observer->details[1]);
    ASSERT_TRUE(observer->details[2]);
    EXPECT_EQ(observer->details[2]->removedObjects, std::vector<std::shared_ptr<PHAsset>>{first});
}

TEST_F(PHPhotoLibraryThreads, WithoutAccessOrAfterUnregisteringObserversHearNothing) {
    // An empty fetch result is enough here, as only the number of calls is checked and not their
    // details.
    auto observer = std::make_shared<RecordingChangeObserver>(PHFetchResult<PHAsset>());
    library->registerChangeObserver(observer);
    library->simulateSaveImage(photoOfSize(2, 2));
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    library->unregisterChangeObserver(observer);
    library->simulateSaveImage(photoOfSize(2, 2));
    // A later change registered again is heard: the two before were not.
    library->registerChangeObserver(observer);
    library->simulateSaveImage(photoOfSize(2, 2));
    ASSERT_TRUE(runUntil([&] { return observer->calls() == 1; }, 10));
    // Lets work still queued run before the final count, so that a late second call would show up.
    runUntilIdle();
    EXPECT_EQ(observer->calls(), 1u);
}

TEST_F(PHPhotoLibraryThreads, ScreenshotPostsTheNotificationThenSavesThePicture) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    // A start value the library cannot hold here: if the notification were never posted it would
    // stay 99, whereas 0 shows that the block ran while the picture was not yet saved.
    std::size_t assetsWhenNotified = 99;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIApplicationUserDidTakeScreenshotNotification, nullptr, nullptr,
        [&](const NSNotification&) { assetsWhenNotified = library->platformAllAssets().size(); });
    auto observer = std::make_shared<RecordingChangeObserver>(PHAsset::fetchAssetsWithOptions(kNewestImagesFirst));
    library->registerChangeObserver(observer);

    auto shot = library->simulateUserDidTakeScreenshot(photoOfSize(750, 1334));
    EXPECT_EQ(assetsWhenNotified, 0u);
    ASSERT_TRUE(runUntil([&] { return observer->calls() == 1; }, 10));
    EXPECT_EQ(PHAsset::fetchAssetsWithOptions(kNewestImagesFirst).firstObject(), shot);
    // The block refers to local variables of this test, so it is taken out of the shared centre
    // before they go away.
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(PHPhotoLibraryTest, ImageRequestsFitTheTargetWithoutEnlarging) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto asset = library->simulateSaveImage(photoOfSize(400, 200));
    struct Case {
        CGSize target;
        PHImageContentMode mode;
        PHImageRequestOptionsResizeMode resize;
        CGSize expected;
    };
    const auto fast = PHImageRequestOptionsResizeMode::Fast;
    // The photo is 400 × 200. Fitting 100 × 100 takes the smaller ratio, min(0.25, 0.5), giving
    // 100 × 50; filling takes the larger, 0.5, giving 200 × 100 with nothing cropped. A 4000 ×
    // 4000 target would need a factor of 10, which is held at 1.
    const Case cases[] = {
        {CGSizeMake(100, 100), PHImageContentMode::AspectFit, fast, CGSizeMake(100, 50)},
        {CGSizeMake(100, 100), PHImageContentMode::AspectFill, fast, CGSizeMake(200, 100)},
        {CGSizeMake(4000, 4000), PHImageContentMode::AspectFit, fast, CGSizeMake(400, 200)},
        {CGSizeMake(400, 200), PHImageContentMode::AspectFill, fast, CGSizeMake(400, 200)},
        {PHImageManagerMaximumSize, PHImageContentMode::AspectFit, fast, CGSizeMake(400, 200)},
        {CGSizeMake(100, 100), PHImageContentMode::AspectFit, PHImageRequestOptionsResizeMode::Exact,
         CGSizeMake(100, 50)},
        // No resizing: the stored picture whatever the target.
        {CGSizeMake(100, 100), PHImageContentMode::AspectFit, PHImageRequestOptionsResizeMode::None,
         CGSizeMake(400, 200)},
    };
    for (const auto& c : cases) {
        std::shared_ptr<UIImage> result;
        int calls = 0;
        PHImageRequestOptions options;
        // The answer comes before the request returns, so calls and result can be checked straight
        // afterwards without running the main queue.
        options.synchronous = true;
        options.resizeMode = c.resize;
        PHImageManager::defaultManager()->requestImageForAsset(asset, c.target, c.mode, options,
                                                               [&](std::shared_ptr<UIImage> image, const Json& info) {
                                                                   ++calls;
                                                                   result = image;
                                                                   EXPECT_FALSE(info[PHImageResultIsDegradedKey]);
                                                               });
        EXPECT_EQ(calls, 1);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->size().width, c.expected.width);
        EXPECT_EQ(result->size().height, c.expected.height);
    }
}

TEST_F(PHPhotoLibraryTest, AsynchronousRequestsAnswerOnTheMainQueueAsTheirDeliveryModeSays) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto asset = library->simulateSaveImage(photoOfSize(1000, 500));
    // The width alone identifies the picture, since the 2 : 1 shape is kept: 120 stands for the
    // thumbnail and 500 for the full answer.
    struct Answer {
        double width;
        bool degraded;
    };
    struct Case {
        PHImageRequestOptionsDeliveryMode mode;
        std::vector<Answer> answers;
    };
    // Asked for 500 × 500, aspect fit: the best picture is 500 × 250, the
    // quick one the thumbnail of at most 120 pixels a side.
    const Case cases[] = {
        {PHImageRequestOptionsDeliveryMode::Opportunistic, {{120, true}, {500, false}}},
        {PHImageRequestOptionsDeliveryMode::HighQualityFormat, {{500, false}}},
        {PHImageRequestOptionsDeliveryMode::FastFormat, {{120, true}}},
    };
    for (const auto& c : cases) {
        std::vector<Answer> answers;
        PHImageRequestOptions options;
        options.deliveryMode = c.mode;
        const auto id = PHImageManager::defaultManager()->requestImageForAsset(
            asset, CGSizeMake(500, 500), PHImageContentMode::AspectFit, options,
            [&](std::shared_ptr<UIImage> image, const Json& info) {
                EXPECT_TRUE(NSThread::isMainThread());
                // A null image is recorded as width 0, which matches no expected answer, so it
                // fails the comparison instead of crashing the callback.
                answers.push_back({image ? image->size().width : 0, info[PHImageResultIsDegradedKey].get<bool>()});
            });
        EXPECT_NE(id, PHInvalidImageRequestID);
        // Nothing may be delivered from inside the call, even for the quick thumbnail; answers
        // need a turn of the main queue.
        EXPECT_TRUE(answers.empty());
        // Rendered on a background queue: wait for it and for the answers.
        ASSERT_TRUE(settle([] { return true; }));
        ASSERT_EQ(answers.size(), c.answers.size()) << static_cast<int>(c.mode);
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].width, c.answers[i].width);
            EXPECT_EQ(answers[i].degraded, c.answers[i].degraded);
        }
    }
    // A cancelled request hears nothing more.
    int calls = 0;
    auto manager = PHImageManager::defaultManager();
    // The request is made and cancelled in one expression on this thread, before the main queue
    // gets a turn, so no answer can have been delivered in between.
    manager->cancelImageRequest(manager->requestImageForAsset(asset, CGSizeMake(10, 10), PHImageContentMode::AspectFit,
                                                              {},
                                                              [&](std::shared_ptr<UIImage>, const Json&) { ++calls; }));
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(calls, 0);
}

}  // namespace
