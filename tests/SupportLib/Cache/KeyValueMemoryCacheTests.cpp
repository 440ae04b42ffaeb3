#include <algorithm>
#include <string>
#include <vector>

#include "CacheTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "PlatformTest.h"
#include "Support/Cache/KeyValueMemoryCache.h"

namespace {

class KeyValueMemoryCacheTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        cache = KeyValueMemoryCache::create();
    }

    // The keys of `candidates` the cache holds, in the candidates' order.
    std::vector<std::string> held(const std::vector<std::string>& candidates) {
        std::vector<std::string> found;
        for (const auto& key : candidates) {
            if (cache->containsObjectForKey(key)) found.push_back(key);
        }
        return found;
    }

    std::shared_ptr<KeyValueMemoryCache> cache;
};

TEST_F(KeyValueMemoryCacheTest, StoresReplacesAndRemoves) {
    EXPECT_EQ(text(cache->objectForKey("a")), "<none>");
    cache->setObject(dataFromString("one"), "a");
    cache->setObject(dataFromString("two!"), "b");
    EXPECT_EQ(text(cache->objectForKey("a")), "one");
    EXPECT_EQ(cache->totalCount(), 2u);
    EXPECT_EQ(cache->totalCost(), 7u);  // byte lengths

    cache->setObject(dataFromString("three"), "a");
    EXPECT_EQ(text(cache->objectForKey("a")), "three");
    EXPECT_EQ(cache->totalCost(), 9u);
    cache->setObject(dataFromString("x"), "c", 100);  // explicit cost
    EXPECT_EQ(cache->totalCost(), 109u);

    cache->removeObjectForKey("a");
    cache->removeObjectForKey("missing");
    EXPECT_EQ(held({"a", "b", "c"}), (std::vector<std::string>{"b", "c"}));
    cache->removeAllObjects();
    EXPECT_EQ(cache->totalCount(), 0u);
    EXPECT_EQ(cache->totalCost(), 0u);
}

// One step of a limits case: "+k n" stores n bytes under k, "?k" reads k, "=k" asks whether k is held.
struct LimitsCase {
    const char* name;
    std::size_t countLimit;
    std::size_t costLimit;
    std::vector<std::string> steps;
    std::vector<std::string> kept;
};

TEST_F(KeyValueMemoryCacheTest, LimitsEvictTheLeastRecentlyUsedEntries) {
    const std::size_t none = KeyValueMemoryCache::kNoLimit;
    const std::vector<LimitsCase> cases = {
        {"count: oldest store goes", 2, none, {"+a 1", "+b 1", "+c 1"}, {"b", "c"}},
        {"count: a read keeps an entry", 2, none, {"+a 1", "+b 1", "?a", "+c 1"}, {"a", "c"}},
        {"count: a new store keeps an entry", 2, none, {"+a 1", "+b 1", "+a 1", "+c 1"}, {"a", "c"}},
        {"count: asking is not using", 2, none, {"+a 1", "+b 1", "=a", "+c 1"}, {"b", "c"}},
        {"cost: evicts until it fits", none, 10, {"+a 4", "+b 4", "+c 4"}, {"b", "c"}},
        {"cost: a read keeps an entry", none, 10, {"+a 4", "+b 4", "?a", "+c 4"}, {"a", "c"}},
        {"cost: a bigger replacement evicts others", none, 10, {"+a 4", "+b 4", "+b 9"}, {"b"}},
        {"cost: an entry above the limit is not kept", none, 10, {"+a 4", "+b 11"}, {}},
        {"count and cost together", 3, 10, {"+a 1", "+b 1", "+c 8", "+d 1"}, {"b", "c", "d"}},
        {"count zero keeps nothing", 0, none, {"+a 1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cache->removeAllObjects();
        cache->setCountLimit(c.countLimit);
        cache->setCostLimit(c.costLimit);
        for (const auto& step : c.steps) {
            const std::string key = step.substr(1, 1);
            if (step[0] == '+') cache->setObject(NSData(std::stoul(step.substr(3)), 'x'), key);
            if (step[0] == '?') {
                EXPECT_TRUE(cache->objectForKey(key)) << step;
            }
            if (step[0] == '=') {
                EXPECT_TRUE(cache->containsObjectForKey(key)) << step;
            }
        }
        EXPECT_EQ(held({"a", "b", "c", "d"}), c.kept);
        EXPECT_LE(cache->totalCount(), c.countLimit);
        EXPECT_LE(cache->totalCost(), c.costLimit);
    }
}

TEST_F(KeyValueMemoryCacheTest, LoweringALimitOrTrimmingEvictsAtOnce) {
    for (const char* key : {"a", "b", "c", "d"}) cache->setObject(NSData(2, 'x'), key);
    EXPECT_TRUE(cache->objectForKey("a"));  // a becomes the most recently used
    cache->setCostLimit(6);
    EXPECT_EQ(held({"a", "b", "c", "d"}), (std::vector<std::string>{"a", "c", "d"}));
    cache->setCountLimit(2);
    EXPECT_EQ(held({"a", "b", "c", "d"}), (std::vector<std::string>{"a", "d"}));
    cache->trimToCount(1);
    EXPECT_EQ(held({"a", "b", "c", "d"}), (std::vector<std::string>{"a"}));
    cache->trimToCost(1);
    EXPECT_EQ(cache->totalCount(), 0u);
}

TEST_F(KeyValueMemoryCacheTest, EntriesExpireByTheirAgeOnThePlatformClock) {
    cache->setAgeLimit(10);
    cache->setObject(dataFromString("1"), "a");
    advance(6);
    cache->setObject(dataFromString("2"), "b");
    EXPECT_TRUE(cache->objectForKey("a"));  // reading does not make an entry younger
    advance(4);
    EXPECT_EQ(held({"a", "b"}), (std::vector<std::string>{"a", "b"}));  // exactly 10 s old: not older
    advance(0.5);
    EXPECT_EQ(text(cache->objectForKey("a")), "<none>");
    EXPECT_EQ(held({"a", "b"}), (std::vector<std::string>{"b"}));
    cache->setObject(dataFromString("3"), "b");  // a new store restarts the age
    advance(9);
    EXPECT_EQ(held({"a", "b"}), (std::vector<std::string>{"b"}));
    EXPECT_EQ(cache->totalCount(), 1u);

    cache->trimToAge(5);
    EXPECT_EQ(cache->totalCount(), 0u);
    cache->setObject(dataFromString("4"), "c");
    cache->setAgeLimit(-1);  // counts as 0: only entries of this very instant stay
    EXPECT_TRUE(cache->containsObjectForKey("c"));
    advance(0.001);
    EXPECT_FALSE(cache->containsObjectForKey("c"));
}

TEST_F(KeyValueMemoryCacheTest, ApplicationNotificationsEmptyTheCacheUnlessSwitchedOff) {
    struct Case {
        const char* notification;
        bool removeOnWarning;
        bool removeInBackground;
        bool emptied;
    };
    const std::vector<Case> cases = {
        {"UIApplicationDidReceiveMemoryWarningNotification", true, true, true},
        {"UIApplicationDidReceiveMemoryWarningNotification", false, true, false},
        {"UIApplicationDidEnterBackgroundNotification", true, true, true},
        {"UIApplicationDidEnterBackgroundNotification", true, false, false},
        {"UIApplicationWillEnterForegroundNotification", true, true, false},
    };
    EXPECT_TRUE(cache->shouldRemoveAllObjectsOnMemoryWarning());
    EXPECT_TRUE(cache->shouldRemoveAllObjectsWhenEnteringBackground());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.notification) + (c.emptied ? " empties" : " keeps"));
        cache->setShouldRemoveAllObjectsOnMemoryWarning(c.removeOnWarning);
        cache->setShouldRemoveAllObjectsWhenEnteringBackground(c.removeInBackground);
        cache->setObject(dataFromString("v"), "k");
        NSNotificationCenter::defaultCenter()->postNotificationName(c.notification);
        EXPECT_EQ(cache->containsObjectForKey("k"), !c.emptied);
    }
    cache.reset();  // a cache that is gone no longer listens
    NSNotificationCenter::defaultCenter()->postNotificationName("UIApplicationDidReceiveMemoryWarningNotification");
}

}  // namespace
