#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CacheTestSupport.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "Support/Cache/KeyValueDiskCache.h"

namespace fs = std::filesystem;

namespace {

class KeyValueDiskCacheTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        folder = (sandboxRoot() / "root" / "cache").string();
        open();
    }
    void TearDown() override {
        NSFileManager::setSimulatedFreeSpace(std::nullopt);
        PlatformTest::TearDown();
    }

    void open() {
        NSErrorPtr error;
        cache = KeyValueDiskCache::initWithPath(folder, &error);
        ASSERT_TRUE(cache) << (error ? error->localizedDescription() : "");
    }
    // A new process opening the same folder: the old object is gone first.
    void restart() {
        std::weak_ptr<KeyValueDiskCache> old = cache;
        cache.reset();
        ASSERT_TRUE(old.expired());
        open();
    }

    std::vector<std::string> held(const std::vector<std::string>& candidates) {
        std::vector<std::string> found;
        for (const auto& key : candidates) {
            if (cache->containsObjectForKey(key)) found.push_back(key);
        }
        return found;
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder;
    std::shared_ptr<KeyValueDiskCache> cache;
};

TEST_F(KeyValueDiskCacheTest, AnyKeyIsOnePlainFileInsideTheFolderAndSurvivesARestart) {
    const std::vector<std::string> keys = {
        "",
        "plain",
        "http://example.com/a/b?x=1&y=/../z#f",
        "../../outside",
        "..",
        ".",
        "/",
        "/etc/passwd",
        "a/../../b",
        "ключ 键 🔑",
        std::string("nul\0byte", 8),
        std::string(10000, 'k'),
    };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(cache->setObject(dataFromString("value " + std::to_string(i)), keys[i])) << i;
    }
    EXPECT_EQ(cache->totalCount(), keys.size());

    const auto names = folderEntries();
    EXPECT_EQ(names.size(), keys.size());
    for (const auto& name : names) {
        EXPECT_EQ(name.size(), 64u) << name;
        EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / name)) << name;
    }
    const fs::path root = fs::path(folder).parent_path();
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);           // nothing beside it
    EXPECT_EQ(std::distance(fs::directory_iterator(sandboxRoot()), fs::directory_iterator()), 2);  // root, device

    restart();
    EXPECT_EQ(cache->totalCount(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(text(cache->objectForKey(keys[i])), "value " + std::to_string(i)) << i;
    }
    EXPECT_EQ(text(cache->objectForKey("plain/")), "<none>");
}

TEST_F(KeyValueDiskCacheTest, StoresReplacesAndRemoves) {
    EXPECT_EQ(text(cache->objectForKey("a")), "<none>");
    EXPECT_TRUE(cache->setObject(dataFromString("one"), "a"));
    EXPECT_TRUE(cache->setObject(dataFromString("two!"), "b"));
    EXPECT_TRUE(cache->setObject(NSData(), "empty"));
    EXPECT_EQ(cache->totalSize(), 7u);
    EXPECT_TRUE(cache->setObject(dataFromString("three"), "a"));
    EXPECT_EQ(text(cache->objectForKey("a")), "three");
    EXPECT_EQ(text(cache->objectForKey("empty")), "");
    EXPECT_EQ(cache->totalSize(), 9u);

    EXPECT_TRUE(cache->removeObjectForKey("a"));
    EXPECT_TRUE(cache->removeObjectForKey("missing"));
    EXPECT_EQ(held({"a", "b", "empty"}), (std::vector<std::string>{"b", "empty"}));
    EXPECT_TRUE(cache->removeAllObjects());
    EXPECT_EQ(cache->totalCount(), 0u);
    EXPECT_EQ(cache->totalSize(), 0u);
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(KeyValueDiskCacheTest, LimitsRemoveTheLeastRecentlyUsedEntries) {
    struct Case {
        const char* name;
        std::size_t countLimit;
        std::uint64_t sizeLimit;
        std::vector<std::string> steps;  // "+k n": store n bytes under k; "?k": read k
        std::vector<std::string> kept;
    };
    const std::size_t none = KeyValueDiskCache::kNoLimit;
    const std::uint64_t noSize = KeyValueDiskCache::kNoSizeLimit;
    const std::vector<Case> cases = {
        {"count: oldest store goes", 2, noSize, {"+a 1", "+b 1", "+c 1"}, {"b", "c"}},
        {"count: a read keeps an entry", 2, noSize, {"+a 1", "+b 1", "?a", "+c 1"}, {"a", "c"}},
        {"count: a new store keeps an entry", 2, noSize, {"+a 1", "+b 1", "+a 1", "+c 1"}, {"a", "c"}},
        {"size: removes until it fits", none, 10, {"+a 4", "+b 4", "+c 4"}, {"b", "c"}},
        {"size: a read keeps an entry", none, 10, {"+a 4", "+b 4", "?a", "+c 4"}, {"a", "c"}},
        {"size: a bigger replacement removes others", none, 10, {"+a 4", "+b 4", "+b 9"}, {"b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache->removeAllObjects();
        cache->setCountLimit(c.countLimit);
        cache->setSizeLimit(c.sizeLimit);
        for (const auto& step : c.steps) {
            const std::string key = step.substr(1, 1);
            if (step[0] == '+') {
                EXPECT_TRUE(cache->setObject(NSData(std::stoul(step.substr(3)), 'x'), key)) << step;
            }
            if (step[0] == '?') {
                EXPECT_TRUE(cache->objectForKey(key)) << step;
            }
        }
        EXPECT_EQ(held({"a", "b", "c"}), c.kept);
        EXPECT_EQ(folderEntries().size(), c.kept.size());
    }
}

TEST_F(KeyValueDiskCacheTest, AnEntryBeyondTheLimitsIsRefusedAndTheOldValueDropped) {
    cache->setSizeLimit(10);
    ASSERT_TRUE(cache->setObject(dataFromString("old"), "a"));
    ASSERT_TRUE(cache->setObject(dataFromString("other"), "b"));
    EXPECT_FALSE(cache->setObject(NSData(11, 'x'), "a"));
    EXPECT_EQ(held({"a", "b"}), (std::vector<std::string>{"b"}));  // the others stay

    cache->setSizeLimit(KeyValueDiskCache::kNoSizeLimit);
    cache->setCountLimit(0);
    EXPECT_FALSE(cache->setObject(dataFromString("x"), "c"));
}

TEST_F(KeyValueDiskCacheTest, TrimsByCountSizeAndDateInUseOrderThatSurvivesARestart) {
    const double start = PlatformClock::wallTime();
    for (const char* key : {"a", "b", "c", "d"}) {
        ASSERT_TRUE(cache->setObject(NSData(10, 'x'), key));
        advance(1);
    }
    ASSERT_TRUE(cache->objectForKey("a"));  // used last now
    advance(1);
    restart();

    cache->trimToDate(start + 0.5);  // stored before: a only
    EXPECT_EQ(held({"a", "b", "c", "d"}), (std::vector<std::string>{"b", "c", "d"}));
    ASSERT_TRUE(cache->setObject(NSData(10, 'x'), "a"));
    cache->trimToSize(25);  // least recently used first: b, then c
    EXPECT_EQ(held({"a", "b", "c", "d"}), (std::vector<std::string>{"a", "d"}));
    cache->trimToCount(1);
    EXPECT_EQ(held({"a", "b", "c", "d"}), (std::vector<std::string>{"a"}));
}

TEST_F(KeyValueDiskCacheTest, EntriesExpireByTheAgeOfTheirStoreAlsoAfterARestart) {
    cache->setAgeLimit(100);
    ASSERT_TRUE(cache->setObject(dataFromString("1"), "a"));
    advance(60);
    ASSERT_TRUE(cache->setObject(dataFromString("2"), "b"));
    EXPECT_TRUE(cache->objectForKey("a"));  // reading does not make it younger
    advance(41);
    EXPECT_EQ(held({"a", "b"}), (std::vector<std::string>{"b"}));
    EXPECT_EQ(text(cache->objectForKey("a")), "<none>");

    restart();
    cache->setAgeLimit(100);
    EXPECT_EQ(text(cache->objectForKey("b")), "2");
    advance(60);
    EXPECT_EQ(text(cache->objectForKey("b")), "<none>");
    EXPECT_EQ(cache->totalCount(), 0u);
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(KeyValueDiskCacheTest, AutomaticTrimRemovesExpiredEntriesOnTheClock) {
    cache->setAgeLimit(100);
    ASSERT_TRUE(cache->setObject(dataFromString("1"), "a"));
    advance(60);  // first trim: a is 60 s old
    EXPECT_EQ(cache->totalCount(), 1u);
    advance(60);  // second trim: 120 s old
    EXPECT_EQ(cache->totalCount(), 0u);
    EXPECT_TRUE(folderEntries().empty());

    cache->setAutoTrimInterval(0);  // no more automatic trims
    ASSERT_TRUE(cache->setObject(dataFromString("1"), "a"));
    advance(600);
    EXPECT_EQ(cache->totalCount(), 1u);
}

TEST_F(KeyValueDiskCacheTest, LowFreeSpaceRemovesLeastRecentlyUsedEntriesUntilTheShortfallIsFreed) {
    struct Case {
        std::uint64_t limit;
        std::uint64_t freeSpace;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {1000, 1000, {"a", "b", "c"}},  // enough space
        {1000, 950, {"b", "c"}},        // 50 bytes short: the least recently used entry goes
        {1000, 850, {"c"}},             // 150 short
        {1000, 700, {}},                // 300 short: everything
        {1000, 0, {}},
        {0, 0, {"a", "b", "c"}},  // no limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + ", free " + std::to_string(c.freeSpace));
        NSFileManager::setSimulatedFreeSpace(std::nullopt);
        cache->removeAllObjects();
        for (const char* key : {"b", "a", "c"}) ASSERT_TRUE(cache->setObject(NSData(100, 'x'), key));
        ASSERT_TRUE(cache->objectForKey("b"));
        ASSERT_TRUE(cache->objectForKey("c"));  // use order, oldest first: a, b, c
        cache->setFreeDiskSpaceLimit(c.limit);
        NSFileManager::setSimulatedFreeSpace(c.freeSpace);
        advance(60);  // the automatic trim
        EXPECT_EQ(held({"a", "b", "c"}), c.kept);
    }

    // The same on demand: one byte short, so one entry goes.
    cache->setAutoTrimInterval(0);
    cache->setFreeDiskSpaceLimit(1);
    NSFileManager::setSimulatedFreeSpace(0);
    cache->trimForFreeDiskSpace();
    EXPECT_EQ(held({"a", "b", "c"}), (std::vector<std::string>{"b", "c"}));
}

TEST_F(KeyValueDiskCacheTest, OpeningRemovesLeftoversOfInterruptedWritesAndLeavesForeignFiles) {
    ASSERT_TRUE(cache->setObject(dataFromString("kept"), "a"));
    const std::string entry = folderEntries().front();
    cache.reset();
    const std::string leftover = "." + entry + ".tmp-Ab12Cd";
    ASSERT_TRUE(writeStringToFile("partial", folder + "/" + leftover, false));
    ASSERT_TRUE(writeStringToFile("mine", folder + "/notes.txt", false));
    fs::create_directory(folder + "/" + std::string(64, 'f'));  // a folder with an entry's name
    open();
    EXPECT_EQ(cache->totalCount(), 1u);
    EXPECT_EQ(text(cache->objectForKey("a")), "kept");
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{entry, std::string(64, 'f'), "notes.txt"}));
    EXPECT_TRUE(cache->removeAllObjects());
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{std::string(64, 'f'), "notes.txt"}));
}

TEST_F(KeyValueDiskCacheTest, OneObjectPerFolderAndAFolderThatCannotBeMadeFails) {
    EXPECT_EQ(KeyValueDiskCache::initWithPath(folder), cache);
    EXPECT_EQ(KeyValueDiskCache::initWithPath(folder + "/../cache/"), cache);
    EXPECT_NE(KeyValueDiskCache::initWithPath(folder + "2"), cache);

    ASSERT_TRUE(writeStringToFile("x", (sandboxRoot() / "file").string(), false));
    NSErrorPtr error;
    EXPECT_FALSE(KeyValueDiskCache::initWithPath((sandboxRoot() / "file").string(), &error));
    EXPECT_TRUE(error);
    EXPECT_FALSE(KeyValueDiskCache::initWithPath(""));
}

TEST_F(KeyValueDiskCacheTest, FilesRemovedBehindItsBackAreMissesAndAFailedWriteIsReported) {
    ASSERT_TRUE(cache->setObject(dataFromString("1"), "a"));
    ASSERT_TRUE(cache->setObject(dataFromString("2"), "b"));
    fs::remove_all(folder);  // the system purged the caches
    EXPECT_EQ(text(cache->objectForKey("a")), "<none>");
    EXPECT_TRUE(cache->setObject(dataFromString("3"), "c"));  // the folder is made again
    EXPECT_EQ(text(cache->objectForKey("c")), "3");

    fs::remove_all(folder);
    ASSERT_TRUE(writeStringToFile("in the way", folder, false));
    EXPECT_FALSE(cache->setObject(dataFromString("4"), "c"));
    EXPECT_EQ(text(cache->objectForKey("c")), "<none>");  // the old value is not answered either
    EXPECT_EQ(cache->totalCount(), 1u);                   // b: its file is gone but not yet looked up
}

TEST_F(KeyValueDiskCacheTest, AsynchronousCallsRunInOrderAndCallBack) {
    Delivery<bool> stored, storedAgain, removed, removedAll;
    Delivery<std::pair<std::string, std::string>> read, readAfterRemoval;
    Delivery<std::pair<std::string, bool>> contained;
    const auto pairSink = [](auto sink) {
        return [sink](const std::string& key, std::optional<NSData> value) { sink({key, text(value)}); };
    };

    cache->setObject(dataFromString("v"), "k", stored.sink());
    cache->objectForKey("k", pairSink(read.sink()));  // queued behind the store: sees it
    cache->containsObjectForKey("k", [sink = contained.sink()](const std::string& key, bool contains) {
        sink({key, contains});
    });
    cache->setObject(dataFromString("w"), "other", storedAgain.sink());
    cache->removeObjectForKey("k", removed.sink());
    cache->objectForKey("k", pairSink(readAfterRemoval.sink()));
    cache->removeAllObjects(removedAll.sink());
    cache->setObject(dataFromString("fire and forget"), "z", nullptr);

    EXPECT_EQ(stored.wait(), true);
    EXPECT_EQ(read.wait(), std::make_pair(std::string("k"), std::string("v")));
    EXPECT_EQ(contained.wait(), std::make_pair(std::string("k"), true));
    EXPECT_EQ(storedAgain.wait(), true);
    EXPECT_EQ(removed.wait(), true);
    EXPECT_EQ(readAfterRemoval.wait(), std::make_pair(std::string("k"), std::string("<none>")));
    EXPECT_EQ(removedAll.wait(), true);
    EXPECT_EQ(text(cache->objectForKey("z")), "fire and forget");
    EXPECT_EQ(cache->totalCount(), 1u);
}

TEST_F(KeyValueDiskCacheTest, QueuedWritesFinishAfterTheLastReferenceIsDropped) {
    for (int i = 0; i < 50; ++i) cache->setObject(dataFromString(std::to_string(i)), std::to_string(i), nullptr);
    std::weak_ptr<KeyValueDiskCache> old = cache;
    cache.reset();
    ASSERT_TRUE(runUntil([&] { return old.expired(); }));
    open();
    EXPECT_EQ(cache->totalCount(), 50u);
    EXPECT_EQ(text(cache->objectForKey("49")), "49");
}

}  // namespace
