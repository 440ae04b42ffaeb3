#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "../../../General/Media/MediaTestSupport.h"
#include "Platform/ImageIO/PlatformImageCodec.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Model/ZUNImageCache+JPEGStoreImage.h"
#include "Sections/Shared/Media/Model/ZUNWebImagePrefetcher.h"
#include "Support/Cache/KeyValueDiskCache.h"
#include "Support/ImageCache/ZUNImageCache.h"

namespace {

class MediaModel : public PlatformTest {
protected:
    FakeHTTPServer server;
};

TEST_F(MediaModel, JPEGStoreWritesJPEGEvenWithAlpha) {
    auto cache = ZUNImageCache::sharedImageCache();
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 128);
    auto withAlpha = UIImage::imageWithData(*PlatformImageCodec::encodePNG(CGImage::create(4, 4, rgba, true).get()));
    ASSERT_TRUE(withAlpha);
    storeJPEGImage(*cache, withAlpha, "https://files.example.com/up.png");
    EXPECT_EQ(cache->imageFromMemoryCacheForKey("https://files.example.com/up.png"), withAlpha);
    cache->waitForDiskWork();
    auto bytes = cache->diskCache()->objectForKey("https://files.example.com/up.png");
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 2u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);
}

// Each request waits until the test lets it go.
struct HeldRequests {
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
    FakeHTTPServer::Handler handler() {
        return [this](const FakeHTTPRequest&) {
            std::unique_lock<std::mutex> lock(mutex);
            ++waiting;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            --waiting;
            return mediaTestAnswer(mediaTestPNG(3, 3));
        };
    }
    int count() {
        std::lock_guard<std::mutex> lock(mutex);
        return waiting;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

TEST_F(MediaModel, PrefetcherRunsThreeOfItsOwnAndThenTheNext) {
    HeldRequests held;
    std::vector<std::string> urls;
    for (int i = 0; i < 10; ++i) {
        std::string path = "/p" + std::to_string(i) + ".png";
        server.route("GET", path, held.handler());
        urls.push_back(server.URL(path));
    }
    auto prefetcher = ZUNWebImagePrefetcher::sharedImagePrefetcher();
    EXPECT_EQ(prefetcher, ZUNWebImagePrefetcher::sharedImagePrefetcher());
    prefetcher->prefetchURL(std::nullopt);
    prefetcher->prefetchURLs(std::vector<std::string>{});
    prefetcher->prefetchURLs(urls);
    EXPECT_EQ(prefetcher->queuedCount(), 0u) << "queued on the main queue, not during the call";
    runUntilIdle();
    EXPECT_EQ(prefetcher->availableDownloads(), 0);
    EXPECT_EQ(prefetcher->queuedCount(), 7u);
    ASSERT_TRUE(runUntil([&] { return held.count() == 3; }));
    held.release();
    ASSERT_TRUE(runUntil([&] { return prefetcher->queuedCount() == 0 && prefetcher->availableDownloads() == 3; }));
    EXPECT_EQ(server.requestCount(), 10u);
    for (const auto& u : urls) EXPECT_TRUE(ZUNImageCache::sharedImageCache()->imageFromDiskCacheForKey(u)) << u;
}

}  // namespace
