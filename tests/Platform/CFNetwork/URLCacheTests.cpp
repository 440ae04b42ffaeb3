/*
 * Tests a URL cache at three levels: the store itself, the rules that decide what may be stored
 * and what is still fresh, and whole loads through a session against a fake server. The store
 * tests put entries in with hand-built answers and read them back, often through a second cache
 * opened under the same name, which shows what reached the disk. The rule tests call the policy
 * functions directly with fixed times. The serving tests number the server's answers, so the body
 * a load returns tells whether it came from the cache or from a new request, and they move the
 * wall clock to age entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/CFNetwork/PlatformURLCachePolicy.h"
#include "Platform/Foundation/PlatformClock.h"
#include "URLLoadingTest.h"

namespace {
// Formats a time in the date form HTTP headers use, dropping fractions of a second. For example,
// 784111777 gives "Sun, 06 Nov 1994 08:49:37 GMT". The result is 29 characters, well inside the
// buffer; the day and month names follow the C locale in force, so they are English as long as
// that is left at its default.
std::string httpDate(double secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return text;
}

// Builds a status 200 HTTP answer ready to store. Headers are added one by one in order rather
// than set, so a test can pass the same name twice, as the archive test does with Set-Cookie. The
// fixed user info is what the first store test expects back.
std::shared_ptr<NSCachedURLResponse> answer(const std::string& url,
                                            std::vector<std::pair<std::string, std::string>> headers,
                                            std::string body = "body",
                                            NSURLCacheStoragePolicy policy = NSURLCacheStorageAllowed) {
    NSHTTPHeaderFields fields;
    for (const auto& [name, value] : headers) fields.add(name, value);
    auto response = std::make_shared<NSHTTPURLResponse>(NSURL::URLWithString(url), 200, "HTTP/1.1", fields);
    return std::make_shared<NSCachedURLResponse>(response, NSData(body.begin(), body.end()), Json{{"k", "v"}}, policy);
}

// The URL must be one that parses, because the result is dereferenced without a check.
NSURLRequest get(const std::string& url) {
    return NSURLRequest(*NSURL::URLWithString(url));
}
}  // namespace

// ----- the store -----

class URLCacheStoreTest : public PlatformTest {};

// The entry is stored under a URL ending in #top and found without it, while a different query
// (x=2) misses: the query is part of the key, the fragment is not. After the removal both usage
// counts must be back at exactly zero, so nothing of the entry stays counted in either part.
TEST_F(URLCacheStoreTest, StoresFindsAndRemovesByURLWithoutFragment) {
    NSURLCache cache(1 << 20, 1 << 22, std::string("store-test"));
    cache.storeCachedResponse(answer("http://h/a?x=1", {{"ETag", "1"}}), get("http://h/a?x=1#top"));
    const auto found = cache.cachedResponseForRequest(get("http://h/a?x=1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data(), (NSData{'b', 'o', 'd', 'y'}));
    EXPECT_EQ(found->userInfo(), (Json{{"k", "v"}}));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("http://h/a?x=2")));
    EXPECT_GT(cache.currentMemoryUsage(), 0u);
    EXPECT_GT(cache.currentDiskUsage(), 0u);
    cache.removeCachedResponseForRequest(get("http://h/a?x=1"));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("http://h/a?x=1")));
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_EQ(cache.currentDiskUsage(), 0u);
}

// The inner block destroys the first cache before the second opens under the same name, so
// whatever the second one finds must have come from disk. The three storage policies are told
// apart this way: allowed survives, memory-only is found before the reopening but not after, and
// not allowed is never found at all.
TEST_F(URLCacheStoreTest, DiskEntriesOutliveTheCacheObjectMemoryOnlyOnesDoNot) {
    {
        NSURLCache cache(1 << 20, 1 << 22, std::string("restart"));
        cache.storeCachedResponse(answer("http://h/disk", {{"Content-Type", "text/plain"}}), get("http://h/disk"));
        cache.storeCachedResponse(answer("http://h/memory", {}, "m", NSURLCacheStorageAllowedInMemoryOnly),
                                  get("http://h/memory"));
        cache.storeCachedResponse(answer("http://h/never", {}, "n", NSURLCacheStorageNotAllowed),
                                  get("http://h/never"));
        EXPECT_TRUE(cache.cachedResponseForRequest(get("http://h/memory")));
        EXPECT_FALSE(cache.cachedResponseForRequest(get("http://h/never")));
    }
    NSURLCache reopened(1 << 20, 1 << 22, std::string("restart"));
    const auto disk = reopened.cachedResponseForRequest(get("http://h/disk"));
    ASSERT_TRUE(disk);
    // The cast succeeds only if the entry was rebuilt as an HTTP response; a plain response would
    // lose the status code and the header fields.
    auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(disk->response());
    ASSERT_TRUE(http);
    EXPECT_EQ(http->statusCode(), 200);
    EXPECT_EQ(http->MIMEType(), "text/plain");
    EXPECT_EQ(http->URL()->absoluteString(), "http://h/disk");
    EXPECT_FALSE(reopened.cachedResponseForRequest(get("http://h/memory")));
    reopened.removeAllCachedResponses();
    EXPECT_FALSE(reopened.cachedResponseForRequest(get("http://h/disk")));
    EXPECT_EQ(reopened.currentDiskUsage(), 0u);
}

TEST_F(URLCacheStoreTest, OnlyTheOwnerMayReadTheFolderAndItsFiles) {
    namespace fs = std::filesystem;
    // Returns just the nine permission bits, masking off the file type that st_mode also holds. If
    // stat fails, the expectation reports the path and the zeroed struct makes the result 0, which
    // matches none of the modes compared below.
    const auto modeOf = [](const fs::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    };
    std::string folder;
    {
        NSURLCache cache(1 << 20, 1 << 22, std::string("modes"));
        // The path is copied out because the cache object is gone by the time the folder is
        // examined.
        folder = cache.diskPath();
        cache.storeCachedResponse(answer("http://h/a", {}), get("http://h/a"));
    }
    NSURLCache reopened(1 << 20, 1 << 22, std::string("modes"));
    ASSERT_TRUE(reopened.cachedResponseForRequest(get("http://h/a")));  // the write is done
    EXPECT_EQ(modeOf(folder), 0700u);
    std::vector<fs::path> files;
    for (const auto& item : fs::directory_iterator(folder)) files.push_back(item.path());
    // One stored answer must be exactly one file; an index or a leftover temporary file beside it
    // would fail here, and files[0] would no longer be certain to be the entry.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(modeOf(files[0]), 0600u);

    // What an earlier version left readable by others is made the owner's at the next listing.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    // The folder is now 0755 and the file 0644. Both already exist, so setting the modes only on
    // creation would not be enough to pass the checks that follow.
    fs::permissions(files[0],
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    NSURLCache later(1 << 20, 1 << 22, std::string("modes"));
    ASSERT_TRUE(later.cachedResponseForRequest(get("http://h/a")));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(files[0]), 0600u);
}

// Each part applies its own limit to a single answer, here 5000 bytes for memory and 50000 for
// disk. The first body, 20000 bytes, lies between the two and goes to disk alone.
TEST_F(URLCacheStoreTest, AnswersAboveFivePercentOfAPartStayOutOfIt) {
    NSURLCache cache(100000, 1000000, std::string("limits"));
    cache.storeCachedResponse(answer("http://h/big", {}, std::string(20000, 'b')), get("http://h/big"));
    EXPECT_EQ(cache.currentMemoryUsage(), 0u) << "20000 > 5% of 100000";
    EXPECT_GT(cache.currentDiskUsage(), 0u) << "20000 < 5% of 1000000";
    // At 60000 bytes this body is above both limits, so the lookup has to miss altogether.
    cache.storeCachedResponse(answer("http://h/huge", {}, std::string(60000, 'h')), get("http://h/huge"));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("http://h/huge")));
}

// Forty bodies of 400 bytes make 16000, more than the 10000 allowed, so entries must be evicted.
// Each body is still under the 500 byte limit for one answer, so a miss at the end means eviction
// and not refusal.
TEST_F(URLCacheStoreTest, LeastRecentlyUsedLeavesFirst) {
    // With a disk capacity of 0 an evicted entry has nowhere else to be found, which is what makes
    // the final miss for entry 1 meaningful.
    NSURLCache cache(10000, 0);
    for (int i = 0; i < 40; ++i) {
        cache.storeCachedResponse(answer("http://h/" + std::to_string(i), {}, std::string(400, 'x')),
                                  get("http://h/" + std::to_string(i)));
        cache.cachedResponseForRequest(get("http://h/0"));  // keeps the first one in use
    }
    EXPECT_LE(cache.currentMemoryUsage(), 10000u);
    EXPECT_TRUE(cache.cachedResponseForRequest(get("http://h/0")));
    EXPECT_TRUE(cache.cachedResponseForRequest(get("http://h/39")));
    EXPECT_FALSE(cache.cachedResponseForRequest(get("http://h/1")));
}

// An answer too large for the memory part lives only on disk; its file is
// written off the storing thread, and until then it is served from memory.
// Either way a read right after the store finds it, a later store replaces
// it, a removal ends it, and a cache opened later on the folder sees the
// last word.
TEST_F(URLCacheStoreTest, DiskOnlyAnswersAreServedBeforeAndAfterTheirFileIsWritten) {
    // The two bodies differ in both length and letter, so an old body served after the second
    // store cannot pass for the new one.
    const std::string first(3000, 'a'), second(4000, 'b');
    {
        NSURLCache cache(1000, 1 << 22, std::string("pending"));
        cache.storeCachedResponse(answer("http://h/big", {}, first), get("http://h/big"));
        EXPECT_EQ(cache.currentMemoryUsage(), 0u) << "3000 > 5% of 1000";
        auto found = cache.cachedResponseForRequest(get("http://h/big"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->data(), NSData(first.begin(), first.end()));
        cache.storeCachedResponse(answer("http://h/big", {}, second), get("http://h/big"));
        found = cache.cachedResponseForRequest(get("http://h/big"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->data(), NSData(second.begin(), second.end()));
        // The removal follows the store at once, when the file may not have been written yet. A
        // write that finishes late must not bring the entry back, which the reopened cache checks
        // at the end.
        cache.storeCachedResponse(answer("http://h/gone", {}, first), get("http://h/gone"));
        cache.removeCachedResponseForRequest(get("http://h/gone"));
        EXPECT_FALSE(cache.cachedResponseForRequest(get("http://h/gone")));
    }
    NSURLCache reopened(1000, 1 << 22, std::string("pending"));
    const auto found = reopened.cachedResponseForRequest(get("http://h/big"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->data(), NSData(second.begin(), second.end()));
    EXPECT_FALSE(reopened.cachedResponseForRequest(get("http://h/gone")));
}

// Comparing the archive of the copy with the archive of the original covers everything the archive
// holds in one step, including the repeated Set-Cookie header. The response time is compared on
// its own as well, since freshness is counted from it.
TEST_F(URLCacheStoreTest, ArchivesRoundTripAndGarbageIsRefused) {
    auto original = answer("http://h/r", {{"Cache-Control", "max-age=5"}, {"Set-Cookie", "a"}, {"Set-Cookie", "b"}});
    original->setResponseTime(1234.5);
    const auto copy = NSCachedURLResponse::cachedResponseWithArchivedData(original->archivedData());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->archivedData(), original->archivedData());
    EXPECT_EQ(copy->responseTime(), 1234.5);
    auto plain = std::make_shared<NSCachedURLResponse>(
        std::make_shared<NSURLResponse>(NSURL::URLWithString("file:///a.png"), "image/png", 3, std::nullopt),
        NSData{1, 2, 3});
    const auto plainCopy = NSCachedURLResponse::cachedResponseWithArchivedData(plain->archivedData());
    ASSERT_TRUE(plainCopy);
    // The archive has to record which kind of response it holds: a plain response must not come
    // back as an HTTP one.
    EXPECT_FALSE(std::dynamic_pointer_cast<NSHTTPURLResponse>(plainCopy->response()));
    EXPECT_EQ(plainCopy->response()->MIMEType(), "image/png");

    // Half an archive begins like a valid one, so this tests that running out of data is noticed,
    // while the two stray bytes below test input that was never an archive.
    NSData truncated = original->archivedData();
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(NSCachedURLResponse::cachedResponseWithArchivedData(truncated));
    EXPECT_FALSE(NSCachedURLResponse::cachedResponseWithArchivedData(NSData{'x', 'y'}));
}

// Threads storing, reading and removing a few keys at once: every read
// answers one of the bodies stored for its key, and afterwards the index
// and the files agree (a cache opened on the folder counts the same bytes
// and finds what the first one finds).
class URLCacheThreads : public PlatformTest {};

// Six threads make 150 passes each over five keys. The memory part takes single answers up to 200
// bytes (5% of 4000), so the 100 byte bodies fit and the 2000 byte ones do not; the same key
// therefore keeps moving between memory with disk and disk alone.
TEST_F(URLCacheThreads, ConcurrentStoresReadsAndRemovalsAgreeWithTheFiles) {
    NSURLCache cache(4000, 1 << 22, std::string("threads"));
    std::atomic<int> wrongBodies{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 150; ++i) {
                const std::string url = "http://h/" + std::to_string((i + t) % 5);
                // The letter depends on the key alone, so both sizes of a key's body use the same
                // one: key 0 is filled with 'a', key 4 with 'e'.
                const char fill = static_cast<char>('a' + (i + t) % 5);
                // Small bodies live in memory too; large ones only on disk.
                const std::string body(i % 2 ? 100 : 2000, fill);
                // Spreads the work over two parts storing, one reading and one removing, shifted
                // by thread. Thread 0 stores at i = 0, removes at i = 1 (7 % 4 = 3) and reads at i
                // = 2 (14 % 4 = 2).
                switch ((i * 7 + t) % 4) {
                    case 0:
                    case 1:
                        cache.storeCachedResponse(answer(url, {}, body), get(url));
                        break;
                    case 2:
                        // A miss is a normal result, as another thread may just have removed the
                        // key. A body that is found must be non-empty and made of one repeated
                        // letter; bytes of two keys mixed together would be counted as wrong.
                        if (const auto found = cache.cachedResponseForRequest(get(url))) {
                            const NSData& data = found->data();
                            if (data.empty() ||
                                std::count(data.begin(), data.end(), data.front()) != static_cast<long>(data.size())) {
                                ++wrongBodies;
                            }
                        }
                        break;
                    default:
                        cache.removeCachedResponseForRequest(get(url));
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrongBodies.load(), 0);
    // The first cache is still alive here, so its destructor has not run: the folder must already
    // agree with it once the threads are joined.
    NSURLCache reopened(4000, 1 << 22, std::string("threads"));
    EXPECT_EQ(reopened.currentDiskUsage(), cache.currentDiskUsage());
    for (int k = 0; k < 5; ++k) {
        const std::string url = "http://h/" + std::to_string(k);
        const auto mine = cache.cachedResponseForRequest(get(url));
        const auto theirs = reopened.cachedResponseForRequest(get(url));
        // Both must find the key or both must miss it. Which keys are left depends on how the
        // threads interleaved, so no particular outcome is expected.
        ASSERT_EQ(mine != nullptr, theirs != nullptr) << url;
        if (mine) {
            EXPECT_EQ(mine->data(), theirs->data()) << url;
        }
    }
}

// ----- the rule -----

struct FreshnessCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> headers;  // "$date" stands for the receipt time, "$date+N" later
    double elapsed;                                            // seconds after receipt
    // Whether the answer may still be served at that moment without asking the server.
    bool fresh;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FreshnessCase& c, std::ostream* os) {
    *os << c.name;
}

class URLCacheFreshnessTest : public ::testing::TestWithParam<FreshnessCase> {};

TEST_P(URLCacheFreshnessTest, FreshOnlyByMaxAgeOrExpires) {
    const FreshnessCase& c = GetParam();
    const double received = 1700000000;
    std::vector<std::pair<std::string, std::string>> headers;
    // The pair is taken by copy, since the value is rewritten and the parameter is const.
    for (auto [name, value] : c.headers) {
        if (value.rfind("$date", 0) == 0) {
            // "$date" is 5 characters long, so the rest is the signed offset: "$date+30" leaves
            // "+30", which stod reads as 30, and "$date-100000" gives a time before the receipt.
            const double offset = value.size() > 5 ? std::stod(value.substr(5)) : 0;
            value = httpDate(received + offset);
        }
        headers.emplace_back(name, value);
    }
    auto cached = answer("http://h/f", headers);
    cached->setResponseTime(received);
    EXPECT_EQ(PlatformURLCachePolicy::isFresh(*cached, received + c.elapsed), c.fresh);
}

// An age equal to max-age is already stale: 59 of 60 is fresh, 60 is not. An Age header is added
// to the time since receipt, so 50 + 20 = 70 exceeds 60. When both are present max-age decides, so
// an answer 20 seconds old with max-age=10 is stale although Expires lies 980 seconds ahead.
// Unreadable values count as not fresh. The names become part of the test names, so they must be
// unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, URLCacheFreshnessTest,
    ::testing::Values(
        FreshnessCase{"MaxAgeYoung", {{"Cache-Control", "public, max-age=60"}}, 59, true},
        FreshnessCase{"MaxAgeOld", {{"Cache-Control", "max-age=60"}}, 60, false},
        FreshnessCase{"MaxAgeZero", {{"Cache-Control", "max-age=0"}}, 0, false},
        FreshnessCase{"MaxAgeBeatsExpires", {{"Cache-Control", "max-age=10"}, {"Expires", "$date+1000"}}, 20, false},
        FreshnessCase{"AgeHeaderCounts", {{"Cache-Control", "max-age=60"}, {"Age", "50"}}, 20, false},
        FreshnessCase{"NoCache", {{"Cache-Control", "no-cache, max-age=60"}}, 0, false},
        FreshnessCase{"ExpiresAhead", {{"Date", "$date"}, {"Expires", "$date+30"}}, 29, true},
        FreshnessCase{"ExpiresPassed", {{"Date", "$date"}, {"Expires", "$date+30"}}, 31, false},
        FreshnessCase{"ExpiresWithoutDate", {{"Expires", "$date+30"}}, 10, true},
        FreshnessCase{"ExpiresZero", {{"Expires", "0"}}, 0, false},
        FreshnessCase{"NothingSaysFresh", {{"Last-Modified", "$date-100000"}}, 0, false},
        FreshnessCase{"BadMaxAge", {{"Cache-Control", "max-age=soon"}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Storable and fresh are separate questions. An answer with no-cache may be stored even though the
// table above never calls it fresh, whereas no-store forbids storing, whether the response or the
// request carries it.
TEST(URLCacheRuleTest, OnlyGet200WithoutNoStoreIsStorable) {
    auto response = [](int status, std::string cacheControl) {
        NSHTTPHeaderFields fields;
        // An empty argument leaves the header out entirely instead of sending it with an empty
        // value.
        if (!cacheControl.empty()) fields.set("Cache-Control", cacheControl);
        return NSHTTPURLResponse(NSURL::URLWithString("http://h/"), status, "HTTP/1.1", fields);
    };
    NSURLRequest request = get("http://h/");
    EXPECT_TRUE(PlatformURLCachePolicy::isStorable(request, response(200, "")));
    EXPECT_TRUE(PlatformURLCachePolicy::isStorable(request, response(200, "no-cache")));
    EXPECT_FALSE(PlatformURLCachePolicy::isStorable(request, response(200, "private, no-store")));
    EXPECT_FALSE(PlatformURLCachePolicy::isStorable(request, response(404, "")));
    EXPECT_FALSE(PlatformURLCachePolicy::isStorable(request, response(304, "")));
    NSURLRequest post = request;
    post.setHTTPMethod("POST");
    EXPECT_FALSE(PlatformURLCachePolicy::isStorable(post, response(200, "")));
    NSURLRequest noStore = request;
    noStore.setValue("no-store", "Cache-Control");
    EXPECT_FALSE(PlatformURLCachePolicy::isStorable(noStore, response(200, "")));
    // A response that is not an HTTP one has no status to check and is refused.
    EXPECT_FALSE(PlatformURLCachePolicy::isStorable(
        request, NSURLResponse(NSURL::URLWithString("file:///x"), "text/plain", 1, std::nullopt)));
}

// The same instant is written in the current form, the older one with a two-digit year (94 must
// mean 1994) and the C asctime form, whose day is padded with a space. Text that is no date yields
// nothing; "0" is a value servers do send in Expires, and the table above expects it to count as
// stale.
TEST(URLCacheRuleTest, HTTPDatesInTheirThreeForms) {
    EXPECT_EQ(PlatformURLCachePolicy::parseHTTPDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777.0);
    EXPECT_EQ(PlatformURLCachePolicy::parseHTTPDate("Sunday, 06-Nov-94 08:49:37 GMT"), 784111777.0);
    EXPECT_EQ(PlatformURLCachePolicy::parseHTTPDate("Sun Nov  6 08:49:37 1994"), 784111777.0);
    EXPECT_FALSE(PlatformURLCachePolicy::parseHTTPDate("0"));
    EXPECT_FALSE(PlatformURLCachePolicy::parseHTTPDate("-1"));
    EXPECT_FALSE(PlatformURLCachePolicy::parseHTTPDate("tomorrow-ish"));
}

// ----- the rule, end to end through a session with the wall clock moved -----

class URLCacheServingTest : public URLLoadingTest {
protected:
    void SetUp() override {
        URLLoadingTest::SetUp();
        // The cache and the delegate must exist before the session, which is created with both.
        // The tests keep their own pointer to the cache so they can inspect it or change its
        // capacities later.
        cache = std::make_shared<NSURLCache>(1 << 20, 1 << 24, std::string("serving"));
        delegate = std::make_shared<RecordingSessionDelegate>();
        session = mainSession(delegate, cache);
        counter = std::make_shared<std::atomic<int>>(0);
    }

    // Routes path to an answer whose body counts the server's answers.
    void serve(const std::string& path, std::vector<std::pair<std::string, std::string>> headers, int status = 200,
               std::string method = "GET") {
        // The handler captures its own share of the counter and copies of the headers and status,
        // because it runs after this method has returned. All paths of a test share one counter,
        // so no two answers have the same body.
        auto count = counter;
        server.route(method, path, [count, headers, status](const FakeHTTPRequest&) {
            FakeHTTPAnswer a = FakeHTTPAnswer::text(status, "answer " + std::to_string(++*count));
            for (const auto& [name, value] : headers) a.header(name, value);
            return a;
        });
    }
    // Runs one load to its end and returns the body. An HTTP error status is not a load error, so
    // this also works for the 404 route.
    std::string fetch(const std::string& path, NSURLRequestCachePolicy policy = NSURLRequestUseProtocolCachePolicy,
                      const std::string& method = "GET") {
        NSURLRequest request(url(server.URL(path)), policy);
        request.setHTTPMethod(method);
        const auto outcome = load(request, session);
        EXPECT_EQ(outcome.error, nullptr);
        return outcome.text();
    }

    // Members are destroyed in reverse order, so the fixture lets go of the session before the
    // delegate and the cache, and the server goes last.
    FakeHTTPServer server;
    std::shared_ptr<NSURLCache> cache;
    std::shared_ptr<RecordingSessionDelegate> delegate;
    std::shared_ptr<NSURLSession> session;
    std::shared_ptr<std::atomic<int>> counter;
};

TEST_F(URLCacheServingTest, FreshAnswersAreServedUntilTheWallClockPassesMaxAge) {
    serve("/fresh", {{"Cache-Control", "max-age=60"}});
    EXPECT_EQ(fetch("/fresh"), "answer 1");
    EXPECT_EQ(fetch("/fresh"), "answer 1") << "served from the cache";
    advance(30);
    EXPECT_EQ(fetch("/fresh"), "answer 1");
    // The two steps add up to 61 seconds, past the 60 allowed. The answer loaded now starts a new
    // period, so the fetch after it is served from the cache and the server sees two requests in
    // all.
    advance(31);
    EXPECT_EQ(fetch("/fresh"), "answer 2") << "stale: loaded again and stored again";
    EXPECT_EQ(fetch("/fresh"), "answer 2");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(URLCacheServingTest, ExpiresWorksLikeMaxAge) {
    // Both header texts are computed once, before the first fetch. The answer is still good at 100
    // seconds and expired at 130, past the 120 given.
    const double now = PlatformClock::wallTime();
    serve("/expires", {{"Date", httpDate(now)}, {"Expires", httpDate(now + 120)}});
    EXPECT_EQ(fetch("/expires"), "answer 1");
    advance(100);
    EXPECT_EQ(fetch("/expires"), "answer 1");
    advance(30);
    EXPECT_EQ(fetch("/expires"), "answer 2");
}

// The policy skips the cache for reading but not for writing: the last fetch, under the default
// policy, returns answer 2, so the reload replaced the first entry.
TEST_F(URLCacheServingTest, ReloadIgnoringLocalDataAlwaysLoadsAndStillStores) {
    serve("/r", {{"Cache-Control", "max-age=600"}});
    EXPECT_EQ(fetch("/r"), "answer 1");
    EXPECT_EQ(fetch("/r", NSURLRequestReloadIgnoringLocalCacheData), "answer 2");
    EXPECT_EQ(fetch("/r"), "answer 2");
}

TEST_F(URLCacheServingTest, AnswersWithoutFreshnessAreStoredButOnlyServedOnRequest) {
    serve("/plain", {});
    EXPECT_EQ(fetch("/plain"), "answer 1");
    EXPECT_EQ(fetch("/plain"), "answer 2");
    EXPECT_EQ(fetch("/plain", NSURLRequestReturnCacheDataElseLoad), "answer 2");
    // Age does not matter under the two policies that ask for cached data: more than eleven days
    // later the entry is still returned, though the default policy would not serve it even at
    // once.
    advance(1e6);
    EXPECT_EQ(fetch("/plain", NSURLRequestReturnCacheDataDontLoad), "answer 2");

    NSURLRequest missing(url(server.URL("/never-loaded")), NSURLRequestReturnCacheDataDontLoad);
    // With nothing stored and loading forbidden, the load ends in an error. The request count
    // staying at 2 shows that the server was not contacted.
    EXPECT_EQ(load(missing, session).errorCode(), NSURLErrorResourceUnavailable);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(URLCacheServingTest, RefusedAnswersAreNeverServed) {
    serve("/no-store", {{"Cache-Control", "no-store, max-age=600"}});
    serve("/missing", {{"Cache-Control", "max-age=600"}}, 404);
    serve("/post", {{"Cache-Control", "max-age=600"}}, 200, "POST");
    for (const auto& [path, method] : std::vector<std::pair<std::string, std::string>>{
             {"/no-store", "GET"}, {"/missing", "GET"}, {"/post", "POST"}}) {
        const std::string first = fetch(path, NSURLRequestUseProtocolCachePolicy, method);
        // This policy returns a stored answer of any age, so a different body proves nothing was
        // stored. For "/no-store" the two loads give answer 1 and answer 2.
        EXPECT_NE(fetch(path, NSURLRequestReturnCacheDataElseLoad, method), first) << path;
    }
    for (const auto& call : delegate->calls()) EXPECT_NE(call.name, "willCacheResponse");
}

TEST_F(URLCacheServingTest, WillCacheResponseCanReplaceOrRefuseTheAnswer) {
    serve("/hook", {{"Cache-Control", "max-age=600"}});
    delegate->onWillCache = [](const std::shared_ptr<NSCachedURLResponse>&) -> std::shared_ptr<NSCachedURLResponse> {
        return nullptr;
    };
    // A data task without a completion handler reaches the delegate.
    auto run = [&](const std::string& path) {
        auto task = session->dataTaskWithRequest(NSURLRequest(url(server.URL(path))));
        task->resume();
        EXPECT_TRUE(runUntil([&] { return task->state() == NSURLSessionTaskStateCompleted; }));
    };
    run("/hook");
    EXPECT_FALSE(cache->cachedResponseForRequest(NSURLRequest(url(server.URL("/hook")))));
    delegate->onWillCache = [](const std::shared_ptr<NSCachedURLResponse>& proposed) {
        // The proposed response is kept, and with it the max-age header, so the replaced entry
        // counts as fresh and the fetch below is served from it with the new body.
        return std::make_shared<NSCachedURLResponse>(proposed->response(), NSData{'m', 'i', 'n', 'e'});
    };
    run("/hook");
    EXPECT_EQ(fetch("/hook"), "mine");
    // The refused answer left nothing behind, so the second run had to reach the server again; the
    // fetch did not add a third request.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(URLCacheServingTest, AnswersTooLargeForTheCacheAreNotStored) {
    // Lowering the capacities on the cache the session already uses takes effect for later stores.
    // The limits for one answer become 50 and 500 bytes.
    cache->setMemoryCapacity(1000);
    cache->setDiskCapacity(10000);
    auto count = counter;
    server.route("GET", "/large", [count](const FakeHTTPRequest&) {
        ++*count;
        return FakeHTTPAnswer::generated(600).header("Cache-Control", "max-age=600");
    });
    fetch("/large");
    fetch("/large");
    EXPECT_EQ(*counter, 2) << "600 bytes are above 5% of both capacities";
}
