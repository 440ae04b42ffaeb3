/*
 * Checks a URL cache that files each answer under a rewritten request, whose URL is a placeholder
 * host followed by the URL-safe Base64 of the real URL. Storing, reading and removing take the
 * real request and go through that key, while calls qualified with NSURLCache:: skip the rewriting
 * and reach the underlying cache directly. Opening a second object on the same disk path stands
 * for a new launch. Answers to URLs with a credential in the query are not kept.
 */
#include <string>
#include <vector>

#include "General/Base/Cache/ZUNURLCache.h"
#include "PlatformTest.h"
#include "URLCacheTestSupport.h"

namespace {

class ZUNURLCacheTest : public PlatformTest {};

TEST_F(ZUNURLCacheTest, KeyURLsAreURLSafeBase64OfTheWholeURLUnderThePlaceholderHost) {
    // This test only computes keys and stores nothing, so the cache gets no disk space.
    ZUNURLCache cache(ZUNURLCache::kMemoryCapacity, 0);
    struct Case {
        std::string url;
        std::string keyURL;
    };
    const std::vector<Case> cases = {
        {"https://api.example.com/shortcut/discovery/index?start=0&span=20",
         "http://zun-url-cache.invalid/"
         "aHR0cHM6Ly9hcGkuZXhhbXBsZS5jb20vc2hvcnRjdXQvZGlzY292ZXJ5L2luZGV4P3N0YXJ0PTAmc3Bhbj0yMA=="},
        // "+" and "/" of standard Base64 become "-" and "_".
        {"http://h/~~~???", "http://zun-url-cache.invalid/aHR0cDovL2gvfn5-Pz8_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // POST, a header and a body are set so that a key request rebuilt from the URL alone would
        // fail the checks below.
        NSURLRequest request = requestFor(c.url, "POST");
        request.setValue("token", "Authorization");
        request.setHTTPBody(NSData{1, 2, 3});
        const NSURLRequest key = cache.cacheableRequestFromRequest(request);
        ASSERT_TRUE(key.URL());
        EXPECT_EQ(key.URL()->absoluteString(), c.keyURL);
        // Everything but the URL stays.
        EXPECT_EQ(key.HTTPMethod(), "POST");
        EXPECT_EQ(key.allHTTPHeaderFields(), request.allHTTPHeaderFields());
        EXPECT_EQ(key.HTTPBody(), request.HTTPBody());
    }
    // Without a URL there is nothing to encode, and the key request has no URL either.
    EXPECT_FALSE(cache.cacheableRequestFromRequest(NSURLRequest()).URL());
}

TEST_F(ZUNURLCacheTest, SameURLSameKeyWhateverTheHeadersButQueryOrderMatters) {
    ZUNURLCache cache(ZUNURLCache::kMemoryCapacity, 0);
    auto keyOf = [&](const NSURLRequest& request) {
        return cache.cacheableRequestFromRequest(request).URL()->absoluteString();
    };
    NSURLRequest plain = requestFor("https://api.example.com/zones/?game_code=a&game_code=b");
    NSURLRequest withHeaders = plain;
    withHeaders.setValue("1", "X-Signature");
    withHeaders.setValue("zh-Hans", "Accept-Language");
    EXPECT_EQ(keyOf(plain), keyOf(withHeaders));
    // The key comes from the URL's text, not from its parsed parameters, so a=1&b=2 and b=2&a=1
    // are two entries.
    EXPECT_NE(keyOf(requestFor("https://h/p?a=1&b=2")), keyOf(requestFor("https://h/p?b=2&a=1")));
}

TEST_F(ZUNURLCacheTest, AnswersAreFoundThroughTheKeyAndSurviveARestart) {
    const std::string diskPath = (sandboxRoot() / "url-cache").string();
    const std::string url = "https://api.example.com/friends/?start=0&span=20";
    {
        ZUNURLCache cache(ZUNURLCache::kMemoryCapacity, ZUNURLCache::kDiskCapacity, diskPath);
        cache.storeCachedResponse(answerFor(url, 200, "friends"), requestFor(url));
        NSURLRequest withHeader = requestFor(url);
        withHeader.setValue("x", "X-Other");
        EXPECT_EQ(bodyOf(cache.cachedResponseForRequest(withHeader)), "friends");
        EXPECT_EQ(
            bodyOf(cache.cachedResponseForRequest(requestFor("https://api.example.com/friends/?span=20&start=0"))),
            "<none>");
        // The platform's own key (the real URL) holds nothing.
        EXPECT_EQ(bodyOf(cache.NSURLCache::cachedResponseForRequest(requestFor(url))), "<none>");
    }
    // The first cache was destroyed at the end of the block, so this one starts with empty memory
    // and can answer only from disk.
    ZUNURLCache restarted(ZUNURLCache::kMemoryCapacity, ZUNURLCache::kDiskCapacity, diskPath);
    EXPECT_EQ(bodyOf(restarted.cachedResponseForRequest(requestFor(url))), "friends");
    restarted.removeCachedResponseForRequest(requestFor(url));
    EXPECT_EQ(bodyOf(restarted.cachedResponseForRequest(requestFor(url))), "<none>");

    // The removal above left nothing under this URL, so an answer is stored again to give
    // removeAllCachedResponses() something to clear.
    restarted.storeCachedResponse(answerFor(url, 200, "again"), requestFor(url));
    restarted.removeAllCachedResponses();
    EXPECT_EQ(bodyOf(restarted.cachedResponseForRequest(requestFor(url))), "<none>");
    EXPECT_EQ(restarted.currentDiskUsage(), 0u);
}

TEST_F(ZUNURLCacheTest, AnswersToURLsThatCarryACredentialAreNeverKept) {
    // Only names in the query count, compared whole and with case, after percent-decoding.
    // coinrail%5Fticket matches because %5F is an underscore; token as a path segment, my_token
    // and Token do not match.
    const struct {
        const char* url;
        bool carries;
    } cases[] = {
        {"https://h.example.com/pages/event.html?from=app&coinrail_ticket=TK1", true},
        {"https://h.example.com/pages/event.html?coinrail%5Fticket=TK1", true},
        {"https://passport.example.com/services/ticketlogin?ticket=T2&url=x", true},
        {"https://sdk.example.com/games/1/devices/2/users/3/outgoings/mall?token=T3&cv=1", true},
        {"https://h.example.com/token/ticket/coinrail_ticket", false},
        {"https://h.example.com/list?tokens=1&my_token=2&coinrail_tickets=3", false},
        {"https://h.example.com/list?Token=1", false},
        {"https://h.example.com/list", false},
    };
    ZUNURLCache cache(ZUNURLCache::kMemoryCapacity, ZUNURLCache::kDiskCapacity, (sandboxRoot() / "kept").string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(ZUNURLCache::carriesCredentialInURL(requestFor(c.url)), c.carries);
        // An answer kept before (by an earlier version) goes too.
        cache.NSURLCache::storeCachedResponse(answerFor(c.url, 200, "earlier"),
                                              cache.cacheableRequestFromRequest(requestFor(c.url)));
        // For a URL with a credential, returning early would not be enough: "earlier" would still
        // be found. The call has to remove the old entry as well as refuse the new one.
        cache.storeCachedResponse(answerFor(c.url, 200, "page"), requestFor(c.url));
        EXPECT_EQ(bodyOf(cache.cachedResponseForRequest(requestFor(c.url))), c.carries ? "<none>" : "page");
    }
    ZUNURLCache restarted(ZUNURLCache::kMemoryCapacity, ZUNURLCache::kDiskCapacity, (sandboxRoot() / "kept").string());
    for (const auto& c : cases) {
        EXPECT_EQ(bodyOf(restarted.cachedResponseForRequest(requestFor(c.url))), c.carries ? "<none>" : "page")
            << c.url;
    }
}

TEST_F(ZUNURLCacheTest, DefaultCacheIsOneInstanceWithTheAppsCapacities) {
    auto cache = ZUNURLCache::defaultCache();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache, ZUNURLCache::defaultCache());
    // 16 * 1024 * 1024 and 128 * 1024 * 1024 bytes, that is 16 MiB of memory and 128 MiB of disk.
    EXPECT_EQ(cache->memoryCapacity(), 16777216u);
    EXPECT_EQ(cache->diskCapacity(), 134217728u);
}

}  // namespace
