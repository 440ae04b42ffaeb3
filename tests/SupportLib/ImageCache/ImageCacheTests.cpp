#include <gtest/gtest.h>

#include "ImageCacheTestSupport.h"
#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIApplication.h"
#include "PlatformTest.h"
#include "Support/Cache/KeyValueDiskCache.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

class ImageCache : public PlatformTest {
protected:
    std::shared_ptr<ZUNImageCache> cache = ZUNImageCache::initWithNamespace("test");
    std::shared_ptr<UIImage> image(std::size_t side, std::uint8_t red = 200, std::uint8_t alpha = 255) {
        return UIImage::imageWithData(imageCacheTestPNG(side, side, red, alpha));
    }
};

TEST_F(ImageCache, MemoryCostLimitEvictsLeastRecentlyUsed) {
    // Each 10 × 10 image costs 400 bytes.
    struct Case {
        const char* name;
        std::size_t costLimit, countLimit;
        bool touchFirst;         // read "a" before storing "c"
        std::vector<bool> kept;  // a, b, c
    } cases[] = {
        {"no limit", 0, 0, false, {true, true, true}},
        {"room for two", 800, 0, false, {false, true, true}},
        {"room for two, a used", 800, 0, true, {true, false, true}},
        {"room for one", 799, 0, false, {false, false, true}},
        {"count of two", 0, 2, false, {false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache->clearMemory();
        cache->setMaxMemoryCost(c.costLimit);
        cache->setMaxMemoryCountLimit(c.countLimit);
        cache->storeImage(image(10), false, std::nullopt, "a", false);
        cache->storeImage(image(10), false, std::nullopt, "b", false);
        if (c.touchFirst) {
            EXPECT_TRUE(cache->imageFromMemoryCacheForKey("a"));
        }
        cache->storeImage(image(10), false, std::nullopt, "c", false);
        const char* keys[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(bool(cache->imageFromMemoryCacheForKey(keys[i])), c.kept[i]) << keys[i];
        EXPECT_LE(cache->totalMemoryCost(), c.costLimit ? c.costLimit : SIZE_MAX);
    }
    // Lowering the limit trims at once; a memory warning empties the memory.
    cache->setMaxMemoryCost(0);
    cache->setMaxMemoryCountLimit(0);
    cache->storeImage(image(10), false, std::nullopt, "a", false);
    cache->setMaxMemoryCost(400);
    EXPECT_EQ(cache->memoryCount(), 1u);
    EXPECT_EQ(cache->totalMemoryCost(), 400u);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(cache->memoryCount(), 0u);
}

TEST_F(ImageCache, DiskKeepsBytesOrEncodesByAlpha) {
    auto disk = cache->diskCache();
    NSData original = imageCacheTestPNG(3, 3, 10);
    struct Case {
        const char* key;
        std::shared_ptr<UIImage> image;
        bool recalculate;
        std::optional<NSData> data;
        PlatformImageCodec::Format stored;
    } cases[] = {
        {"bytes as given", UIImage::imageWithData(original), false, original, PlatformImageCodec::Format::PNG},
        {"opaque encodes JPEG", image(4), true, std::nullopt, PlatformImageCodec::Format::JPEG},
        {"alpha encodes PNG", image(4, 200, 100), true, std::nullopt, PlatformImageCodec::Format::PNG},
        {"data that is not PNG forces JPEG", image(4, 200, 100), true, dataFromString("should not use png"),
         PlatformImageCodec::Format::JPEG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        cache->storeImage(c.image, c.recalculate, c.data, c.key, true);
        cache->waitForDiskWork();
        auto bytes = disk->objectForKey(c.key);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(PlatformImageCodec::formatOfData(*bytes), c.stored);
        if (!c.recalculate) {
            EXPECT_EQ(*bytes, original);
        }
    }
    cache->clearMemory();
    auto read = cache->imageFromDiskCacheForKey("bytes as given");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixelSize(), CGSizeMake(3, 3));
    EXPECT_TRUE(cache->imageFromMemoryCacheForKey("bytes as given"));  // a disk hit is kept in memory
    EXPECT_FALSE(cache->imageFromDiskCacheForKey("missing"));

    // Bytes that no longer decode are a miss and are removed.
    disk->setObject(dataFromString("garbage"), "broken");
    EXPECT_FALSE(cache->imageFromDiskCacheForKey("broken"));
    EXPECT_FALSE(disk->containsObjectForKey("broken"));

    cache->removeImageForKey("bytes as given");
    cache->waitForDiskWork();
    EXPECT_FALSE(cache->diskImageExistsWithKey("bytes as given"));
    EXPECT_FALSE(cache->imageFromMemoryCacheForKey("bytes as given"));
}

TEST_F(ImageCache, QueriesAnswerMemoryAtOnceAndDiskOnMain) {
    cache->storeImage(image(5), "key");
    std::optional<ZUNImageCacheType> type;
    cache->queryDiskCacheForKey("key", [&](std::shared_ptr<UIImage> found, ZUNImageCacheType t) {
        EXPECT_TRUE(found);
        type = t;
    });
    EXPECT_EQ(type, ZUNImageCacheType::Memory);  // before the call returned

    cache->waitForDiskWork();
    cache->clearMemory();
    type.reset();
    cache->queryDiskCacheForKey("key", [&](std::shared_ptr<UIImage> found, ZUNImageCacheType t) {
        EXPECT_TRUE(found);
        type = t;
    });
    EXPECT_FALSE(type);
    ASSERT_TRUE(runUntil([&] { return type.has_value(); }));
    EXPECT_EQ(type, ZUNImageCacheType::Disk);

    bool called = false;
    cache->clearMemory();
    auto query =
        cache->queryDiskCacheForKey("key", [&](std::shared_ptr<UIImage>, ZUNImageCacheType) { called = true; });
    query->cancel();
    cache->waitForDiskWork();
    runUntilIdle();
    EXPECT_FALSE(called);

    type.reset();
    cache->queryDiskCacheForKey("nothing", [&](std::shared_ptr<UIImage> found, ZUNImageCacheType t) {
        EXPECT_FALSE(found);
        type = t;
    });
    ASSERT_TRUE(runUntil([&] { return type.has_value(); }));
    EXPECT_EQ(type, ZUNImageCacheType::None);
}

class WebImageManager : public PlatformTest {
protected:
    FakeHTTPServer server;
    std::shared_ptr<ZUNWebImageManager> manager = ZUNWebImageManager::sharedManager();

    struct Result {
        std::shared_ptr<UIImage> image;
        NSErrorPtr error;
        ZUNImageCacheType type = ZUNImageCacheType::None;
        bool done = false;
    };
    std::shared_ptr<Result> load(const std::string& path, ZUNWebImageOptions options = 0) {
        auto result = std::make_shared<Result>();
        manager->downloadImageWithURL(NSURL::URLWithString(server.URL(path)), options, nullptr,
                                      [result](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType type,
                                               bool finished, const std::optional<NSURL>&) {
                                          EXPECT_TRUE(finished);
                                          result->image = image;
                                          result->error = error;
                                          result->type = type;
                                          result->done = true;
                                      });
        return result;
    }
};

TEST_F(WebImageManager, NetworkThenMemoryThenDisk) {
    server.route("GET", "/a.png", imageCacheTestAnswer(imageCacheTestPNG(6, 4, 9)));
    auto first = load("/a.png");
    EXPECT_FALSE(first->done);
    ASSERT_TRUE(runUntil([&] { return first->done; }));
    ASSERT_TRUE(first->image);
    EXPECT_EQ(first->type, ZUNImageCacheType::None);
    EXPECT_EQ(first->image->size(), CGSizeMake(6, 4));

    auto second = load("/a.png");
    EXPECT_TRUE(second->done);  // answered from memory before the call returned
    EXPECT_EQ(second->type, ZUNImageCacheType::Memory);
    EXPECT_EQ(second->image, first->image);

    manager->imageCache()->waitForDiskWork();
    manager->imageCache()->clearMemory();
    auto third = load("/a.png");
    ASSERT_TRUE(runUntil([&] { return third->done; }));
    EXPECT_EQ(third->type, ZUNImageCacheType::Disk);
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(manager->cacheKeyForURL(NSURL::URLWithString(server.URL("/a.png"))), server.URL("/a.png"));
}

TEST_F(WebImageManager, FailuresAreRememberedUntilRetried) {
    server.route("GET", "/missing.png", FakeHTTPAnswer::text(404, "no"));
    server.route("GET", "/text", FakeHTTPAnswer::text(200, "not an image"));
    auto missing = load("/missing.png");
    ASSERT_TRUE(runUntil([&] { return missing->done; }));
    ASSERT_TRUE(missing->error);
    EXPECT_EQ(missing->error->domain(), ZUNWebImageErrorDomain);
    EXPECT_EQ(missing->error->code(), 404);
    EXPECT_FALSE(missing->image);

    auto again = load("/missing.png");
    ASSERT_TRUE(runUntil([&] { return again->done; }));
    EXPECT_EQ(again->error->code(), NSURLErrorFileDoesNotExist);
    EXPECT_EQ(server.requestCount(), 1u);  // not asked again

    server.route("GET", "/missing.png", imageCacheTestAnswer(imageCacheTestPNG(1, 1, 1)));
    auto retried = load("/missing.png", ZUNWebImageRetryFailed);
    ASSERT_TRUE(runUntil([&] { return retried->done; }));
    EXPECT_TRUE(retried->image);
    EXPECT_EQ(server.requestCount(), 2u);

    auto text = load("/text");
    ASSERT_TRUE(runUntil([&] { return text->done; }));
    EXPECT_EQ(text->error->code(), ZUNWebImageErrorUndecodable);

    bool called = false;
    manager->downloadImageWithURL(
        std::nullopt, 0, nullptr,
        [&](std::shared_ptr<UIImage> image, NSErrorPtr error, ZUNImageCacheType, bool, const std::optional<NSURL>&) {
            EXPECT_FALSE(image);
            EXPECT_EQ(error->code(), NSURLErrorFileDoesNotExist);
            called = true;
        });
    EXPECT_FALSE(called);
    EXPECT_TRUE(runUntil([&] { return called; }));
}

TEST_F(WebImageManager, CacheMemoryOnlyWritesNothingToDisk) {
    server.route("GET", "/m.png", imageCacheTestAnswer(imageCacheTestPNG(2, 2, 3)));
    auto result = load("/m.png", ZUNWebImageCacheMemoryOnly);
    ASSERT_TRUE(runUntil([&] { return result->done; }));
    manager->imageCache()->waitForDiskWork();
    EXPECT_FALSE(manager->imageCache()->diskImageExistsWithKey(server.URL("/m.png")));
    EXPECT_TRUE(manager->imageCache()->imageFromMemoryCacheForKey(server.URL("/m.png")));
}

}  // namespace
