/*
 * Checks a URL cache that keeps answers in memory and on disk across launches, and its move of
 * entries out of an earlier SQLite store. The fixture holds one cache object: launch() makes it
 * and waits for the move, while restart() drains it, rereads user defaults and launches again, so
 * what a test finds afterwards came from disk. Tests of the move write the earlier store first,
 * then launch or run the move by hand. A flag in user defaults records that the move is over and
 * keeps later launches from looking for the store.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"
#include "Support/Cache/KeyValueCache.h"
#include "Support/Cache/KeyValueDiskCache.h"
#include "Support/Cache/KeyValueMemoryCache.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseQueue.h"
#include "URLCacheTestSupport.h"

namespace fs = std::filesystem;

namespace {

// These strings are request URLs and cache keys at once: a test can put raw bytes under kFeed and
// read them back through a request for kFeed.
const std::string kFeed = "https://api.example.com/shortcut/discovery/index?start=0&span=20";
const std::string kZones = "https://api.example.com/zones/?game_code=a";
const std::string kThread = "https://api.example.com/forums/threads/42";

// An instance made without the background move, so a test runs the move's
// steps itself; its deletions of the earlier store fail while failDeletion is set.
class ManualPermanentURLCache : public ZUNPermanentURLCache {
public:
    bool failDeletion = false;

protected:
    bool removeLegacyStoreItemAtPath(const std::string& path) override {
        // With failDeletion set, the short circuit skips the base call, so the file stays on disk
        // and the caller is told that the deletion failed.
        return !failDeletion && ZUNPermanentURLCache::removeLegacyStoreItemAtPath(path);
    }
};

// The fixture shares ownership of the cache with whatever a test keeps. A test that holds a second
// pointer, such as manual, must reset it before restart(), or the objects that drain() waits for
// cannot go away.
class ZUNPermanentURLCacheTest : public PlatformTest {
protected:
    void TearDown() override {
        // Draining comes first, so no background move or disk write is still running when the base
        // class tears down.
        drain();
        PlatformTest::TearDown();
    }

    // Lets the background move and the disk writes finish and drops every
    // object of the cache.
    void drain() {
        // Null when a test never launched a cache of its own, as with the shared instance.
        if (!cache) return;
        cache->migrateLegacyStoreIfNeeded();
        // Both pointers are taken before the reset, because the cache object is the way to reach
        // them. Being weak, they do not keep alive what the wait below expects to vanish.
        std::weak_ptr<KeyValueCache> oldCache = cache->cache();
        std::weak_ptr<KeyValueDiskCache> oldDisk = cache->cache()->diskCache();
        cache.reset();
        ASSERT_TRUE(runUntil([&] { return oldCache.expired() && oldDisk.expired(); }));
    }

    // The app starts: the cache is made as on first use, and the test waits
    // for its background move.
    void launch() {
        cache = ZUNPermanentURLCache::init();
        ASSERT_TRUE(cache->cache());
        cache->migrateLegacyStoreIfNeeded();
    }
    // Calls setupCache() itself instead of init(), so the key-value cache is ready but no move has
    // begun. The object also goes into the fixture, so found() and store() work on it; the
    // returned pointer keeps the derived type, which failDeletion needs.
    std::shared_ptr<ManualPermanentURLCache> launchWithoutMoving() {
        auto manual = std::make_shared<ManualPermanentURLCache>();
        manual->setupCache();
        cache = manual;
        return manual;
    }
    // A new process: every object of the old one is gone and user defaults
    // are read again from their file.
    void restart() {
        // A fatal failure inside drain() returns only from drain(). Without this wrapper,
        // restart() would go on and open a second cache while the old one may still be using the
        // files.
        ASSERT_NO_FATAL_FAILURE(drain());
        // This comes after the drain, during which the move may still set its flag, and before
        // launch(), whose move reads that flag.
        NSUserDefaults::resetStandardUserDefaults();
        launch();
    }

    std::string found(const std::string& url, const std::string& method = "GET") {
        return bodyOf(cache->cachedResponseForRequest(requestFor(url, method)));
    }
    // Uses GET and status 200, the combination the cache keeps.
    void store(const std::string& url, const std::string& body) {
        cache->storeCachedResponse(answerFor(url, 200, body), requestFor(url));
    }
    // Counts entries whether or not their bytes unarchive, so it can be higher than the number of
    // URLs that found() answers.
    std::size_t entriesOnDisk() { return cache->cache()->diskCache()->totalCount(); }

    // A missing flag does not compare equal to true, so it reads as not set.
    static bool flagSet() {
        return NSUserDefaults::standardUserDefaults()->objectForKey("ZUNPermanentURLCache") == Json(true);
    }
    // Worked out here independently of the cache; TheCacheIsSetUpWithItsLimits checks that
    // legacyStoreFilePath() gives the same path.
    static std::string legacyPath() {
        const std::string support =
            NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true)[0];
        return (fs::path(support) / "ZUNPermanentURLCache" / "Cache.db").string();
    }
    static NSData archived(const std::string& url, const std::string& body) {
        return answerFor(url, 200, body)->archivedData();
    }

    // An empty optional leaves that column without a value; the move skips a row that lacks either
    // one.
    struct LegacyRow {
        std::optional<std::string> key;
        std::optional<NSData> data;
    };
    // Writes the earlier store, as the earlier version of the app left it.
    static void writeLegacyStore(const std::vector<LegacyRow>& rows, const std::string& table = "url_cache_response") {
        // SQLite creates a missing database file but not a missing folder.
        fs::create_directories(fs::path(legacyPath()).parent_path());
        auto db = Database::databaseWithPath(legacyPath());
        ASSERT_TRUE(db->open());
        // The table name is joined into the text because an SQL placeholder can stand for a value
        // but not for an identifier.
        ASSERT_TRUE(db->executeUpdate("CREATE TABLE " + table + " (request_key TEXT, cached_response_data BLOB)"));
        for (const auto& row : rows) {
            const DatabaseValue key = row.key ? DatabaseValue(*row.key) : DatabaseValue();
            const DatabaseValue data = row.data ? DatabaseValue(*row.data) : DatabaseValue();
            ASSERT_TRUE(db->executeUpdate("INSERT INTO " + table + " VALUES (?, ?)", {key, data}));
        }
        // Closed here, so the cache later opens a file that this connection no longer holds.
        ASSERT_TRUE(db->close());
    }
    // Of these five rows three are copied: feed, zones and the thread, whose bytes do not
    // unarchive. The last two lack a key or data, so a full move leaves 3 entries on disk but only
    // 2 readable answers.
    static void writeTypicalLegacyStore() {
        writeLegacyStore({
            {kFeed, archived(kFeed, "old feed")},
            {kZones, archived(kZones, "old zones")},
            {kThread, NSData{'n', 'o', 't', ' ', 'a', 'r', 'c', 'h', 'i', 'v', 'e', 'd'}},
            {std::nullopt, archived(kFeed, "no key")},
            {"https://api.example.com/no-data", std::nullopt},
        });
    }

    std::shared_ptr<ZUNPermanentURLCache> cache;
};

TEST_F(ZUNPermanentURLCacheTest, OnlyGETAnswersWithStatus200AreKept) {
    launch();
    struct Case {
        const char* method;
        int status;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"GET", 200, true},  {"get", 200, true},   {"GET", 304, false}, {"GET", 500, false},    {"GET", 201, false},
        {"GET", 204, false}, {"POST", 200, false}, {"PUT", 200, false}, {"DELETE", 200, false}, {"HEAD", 200, false},
    };
    // Each case gets a URL of its own, so a kept answer cannot hide that another was refused.
    auto urlOf = [](std::size_t i) { return "https://api.example.com/case/" + std::to_string(i); };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cache->storeCachedResponse(answerFor(urlOf(i), cases[i].status, "answer"),
                                   requestFor(urlOf(i), cases[i].method));
    }
    // A response that is not HTTP, a request without a URL, no response.
    const std::string other = "https://api.example.com/other";
    auto notHTTP = std::make_shared<NSURLResponse>(NSURL::URLWithString(other), "text/plain", 1, std::nullopt);
    cache->storeCachedResponse(std::make_shared<NSCachedURLResponse>(notHTTP, NSData{1}), requestFor(other));
    cache->storeCachedResponse(answerFor(other, 200, "no URL"), NSURLRequest());
    cache->storeCachedResponse(nullptr, requestFor(other));

    // Each pass ends with a restart. The second pass therefore reads from disk, and the count
    // after the loop is taken when the writes have finished.
    for (const char* when : {"same process", "after a restart"}) {
        SCOPED_TRACE(when);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].method) + " " + std::to_string(cases[i].status));
            EXPECT_EQ(found(urlOf(i)), cases[i].kept ? "answer" : "<none>");
        }
        EXPECT_EQ(found(other), "<none>");
        ASSERT_NO_FATAL_FAILURE(restart());
    }
    // The two kept cases are "GET" and "get" with status 200.
    EXPECT_EQ(entriesOnDisk(), 2u);
}

TEST_F(ZUNPermanentURLCacheTest, OnlyGETRequestsReadOrRemove) {
    launch();
    store(kFeed, "feed");
    EXPECT_EQ(found(kFeed, "POST"), "<none>");
    EXPECT_EQ(cache->cachedResponseForRequest(NSURLRequest()), nullptr);
    cache->removeCachedResponseForRequest(requestFor(kFeed, "POST"));
    // The entry has outlived a POST read and a POST removal. The spellings "get" here and "Get"
    // below count as GET, so the method is compared without regard to case.
    EXPECT_EQ(found(kFeed, "get"), "feed");
    cache->removeCachedResponseForRequest(requestFor(kFeed, "Get"));
    EXPECT_EQ(found(kFeed), "<none>");
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_EQ(found(kFeed), "<none>");
}

TEST_F(ZUNPermanentURLCacheTest, TheWholeAnswerComesBackAfterARestart) {
    launch();
    auto answer = answerFor(kThread, 200, "{\"status\":\"ok\"}", Json{{"from", "server"}});
    cache->storeCachedResponse(answer, requestFor(kThread));
    // Without the restart the answer could come from memory, and the archive format would go
    // untested.
    ASSERT_NO_FATAL_FAILURE(restart());
    auto back = cache->cachedResponseForRequest(requestFor(kThread));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data(), answer->data());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(back->userInfo(), (Json{{"from", "server"}}));
    EXPECT_EQ(back->storagePolicy(), NSURLCacheStorageAllowed);
    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(back->response());
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 200);
    EXPECT_EQ(http->URL()->absoluteString(), kThread);
    // Stored as "Content-Type" and asked for in lower case: header names match in any case.
    EXPECT_EQ(http->valueForHTTPHeaderField("content-type"), "application/json");
}

TEST_F(ZUNPermanentURLCacheTest, EntriesLastTenDays) {
    launch();
    struct Case {
        const char* name;
        double elapsed;
        bool found;
    };
    // The limit is 864000 seconds, 10 * 86400. The second case asks at 860400, just inside it, and
    // the third at 864060, just outside.
    const std::vector<Case> cases = {
        {"a day later", 86400, true},
        {"an hour short of ten days", 864000 - 3600, true},
        {"ten days and a minute later", 864000 + 60, false},
        {"a month later", 30 * 86400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store(kZones, "zones");
        const double storedAt = PlatformClock::wallTime();
        ASSERT_NO_FATAL_FAILURE(restart());
        // The clock jumps only after the restart, so the launch runs at the old time and the
        // lookup alone has to notice the entry's age.
        PlatformClock::setWallTime(storedAt + c.elapsed);
        EXPECT_EQ(found(kZones), c.found ? "zones" : "<none>");
        // Each round puts the clock back and empties the cache, so neither the jump nor the entry
        // reaches the next case.
        PlatformClock::setWallTime(storedAt);
        cache->removeAllCachedResponses();
    }
}

TEST_F(ZUNPermanentURLCacheTest, RemovingAllEmptiesMemoryAndDisk) {
    launch();
    for (const auto& url : {kFeed, kZones, kThread}) store(url, url);
    EXPECT_EQ(found(kZones), kZones);
    cache->removeAllCachedResponses();  // a login or a logout
    for (const auto& url : {kFeed, kZones, kThread}) EXPECT_EQ(found(url), "<none>") << url;
    EXPECT_EQ(cache->cache()->memoryCache()->totalCount(), 0u);
    // The memory count above is taken at once; the disk is counted after the restart, when pending
    // work on it has finished.
    ASSERT_NO_FATAL_FAILURE(restart());
    for (const auto& url : {kFeed, kZones, kThread}) EXPECT_EQ(found(url), "<none>") << url;
    EXPECT_EQ(entriesOnDisk(), 0u);
}

TEST_F(ZUNPermanentURLCacheTest, BytesThatDoNotUnarchiveGiveNoAnswer) {
    launch();
    const NSData valid = archived(kFeed, "feed");
    // One byte too many here and one too few below: an archive is accepted only at its exact
    // length.
    NSData trailing = valid;
    trailing.push_back(0);
    NSData badLength = valid;
    badLength[badLength.size() - 5] = 0xFF;  // the body's length field now points past the end
    const std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>";
    const std::vector<std::pair<const char*, NSData>> cases = {
        {"empty", NSData()},
        {"a property list", NSData(plist.begin(), plist.end())},
        {"truncated", NSData(valid.begin(), valid.end() - 1)},
        {"a byte too many", trailing},
        {"a length past the end", badLength},
        {"all 0xFF", NSData(valid.size(), 0xFF)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Writes straight to the key-value cache, because storeCachedResponse() would archive a
        // well-formed answer. Each round overwrites the bytes of the one before.
        ASSERT_TRUE(cache->cache()->setObject(bytes, kFeed));
        EXPECT_EQ(cache->cachedResponseForRequest(requestFor(kFeed)), nullptr);
    }
    // Valid bytes under the same key are found again, so the misses above come from the bytes and
    // not from the key.
    ASSERT_TRUE(cache->cache()->setObject(valid, kFeed));
    EXPECT_EQ(found(kFeed), "feed");
}

TEST_F(ZUNPermanentURLCacheTest, UserInfoThatCannotBeWrittenKeepsTheEarlierAnswer) {
    launch();
    store(kFeed, "first");
    // The bytes FF and FE never occur in UTF-8, and the JSON library refuses to serialize such a
    // string. The failed store must leave the existing entry alone instead of removing or blanking
    // it.
    cache->storeCachedResponse(answerFor(kFeed, 200, "second", Json{{"bad", std::string("\xFF\xFE")}}),
                               requestFor(kFeed));
    EXPECT_EQ(found(kFeed), "first");
}

TEST_F(ZUNPermanentURLCacheTest, TheCacheIsSetUpWithItsLimits) {
    launch();
    auto kv = cache->cache();
    EXPECT_EQ(kv->name(), "ZUNPermanentURLCache");
    EXPECT_EQ(kv->memoryCache()->countLimit(), 25u);
    EXPECT_FALSE(kv->memoryCache()->shouldRemoveAllObjectsWhenEnteringBackground());
    // 864000 is 10 * 86400, the span that EntriesLastTenDays tests; 536870912 is 512 * 1024 *
    // 1024.
    EXPECT_EQ(kv->diskCache()->ageLimit(), 864000);
    EXPECT_EQ(kv->diskCache()->freeDiskSpaceLimit(), 536870912u);
    EXPECT_EQ(cache->legacyStoreFilePath(), legacyPath());
}

TEST_F(ZUNPermanentURLCacheTest, SharedCacheIsOneInstance) {
    auto shared = ZUNPermanentURLCache::sharedCache();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared, ZUNPermanentURLCache::sharedCache());
    // The fixture's own pointer is null here, so drain() would not wait for the shared instance's
    // move. The flag is expected even though there was no store to move.
    shared->migrateLegacyStoreIfNeeded();
    EXPECT_TRUE(flagSet());
}

// --- The move of the earlier store -----------------------------------------

TEST_F(ZUNPermanentURLCacheTest, TheMoveCopiesTheRowsDeletesTheStoreAndSetsTheFlag) {
    writeTypicalLegacyStore();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // launch. It has a name of its own, so deleting Cache.db alone would leave it behind.
    std::ofstream(legacyPath() + "-wal") << "a side file SQLite left";
    launch();
    EXPECT_EQ(found(kFeed), "old feed");
    EXPECT_EQ(found(kZones), "old zones");
    EXPECT_EQ(found(kThread), "<none>");  // moved as it was, and it does not unarchive
    EXPECT_EQ(entriesOnDisk(), 3u);       // rows without a key or bytes are skipped
    EXPECT_FALSE(cache->legacyStoreQueue());
    EXPECT_FALSE(fs::exists(legacyPath()));
    EXPECT_FALSE(fs::exists(legacyPath() + "-wal"));
    NSUserDefaults::resetStandardUserDefaults();  // the flag is on disk
    EXPECT_TRUE(flagSet());
}

TEST_F(ZUNPermanentURLCacheTest, AnswersStoredBeforeTheMoveAreNotReplacedByOlderCopies) {
    for (const bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory ? "fresh answer in memory" : "fresh answer on disk only");
        writeTypicalLegacyStore();
        auto manual = launchWithoutMoving();
        store(kFeed, "new feed");
        // With memory emptied, the fresh answer can be noticed only through the disk cache. A move
        // that checked memory alone would put "old feed" over it.
        if (!inMemory) manual->cache()->memoryCache()->removeAllObjects();
        manual->migrateLegacyStoreIfNeeded();
        EXPECT_EQ(found(kFeed), "new feed");
        EXPECT_EQ(found(kZones), "old zones");
        manual.reset();
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(found(kFeed), "new feed");
        EXPECT_EQ(found(kZones), "old zones");
        // The next round starts over.
        cache->removeAllCachedResponses();
        // If the flag stayed, the second round's move would not look at the store written at the
        // top of the loop.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("ZUNPermanentURLCache");
    }
}

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using ZUNPermanentURLCacheThreads = ZUNPermanentURLCacheTest;

TEST_F(ZUNPermanentURLCacheThreads, AnswersStoredWhileTheMoveRunsWin) {
    constexpr int kCount = 200;
    auto urlOf = [](int i) { return "https://api.example.com/users/" + std::to_string(i); };
    std::vector<LegacyRow> rows;
    for (int i = 0; i < kCount; ++i) rows.push_back({urlOf(i), archived(urlOf(i), "old")});
    writeLegacyStore(rows);
    launchWithoutMoving();
    // The move runs on a global queue while this thread stores fresh answers.
    auto moving = cache;
    // For each key the move's copy and the fresh store can come in either order, and the fresh
    // answer has to win both ways.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [moving] { moving->migrateLegacyStoreIfNeeded(); });
    for (int i = 0; i < kCount; ++i) store(urlOf(i), "fresh");
    // The block holds a copy of its own. This one must go, or the restart would wait for an object
    // that the test itself keeps alive.
    moving.reset();
    // Returns once the move is over, so the restart and the checks do not meet a half-finished
    // one.
    cache->migrateLegacyStoreIfNeeded();
    ASSERT_NO_FATAL_FAILURE(restart());
    int fresh = 0;
    // Each comparison adds 0 or 1, so a single old copy that won would give 199 instead of 200.
    for (int i = 0; i < kCount; ++i) fresh += found(urlOf(i)) == "fresh";
    EXPECT_EQ(fresh, kCount);
    EXPECT_TRUE(flagSet());
}

TEST_F(ZUNPermanentURLCacheTest, AUserChangeDuringTheMoveStopsIt) {
    writeTypicalLegacyStore();
    auto manual = launchWithoutMoving();
    manual->loadLegacyStore();
    ASSERT_TRUE(manual->legacyStoreQueue());
    // The removal falls between opening the store and copying from it. The copy must then bring
    // nothing, or answers from before a login or logout would return; the store is still deleted
    // and the flag still set.
    manual->removeAllCachedResponses();
    manual->copyCachedDataFromLegacyStore();
    manual->clearLegacyStore();
    EXPECT_EQ(found(kFeed), "<none>");
    EXPECT_EQ(entriesOnDisk(), 0u);
    EXPECT_FALSE(fs::exists(legacyPath()));
    EXPECT_TRUE(flagSet());
}

TEST_F(ZUNPermanentURLCacheTest, AFailedDeletionIsTriedAgainAtTheNextLaunch) {
    writeTypicalLegacyStore();
    auto manual = launchWithoutMoving();
    manual->failDeletion = true;
    manual->migrateLegacyStoreIfNeeded();
    // The copy does not depend on the deletion: the rows have arrived, but the flag stays unset so
    // that the next launch tries again.
    EXPECT_EQ(found(kFeed), "old feed");
    EXPECT_FALSE(manual->legacyStoreQueue());  // closed all the same
    EXPECT_TRUE(fs::exists(legacyPath()));
    EXPECT_FALSE(flagSet());
    manual->migrateLegacyStoreIfNeeded();  // once per launch
    EXPECT_FALSE(flagSet());

    // The store still holds "old feed" when the next launch begins, so the newer answer must
    // survive a second meeting with it. That launch uses the ordinary class, whose deletion is not
    // blocked.
    store(kFeed, "new feed");
    manual.reset();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_FALSE(fs::exists(legacyPath()));
    EXPECT_TRUE(flagSet());
    EXPECT_EQ(found(kFeed), "new feed");
    EXPECT_EQ(found(kZones), "old zones");
}

TEST_F(ZUNPermanentURLCacheTest, WithTheFlagSetTheStoreIsNeverLookedForAgain) {
    launch();  // no earlier store
    EXPECT_TRUE(flagSet());
    // The store appears only after the flag was set, so the next launch neither copies nor deletes
    // it.
    writeTypicalLegacyStore();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_TRUE(fs::exists(legacyPath()));
    EXPECT_EQ(found(kFeed), "<none>");
}

TEST_F(ZUNPermanentURLCacheTest, AStoreThatCannotBeReadMovesNothingAndIsDeleted) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a folder at the path",
         [] {
             fs::create_directories(legacyPath());
             // A folder with something in it cannot be removed by a plain, non-recursive delete.
             std::ofstream(legacyPath() + "/inside") << "x";
         }},
        {"not a database",
         [] {
             fs::create_directories(fs::path(legacyPath()).parent_path());
             // SQLite checks the file header only when it first reads the file, so opening can
             // succeed and the failure show up at the query.
             std::ofstream(legacyPath()) << std::string(2048, 'x');
         }},
        {"an empty file",
         [] {
             fs::create_directories(fs::path(legacyPath()).parent_path());
             // The braces matter: with parentheses this statement would declare a function named
             // legacyPath and create no file. To SQLite an empty file is a valid database without
             // tables.
             std::ofstream{legacyPath()};
         }},
        {"another table",
         [] {
             writeLegacyStore({{kFeed, archived(kFeed, "old feed")}}, "other_table");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        auto manual = launchWithoutMoving();
        manual->migrateLegacyStoreIfNeeded();
        EXPECT_EQ(entriesOnDisk(), 0u);
        EXPECT_FALSE(fs::exists(legacyPath()));
        EXPECT_TRUE(flagSet());
        // The next case needs the flag gone, so that its store is looked at, and the path free,
        // which the deletion checked above provides.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey("ZUNPermanentURLCache");
    }
}

}  // namespace
