#include "General/Base/HTTP/ZUNPathSegment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "General/Base/HTTP/ZUNStaticResourcesVersionCheck.h"
#include "Platform/Foundation/NSURL.h"

namespace {

TEST(ZUNPathSegmentTest, EscapesEverythingThatWouldChangeThePath) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"12345", "12345"},
        {"", ""},
        {"aZ09-._~", "aZ09-._~"},
        {"!$&'()*+,;=", "!$&'()*+,;="},
        {"a/b", "a%2Fb"},
        {"a?b=1", "a%3Fb=1"},
        {"a#top", "a%23top"},
        {"50%", "50%25"},
        {"%2F", "%252F"},
        {"a b", "a%20b"},
        {"user@host:1", "user%40host%3A1"},
        {"[x]{y}|\\^`\"<>", "%5Bx%5D%7By%7D%7C%5C%5E%60%22%3C%3E"},
        {"中", "%E4%B8%AD"},
        {"\n\t", "%0A%09"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"...", "..."},
        {"a..b", "a..b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ZUNPathSegment(c.in), c.out) << c.in;
}

TEST(ZUNPathSegmentTest, AnEscapedIdStaysOneSegmentOfTheResolvedURL) {
    const auto base = NSURL::URLWithString("http://127.0.0.1:8080/");
    for (const std::string id : {"..", ".", "a/../../b", "x?y#z", "%2E%2E", "中文 id"}) {
        const auto url = NSURL::URLWithString("/users/" + ZUNPathSegment(id) + "/info", base);
        ASSERT_TRUE(url) << id;
        EXPECT_EQ(url->percentEncodedPath(), "/users/" + ZUNPathSegment(id) + "/info") << id;
        EXPECT_FALSE(url->query()) << id;
        EXPECT_FALSE(url->fragment()) << id;
    }
}

TEST(ZUNStaticResourcesVersionCheckTest, CallsTheRegisteredHandlerOnly) {
    ZUNCheckStaticResourcesVersion("7");  // nobody registered: nothing happens

    std::vector<std::optional<std::string>> seen;
    ZUNSetStaticResourcesVersionHandler([&seen](const std::optional<std::string>& value) { seen.push_back(value); });
    ZUNCheckStaticResourcesVersion("8");
    ZUNCheckStaticResourcesVersion(std::nullopt);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "8");
    EXPECT_EQ(seen[1], std::nullopt);

    ZUNSetStaticResourcesVersionHandler(nullptr);
    ZUNCheckStaticResourcesVersion("9");
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ZUNStaticResourcesVersionCheckTest, AHandlerMayReplaceItselfAndCallsRaceSafely) {
    std::atomic<int> calls{0};
    ZUNSetStaticResourcesVersionHandler([&calls](const std::optional<std::string>&) {
        ++calls;
        ZUNSetStaticResourcesVersionHandler([&calls](const std::optional<std::string>&) { ++calls; });
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] {
            for (int j = 0; j < 200; ++j) ZUNCheckStaticResourcesVersion("1");
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(calls.load(), 800);
}

}  // namespace
