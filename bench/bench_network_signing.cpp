// The request pipeline's own costs: building and signing a typical POST, the
// "\u" escaper over 1 MB of CJK text and of emoji (with a plain copy of the
// same bytes as the ceiling), and a permanent-cache hit delivered to the
// caller on the calling (main) thread.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "BenchSandbox.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {


// About 1 MB of one repeated UTF-8 character.
NSData repeated(const std::string& character) {
    NSData data;
    data.reserve(1 << 20);
    while (data.size() + character.size() <= (1 << 20)) data.insert(data.end(), character.begin(), character.end());
    return data;
}

// A typical POST: a comment with some Chinese text, built by a fresh
// manager's serializer and signed (what every call does before it is sent).
void BM_BuildAndSignTypicalPOST(benchmark::State& state) {
    benchSandbox();
    const Json parameters = {{"content", "这个游戏真好玩，推荐给大家！Great game."},
                             {"target_id", "5f2a9c"},
                             {"target_type", "article"},
                             {"images", Json::array({"https://img.example.com/a.jpg"})}};
    const auto base = NSURL::URLWithString("https://api.example.com/");
    for (auto _ : state) {
        ZUNHTTPRequestOperationManager manager(base);
        auto request =
            manager.requestSerializer()->requestWithMethod("POST", "https://api.example.com/comments", parameters);
        manager.addSignature(*request);
        benchmark::DoNotOptimize(request);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildAndSignTypicalPOST);

// Signing alone, on one manager.
void BM_SignOnly(benchmark::State& state) {
    benchSandbox();
    ZUNHTTPRequestOperationManager manager(NSURL::URLWithString("https://api.example.com/"));
    auto request = manager.requestSerializer()->requestWithMethod("POST", "https://api.example.com/comments",
                                                                  {{"content", "hello"}});
    for (auto _ : state) {
        manager.addSignature(*request);
        benchmark::DoNotOptimize(request);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SignOnly);

void escape(benchmark::State& state, const std::string& character) {
    const NSData input = repeated(character);
    const ZUNUnicodeEscapedJSONRequestSerializer serializer;
    for (auto _ : state) {
        auto out = serializer.unicodeEscapedData(input);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void BM_EscapeCJK(benchmark::State& state) {
    benchSandbox();
    escape(state, "中");
}
BENCHMARK(BM_EscapeCJK);

void BM_EscapeEmoji(benchmark::State& state) {
    benchSandbox();
    escape(state, "\xF0\x9F\x98\x80");
}
BENCHMARK(BM_EscapeEmoji);

void BM_EscapeASCII(benchmark::State& state) {
    benchSandbox();
    escape(state, "a");
}
BENCHMARK(BM_EscapeASCII);

// The ceiling: copying the same megabyte.
void BM_CopyOneMegabyte(benchmark::State& state) {
    benchSandbox();
    const NSData input = repeated("中");
    for (auto _ : state) {
        NSData out(input);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_CopyOneMegabyte);

// A permanent-cache hit: the cached envelope (about 7 KB, a feed page)
// parsed, marked and handed to the success callback before the call returns.
void BM_PermanentCacheHitDelivered(benchmark::State& state) {
    benchSandbox();
    Json items = Json::array();
    for (int i = 0; i < 100; ++i) {
        items.push_back(
            {{"id", i}, {"title", "标题 " + std::to_string(i)}, {"cover", "https://img.example.com/c.jpg"}});
    }
    const std::string body = Json{{"status", "ok"}, {"items", items}}.dump();
    const NSURLRequest request(*NSURL::URLWithString("https://api.example.com/feed?start=0&span=20"));
    NSHTTPHeaderFields headers;
    headers.set("Content-Type", "application/json");
    auto response = std::make_shared<NSHTTPURLResponse>(request.URL(), 200, "HTTP/1.1", headers);
    ZUNPermanentURLCache::sharedCache()->storeCachedResponse(
        std::make_shared<NSCachedURLResponse>(response, NSData(body.begin(), body.end())), request);
    ZUNHTTPRequestOperationManager manager(NSURL::URLWithString("https://api.example.com/"));
    long delivered = 0;
    const HTTPRequestOperation::Success success = [&delivered](const std::shared_ptr<HTTPRequestOperation>&,
                                                               const Json& object) { delivered += object.size(); };
    for (auto _ : state) {
        if (!manager.returnResponseFromPermanentURLCacheForRequest(request, success)) state.SkipWithError("no hit");
    }
    benchmark::DoNotOptimize(delivered);
    state.SetItemsProcessed(state.iterations());
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_PermanentCacheHitDelivered);

}  // namespace
