#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "CacheTestSupport.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "PlatformTest.h"
#include "Support/Cache/KeyValueCache.h"
#include "Support/Cache/KeyValueDiskCache.h"
#include "Support/Cache/KeyValueMemoryCache.h"

namespace fs = std::filesystem;

namespace {

class KeyValueCacheTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        open();
    }

    void open() {
        NSErrorPtr error;
        cache = KeyValueCache::initWithName("answers", &error);
        ASSERT_TRUE(cache) << (error ? error->localizedDescription() : "");
    }
    // A new process: every object of the old one is gone first.
    void restart() {
        std::weak_ptr<KeyValueCache> old = cache;
        std::weak_ptr<KeyValueDiskCache> oldDisk = cache->diskCache();
        cache.reset();
        ASSERT_TRUE(runUntil([&] { return old.expired() && oldDisk.expired(); }));
        open();
    }

    std::shared_ptr<KeyValueCache> cache;
};

TEST_F(KeyValueCacheTest, NamesBecomeOneFolderInsideTheRoot) {
    const std::string caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true)[0];
    EXPECT_EQ(cache->name(), "answers");
    EXPECT_EQ(fs::path(cache->path()), fs::canonical(caches) / "answers");

    const std::string root = (sandboxRoot() / "root").string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"com.corvane.zun.permanent-url_cache", "com.corvane.zun.permanent-url_cache"},
        {"../evil", "..%2Fevil"},
        {"a/b", "a%2Fb"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"100% ok", "100%25%20ok"},
        {"名", "%E5%90%8D"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [name, folder] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(KeyValueCache::folderNameForName(name), folder);
        auto named = KeyValueCache::initWithName(name, root);
        ASSERT_TRUE(named);
        EXPECT_EQ(named->name(), name);
        EXPECT_EQ(fs::path(named->path()), fs::canonical(root) / folder);
        EXPECT_TRUE(fs::is_directory(named->path()));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), long(cases.size()));

    NSErrorPtr error;
    EXPECT_FALSE(KeyValueCache::initWithName("", root, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain(), NSCocoaErrorDomain);
    error.reset();
    EXPECT_FALSE(KeyValueCache::initWithName(std::string(256, 'n'), root, &error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(KeyValueCache::initWithName(std::string(255, 'n'), root));
    EXPECT_FALSE(KeyValueCache::initWithName(std::string(100, '/'), root));  // 300 bytes once escaped
}

TEST_F(KeyValueCacheTest, OneObjectPerFolder) {
    EXPECT_EQ(KeyValueCache::initWithName("answers"), cache);
    EXPECT_NE(KeyValueCache::initWithName("answers", (sandboxRoot() / "elsewhere").string()), cache);
    EXPECT_NE(KeyValueCache::initWithName("others"), cache);
}

TEST_F(KeyValueCacheTest, StoresInBothLayersAndReadsMemoryFirstThenDisk) {
    ASSERT_TRUE(cache->setObject(dataFromString("v1"), "http://example.com/a?b=1"));
    EXPECT_EQ(text(cache->memoryCache()->objectForKey("http://example.com/a?b=1")), "v1");
    EXPECT_EQ(text(cache->diskCache()->objectForKey("http://example.com/a?b=1")), "v1");

    cache->memoryCache()->setObject(dataFromString("memory only"), "m");
    EXPECT_EQ(text(cache->objectForKey("m")), "memory only");
    EXPECT_TRUE(cache->containsObjectForKey("m"));

    ASSERT_TRUE(cache->diskCache()->setObject(dataFromString("disk only"), "d"));
    EXPECT_FALSE(cache->memoryCache()->containsObjectForKey("d"));
    EXPECT_EQ(text(cache->objectForKey("d")), "disk only");
    EXPECT_EQ(text(cache->memoryCache()->objectForKey("d")), "disk only");  // kept in memory after the read

    EXPECT_TRUE(cache->removeObjectForKey("d"));
    EXPECT_FALSE(cache->memoryCache()->containsObjectForKey("d"));
    EXPECT_FALSE(cache->diskCache()->containsObjectForKey("d"));
    EXPECT_TRUE(cache->removeAllObjects());
    EXPECT_EQ(cache->memoryCache()->totalCount(), 0u);
    EXPECT_EQ(cache->diskCache()->totalCount(), 0u);
}

TEST_F(KeyValueCacheTest, EntriesSurviveARestartAndAMemoryWarning) {
    ASSERT_TRUE(cache->setObject(dataFromString("sync"), "a"));
    Delivery<bool> stored;
    cache->setObject(dataFromString("async"), "b", stored.sink());
    ASSERT_EQ(stored.wait(), true);
    cache->setObject(dataFromString("fire and forget"), "c", nullptr);

    restart();
    EXPECT_EQ(cache->memoryCache()->totalCount(), 0u);
    EXPECT_EQ(text(cache->objectForKey("a")), "sync");
    EXPECT_EQ(text(cache->objectForKey("b")), "async");
    EXPECT_EQ(text(cache->objectForKey("c")), "fire and forget");

    NSNotificationCenter::defaultCenter()->postNotificationName("UIApplicationDidReceiveMemoryWarningNotification");
    EXPECT_EQ(cache->memoryCache()->totalCount(), 0u);
    EXPECT_EQ(text(cache->objectForKey("a")), "sync");
}

TEST_F(KeyValueCacheTest, JsonValuesAreStoredAsTheirText) {
    const std::vector<Json> values = {
        Json{{"status", "ok"}, {"list", {1, 2.5, nullptr, true}}, {"nested", {{"名", "值 🔑"}}}},
        Json::array(),
        Json("text"),
        Json(42),
        Json(false),
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "json " + std::to_string(i);
        ASSERT_TRUE(cache->setJsonObject(values[i], key));
        EXPECT_EQ(text(cache->diskCache()->objectForKey(key)), values[i].dump());
        EXPECT_EQ(cache->jsonObjectForKey(key), values[i]);
        cache->memoryCache()->removeAllObjects();
        EXPECT_EQ(cache->jsonObjectForKey(key), values[i]);  // from disk
    }

    EXPECT_TRUE(cache->jsonObjectForKey("missing").is_null());
    ASSERT_TRUE(cache->setObject(dataFromString("{not json"), "bytes"));
    EXPECT_TRUE(cache->jsonObjectForKey("bytes").is_null());

    // Text that is not UTF-8 cannot be serialised: refused, and the earlier value stays.
    EXPECT_FALSE(cache->setJsonObject(Json{{"bad", std::string("\xff\xfe")}}, "json 0"));
    EXPECT_EQ(cache->jsonObjectForKey("json 0"), values[0]);
    Delivery<bool> refused;
    cache->setJsonObject(Json(std::string("\xc3")), "json 0", refused.sink());
    EXPECT_EQ(refused.wait(), false);
    EXPECT_EQ(cache->jsonObjectForKey("json 0"), values[0]);
}

TEST_F(KeyValueCacheTest, AFailedDiskWriteIsReportedAndLeavesNoValueInMemory) {
    ASSERT_TRUE(cache->setObject(dataFromString("old"), "k"));
    const std::string folder = cache->path();
    fs::remove_all(folder);
    ASSERT_TRUE(writeStringToFile("in the way", folder, false));

    EXPECT_FALSE(cache->setObject(dataFromString("new"), "k"));
    EXPECT_FALSE(cache->containsObjectForKey("k"));
    Delivery<bool> stored;
    cache->setObject(dataFromString("newer"), "k", stored.sink());
    EXPECT_EQ(stored.wait(), false);
    EXPECT_EQ(text(cache->objectForKey("k")), "<none>");

    cache->diskCache()->setSizeLimit(3);  // too big for the disk's limit: refused the same way
    fs::remove(folder);
    EXPECT_FALSE(cache->setObject(dataFromString("four"), "k"));
    EXPECT_EQ(text(cache->objectForKey("k")), "<none>");
    EXPECT_TRUE(cache->setObject(dataFromString("3by"), "k"));
}

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using KeyValueCacheThreads = KeyValueCacheTest;

TEST_F(KeyValueCacheThreads, AsynchronousCallsCallBack) {
    Delivery<bool> stored, removed, removedAll;
    Delivery<std::string> fromMemory, fromDisk, afterRemoval, json;
    Delivery<bool> containedInMemory, containedOnDisk;

    cache->setObject(dataFromString("v"), "k", stored.sink());
    EXPECT_TRUE(cache->memoryCache()->containsObjectForKey("k"));  // memory at once
    cache->objectForKey("k", [sink = fromMemory.sink()](const std::string& key, std::optional<NSData> value) {
        sink(key + "=" + text(value));
    });
    cache->containsObjectForKey(
        "k", [sink = containedInMemory.sink()](const std::string&, bool contains) { sink(contains); });
    ASSERT_EQ(stored.wait(), true);

    cache->memoryCache()->removeAllObjects();
    cache->objectForKey("k", [sink = fromDisk.sink()](const std::string& key, std::optional<NSData> value) {
        sink(key + "=" + text(value));
    });
    cache->containsObjectForKey("k",
                                [sink = containedOnDisk.sink()](const std::string&, bool contains) { sink(contains); });
    EXPECT_EQ(fromMemory.wait(), "k=v");
    EXPECT_EQ(containedInMemory.wait(), true);
    EXPECT_EQ(fromDisk.wait(), "k=v");
    EXPECT_EQ(containedOnDisk.wait(), true);

    cache->removeObjectForKey("k", removed.sink());
    EXPECT_FALSE(cache->memoryCache()->containsObjectForKey("k"));
    cache->objectForKey(
        "k", [sink = afterRemoval.sink()](const std::string&, std::optional<NSData> value) { sink(text(value)); });
    EXPECT_EQ(removed.wait(), true);
    EXPECT_EQ(afterRemoval.wait(), "<none>");

    ASSERT_TRUE(cache->setJsonObject(Json{{"a", 1}}, "j"));
    cache->jsonObjectForKey("j", [sink = json.sink()](const std::string&, const Json& value) { sink(value.dump()); });
    EXPECT_EQ(json.wait(), "{\"a\":1}");

    cache->removeAllObjects(removedAll.sink());
    EXPECT_EQ(cache->memoryCache()->totalCount(), 0u);
    EXPECT_EQ(removedAll.wait(), true);
    EXPECT_EQ(cache->diskCache()->totalCount(), 0u);
}

// A read from disk that finishes after a removal (or a new store) of its key
// must not put the old value back into memory.
TEST_F(KeyValueCacheTest, ALateDiskReadNeverBringsBackARemovedOrReplacedValue) {
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(cache->setObject(dataFromString("old"), "k"));
        cache->memoryCache()->removeAllObjects();
        Delivery<std::string> read;
        cache->objectForKey(
            "k", [sink = read.sink()](const std::string&, std::optional<NSData> value) { sink(text(value)); });
        if (round % 2 == 0) {
            ASSERT_TRUE(cache->removeObjectForKey("k"));
            EXPECT_TRUE(read.wait());
            EXPECT_EQ(text(cache->objectForKey("k")), "<none>");
        } else {
            ASSERT_TRUE(cache->setObject(dataFromString("new"), "k"));
            EXPECT_TRUE(read.wait());
            EXPECT_EQ(text(cache->objectForKey("k")), "new");
        }
    }
}

TEST_F(KeyValueCacheThreads, ManyThreadsAtOnceKeepBothLayersConsistent) {
    cache->memoryCache()->setCountLimit(5);
    cache->diskCache()->setCountLimit(12);
    constexpr int kThreads = 8;
    constexpr int kOperations = 300;
    std::atomic<int> wrongValues{0};
    std::atomic<int> pendingBlocks{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(t);
            for (int i = 0; i < kOperations; ++i) {
                const std::string key = "http://example.com/item/" + std::to_string(random() % 20) + "/../x";
                const auto checked = [&wrongValues, key](const std::optional<NSData>& value) {
                    if (value && text(value).rfind(key + "#", 0) != 0) ++wrongValues;
                };
                switch (random() % 7) {
                    case 0:
                        cache->setObject(dataFromString(key + "#" + std::to_string(i)), key);
                        break;
                    case 1:
                        ++pendingBlocks;
                        cache->setObject(dataFromString(key + "#async"), key,
                                         [&pendingBlocks](bool) { --pendingBlocks; });
                        break;
                    case 2:
                        checked(cache->objectForKey(key));
                        break;
                    case 3:
                        ++pendingBlocks;
                        cache->objectForKey(key, [&, checked](const std::string&, std::optional<NSData> value) {
                            checked(value);
                            --pendingBlocks;
                        });
                        break;
                    case 4:
                        cache->removeObjectForKey(key);
                        break;
                    case 5:
                        cache->containsObjectForKey(key);
                        break;
                    default:
                        if (i % 50 == 0) {
                            cache->removeAllObjects();
                        } else {
                            checked(cache->diskCache()->objectForKey(key));
                        }
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(runUntil([&] { return pendingBlocks.load() == 0; }, 30));

    EXPECT_EQ(wrongValues.load(), 0);
    EXPECT_LE(cache->memoryCache()->totalCount(), 5u);
    const std::size_t onDisk = cache->diskCache()->totalCount();
    EXPECT_LE(onDisk, 12u);
    EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(cache->path()), fs::directory_iterator())), onDisk);
    // Both layers saw the stores in the same order: where both hold a key, they hold the same value.
    for (int k = 0; k < 20; ++k) {
        const std::string key = "http://example.com/item/" + std::to_string(k) + "/../x";
        auto inMemory = cache->memoryCache()->objectForKey(key);
        auto onDisk = cache->diskCache()->objectForKey(key);
        if (inMemory && onDisk) {
            EXPECT_EQ(text(inMemory), text(onDisk)) << key;
        }
    }
}

}  // namespace
