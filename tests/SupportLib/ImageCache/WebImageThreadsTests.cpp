#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ImageCacheTestSupport.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "PlatformTest.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/ImageCache/ZUNImagePrefetcher.h"
#include "Support/ImageCache/ZUNWebImageDownloader.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

class WebImageThreads : public PlatformTest {
protected:
    FakeHTTPServer server;
    InFlightCounter inFlight;
    std::optional<NSURL> url(const std::string& path) { return NSURL::URLWithString(server.URL(path)); }
};

// The server holds the download until every thread has asked.
TEST_F(WebImageThreads, OneDownloadPerURLUnderConcurrentRequests) {
    server.route("GET", "/same.png", inFlight.handler(imageCacheTestPNG(4, 4, 50)));
    inFlight.hold();
    auto downloader = ZUNWebImageDownloader::downloader();
    std::atomic<int> delivered{0}, withImage{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            downloader->downloadImageWithURL(
                *url("/same.png"), 0, nullptr,
                [&](std::shared_ptr<UIImage> image, std::optional<NSData> data, NSErrorPtr error, bool finished) {
                    EXPECT_TRUE(finished);
                    EXPECT_FALSE(error);
                    if (image && data) ++withImage;
                    ++delivered;
                });
        });
    }
    for (auto& t : threads) t.join();
    ASSERT_TRUE(runUntil([&] { return inFlight.now.load() == 1; }, 30));
    ASSERT_TRUE(settleWhileHeld(1, 30));
    inFlight.release();
    ASSERT_TRUE(runUntil([&] { return delivered == 8; }, 10));
    EXPECT_EQ(withImage, 8);
    EXPECT_EQ(server.requestCount(), 1u);

    // Through the manager from several threads at once: still one download, each block once.
    auto manager = ZUNWebImageManager::manager(ZUNImageCache::initWithNamespace("threads"), downloader);
    server.route("GET", "/other.png", inFlight.handler(imageCacheTestPNG(2, 2, 70)));
    std::atomic<int> completions{0};
    inFlight.hold();
    threads.clear();
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&] {
            manager->downloadImageWithURL(
                url("/other.png"), 0, nullptr,
                [&](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, bool, const std::optional<NSURL>&) {
                    EXPECT_TRUE(image);
                    ++completions;
                });
        });
    }
    for (auto& t : threads) t.join();
    // Each caller looked in the cache first; the download is held until all joined it.
    ASSERT_TRUE(runUntil([&] { return inFlight.now.load() == 1; }, 30));
    ASSERT_TRUE(settleWhileHeld(1, 30));
    inFlight.release();
    ASSERT_TRUE(runUntil([&] { return completions == 6; }, 10));
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(WebImageThreads, ConcurrencyLimitIsHeld) {
    auto downloader = ZUNWebImageDownloader::downloader();
    downloader->setMaxConcurrentDownloads(2);
    std::atomic<int> done{0};
    for (int i = 0; i < 6; ++i) {
        std::string path = "/" + std::to_string(i) + ".png";
        server.route("GET", path, inFlight.handler(imageCacheTestPNG(2, 2, std::uint8_t(i))));
    }
    inFlight.hold();  // until the limit is reached
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&, i] {
            downloader->downloadImageWithURL(
                *url("/" + std::to_string(i) + ".png"), 0, nullptr,
                [&](std::shared_ptr<UIImage> image, std::optional<NSData>, NSErrorPtr, bool) {
                    EXPECT_TRUE(image);
                    ++done;
                });
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_LE(downloader->currentDownloadCount(), 2);
    EXPECT_TRUE(runUntil([&] { return inFlight.now.load() == 2; }, 30)) << "the limit is used, not just respected";
    inFlight.release();
    ASSERT_TRUE(runUntil([&] { return done == 6; }, 15));
    EXPECT_EQ(inFlight.most.load(), 2);
    EXPECT_EQ(server.requestCount(), 6u);
    EXPECT_EQ(downloader->currentDownloadCount(), 0);
}

// One download at a time: the order the server is asked in. (The completions
// may come in another order: each is decoded on its own before it is handed on.)
TEST_F(WebImageThreads, LowPriorityWaitsBehindNormal) {
    auto downloader = ZUNWebImageDownloader::downloader();
    downloader->setMaxConcurrentDownloads(1);
    std::atomic<int> done{0};
    for (const char* name : {"/first", "/low", "/normal"}) {
        server.route("GET", name, inFlight.handler(imageCacheTestPNG(1, 1, 1)));
    }
    inFlight.hold();  // the first download runs until both others are queued
    const auto count = [&](std::shared_ptr<UIImage>, std::optional<NSData>, NSErrorPtr, bool) { ++done; };
    downloader->downloadImageWithURL(*url("/first"), 0, nullptr, count);
    downloader->downloadImageWithURL(*url("/low"), ZUNWebImageDownloaderLowPriority, nullptr, count);
    downloader->downloadImageWithURL(*url("/normal"), 0, nullptr, count);
    inFlight.release();
    ASSERT_TRUE(runUntil([&] { return done == 3; }, 10));
    std::vector<std::string> order;
    for (const auto& request : server.requests()) order.push_back(request.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/first", "/normal", "/low"}));
}

TEST_F(WebImageThreads, CancelledReuseNeverSetsALateImage) {
    server.route("GET", "/late.png", inFlight.handler(imageCacheTestPNG(3, 3, 11)));
    server.route("GET", "/now.png", imageCacheTestAnswer(imageCacheTestPNG(5, 5, 22)));
    inFlight.hold();  // the late image comes after the reuse
    auto placeholder = UIImage::imageWithRGBAData(1, 1, {0, 0, 0, 255});
    auto view = std::make_shared<UIImageView>(CGRectMake(0, 0, 10, 10));
    bool lateCalled = false;
    setImageWithURL(view, url("/late.png"), placeholder, 0, nullptr,
                    [&](std::shared_ptr<UIImage>, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) {
                        lateCalled = true;
                    });
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(runUntil([&] { return inFlight.now.load() == 1; }));
    // Somebody else still wants the late image, so its download goes on and lands in the cache.
    bool prefetched = false;
    ZUNImagePrefetcher::sharedImagePrefetcher()->prefetchURLs({*url("/late.png")}, nullptr,
                                                              [&](std::size_t, std::size_t) { prefetched = true; });
    // The cell is reused for another row.
    std::optional<ZUNImageCacheType> nowType;
    setImageWithURL(
        view, url("/now.png"), placeholder, 0, nullptr,
        [&](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType type, const std::optional<NSURL>&) {
            EXPECT_TRUE(image);
            nowType = type;
        });
    ASSERT_TRUE(runUntil([&] { return nowType.has_value(); }));
    EXPECT_EQ(nowType, ZUNImageCacheType::None);
    auto shown = view->image();
    EXPECT_EQ(shown->size(), CGSizeMake(5, 5));
    inFlight.release();
    ASSERT_TRUE(runUntil([&] { return prefetched; }, 10));
    runUntilIdle();
    EXPECT_EQ(view->image(), shown);
    EXPECT_FALSE(lateCalled);
    EXPECT_EQ(imageURL(*view)->absoluteString(), server.URL("/now.png"));

    // The late image is in memory now: setting it again answers at once, from memory.
    std::optional<ZUNImageCacheType> cachedType;
    setImageWithURL(view, url("/late.png"), placeholder, 0, nullptr,
                    [&](std::shared_ptr<UIImage>, NSErrorPtr, ZUNImageCacheType type, const std::optional<NSURL>&) {
                        cachedType = type;
                    });
    EXPECT_EQ(cachedType, ZUNImageCacheType::Memory);
    EXPECT_EQ(view->image()->size(), CGSizeMake(3, 3));
}

TEST_F(WebImageThreads, ButtonsLoadPerStateAndKind) {
    server.route("GET", "/icon.png", imageCacheTestAnswer(imageCacheTestPNG(4, 4, 1)));
    server.route("GET", "/back.png", imageCacheTestAnswer(imageCacheTestPNG(6, 6, 2)));
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 40, 40));
    int done = 0;
    auto count = [&](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) {
        EXPECT_TRUE(image);
        ++done;
    };
    setImageWithURL(button, url("/icon.png"), UIControlStateNormal, nullptr, 0, count);
    setBackgroundImageWithURL(button, url("/back.png"), UIControlStateNormal, nullptr, 0, count);
    ASSERT_TRUE(runUntil([&] { return done == 2; }, 10));
    EXPECT_EQ(button->imageForState(UIControlStateNormal)->size(), CGSizeMake(4, 4));
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->size(), CGSizeMake(6, 6));

    // A cancelled state load leaves the placeholder.
    server.route("GET", "/slow.png", inFlight.handler(imageCacheTestPNG(8, 8, 3)));
    inFlight.hold();
    auto placeholder = UIImage::imageWithRGBAData(1, 1, {0, 0, 0, 255});
    bool called = false;
    setImageWithURL(
        button, url("/slow.png"), UIControlStateSelected, placeholder, 0,
        [&](std::shared_ptr<UIImage>, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) { called = true; });
    // The server holds the request: cancel while it is in flight.
    ASSERT_TRUE(runUntil([&] { return inFlight.now.load() == 1; }));
    cancelImageLoadForState(*button, UIControlStateSelected);
    inFlight.release();
    // Until the server has answered and whatever that answer set off in the
    // app has ended.
    ASSERT_TRUE(settle([&] { return inFlight.now.load() == 0; }));
    EXPECT_FALSE(called);
    EXPECT_EQ(button->imageForState(UIControlStateSelected), placeholder);
}

TEST_F(WebImageThreads, PrefetcherKeepsThreeDownloadsRunning) {
    std::vector<NSURL> urls;
    for (int i = 0; i < 10; ++i) {
        std::string path = "/p" + std::to_string(i) + ".png";
        server.route("GET", path, inFlight.handler(imageCacheTestPNG(2, 2, std::uint8_t(i))));
        urls.push_back(*url(path));
    }
    server.route("GET", "/p9.png", FakeHTTPAnswer::text(404, "gone"));
    inFlight.hold();  // until three run at once
    auto prefetcher = ZUNImagePrefetcher::prefetcher(
        ZUNWebImageManager::manager(ZUNImageCache::initWithNamespace("prefetch"), ZUNWebImageDownloader::downloader()));
    std::vector<std::size_t> progress;
    std::optional<std::pair<std::size_t, std::size_t>> result;
    prefetcher->prefetchURLs(
        urls, [&](std::size_t finished, std::size_t total) { progress.push_back(finished * 100 + total); },
        [&](std::size_t finished, std::size_t skipped) {
            result = {finished, skipped};
        });
    EXPECT_TRUE(runUntil([&] { return inFlight.now.load() == 3; }, 30)) << "three run at once";
    inFlight.release();
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 15));
    EXPECT_EQ(result->first, 9u);
    EXPECT_EQ(result->second, 1u);
    EXPECT_EQ(progress.size(), 10u);
    EXPECT_EQ(progress.back(), 1010u);
    EXPECT_EQ(inFlight.most.load(), 3);
    for (const auto& u : urls) {
        if (u.absoluteString() == server.URL("/p9.png")) continue;
        EXPECT_TRUE(prefetcher->manager()->imageCache()->imageFromMemoryCacheForKey(u.absoluteString()));
    }
}

}  // namespace
