// The request pipeline's own costs: building and signing a typical POST and
// signing alone (each against raw HMAC-SHA1 in the same run), the "\u"
// escaper over 1 MB of CJK text, emoji, mixed and ASCII text (against a
// table-driven reference escaper in the same run; a plain copy of the same
// bytes as the floor), and a permanent-cache hit delivered to the caller on
// the calling (main) thread.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <nlohmann/json.hpp>

#include <time.h>
#include <array>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BenchSandbox.h"
#include "General/Base/Cache/ZUNPermanentURLCache.h"
#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"
#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"
#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Support/HTTP/HTTPRequestSerializer.h"

namespace {

// This thread's CPU time in seconds: the ratios below compare CPU times, so
// that being descheduled on a loaded machine does not count.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// About 1 MB of one repeated UTF-8 character.
NSData repeated(const std::string& character) {
    NSData data;
    data.reserve(1 << 20);
    while (data.size() + character.size() <= (1 << 20)) data.insert(data.end(), character.begin(), character.end());
    return data;
}

// One raw HMAC-SHA1 (OpenSSL's one-shot HMAC()) over the bytes a request's
// signature covers, with a key as long as the signing key: the unit the
// signing costs are measured in.
struct RawHMAC {
    std::string message;
    std::string key = std::string(32, 'k') + "AbCdEfGh12345678";
    explicit RawHMAC(const NSURLRequest& request) {
        message = request.URL()->percentEncodedPath();
        if (const auto& body = request.HTTPBody()) message.append(body->begin(), body->end());
        message += "iOS1.0.0" + std::string(36, 'D');
    }
    void run() const {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), out, &length);
        benchmark::DoNotOptimize(out);
    }
};

double secondsSince(double start) {
    return threadSeconds() - start;
}

// A typical POST: a comment with some Chinese text, built by a fresh
// manager's serializer and signed (what every call does before it is sent).
// Timed against raw HMACs in the same iteration: "ratio_to_raw_hmac" (goal:
// at most 10).
void BM_BuildAndSignTypicalPOST(benchmark::State& state) {
    benchSandbox();
    const Json parameters = {{"content", "这个游戏真好玩，推荐给大家！Great game."},
                             {"target_id", "5f2a9c"},
                             {"target_type", "article"},
                             {"images", Json::array({"https://img.example.com/a.jpg"})}};
    const auto base = NSURL::URLWithString("https://api.example.com/");
    std::optional<RawHMAC> raw;
    double ours = 0, theirs = 0;
    constexpr int kRawRepeats = 16;  // the raw HMAC is short: time several
    for (auto _ : state) {
        double start = threadSeconds();
        ZUNHTTPRequestOperationManager manager(base);
        auto request =
            manager.requestSerializer()->requestWithMethod("POST", "https://api.example.com/comments", parameters);
        manager.addSignature(*request);
        benchmark::DoNotOptimize(request);
        ours += secondsSince(start);
        if (!raw) raw.emplace(*request);
        start = threadSeconds();
        for (int i = 0; i < kRawRepeats; ++i) raw->run();
        theirs += secondsSince(start) / kRawRepeats;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["ratio_to_raw_hmac"] = ours / theirs;
    state.counters["raw_hmac_ns"] = theirs / static_cast<double>(state.iterations()) * 1e9;
}
BENCHMARK(BM_BuildAndSignTypicalPOST);

// Signing alone, on one manager; "ratio_to_raw_hmac" (goal: at most 5).
void BM_SignOnly(benchmark::State& state) {
    benchSandbox();
    ZUNHTTPRequestOperationManager manager(NSURL::URLWithString("https://api.example.com/"));
    auto request = manager.requestSerializer()->requestWithMethod("POST", "https://api.example.com/comments",
                                                                  {{"content", "hello"}});
    const RawHMAC raw(*request);
    double ours = 0, theirs = 0;
    constexpr int kRepeats = 16;
    for (auto _ : state) {
        double start = threadSeconds();
        for (int i = 0; i < kRepeats; ++i) manager.addSignature(*request);
        benchmark::DoNotOptimize(request);
        ours += secondsSince(start);
        start = threadSeconds();
        for (int i = 0; i < kRepeats; ++i) raw.run();
        theirs += secondsSince(start);
    }
    state.SetItemsProcessed(state.iterations() * kRepeats);
    state.counters["ratio_to_raw_hmac"] = ours / theirs;
    state.counters["raw_hmac_ns"] = theirs / static_cast<double>(state.iterations() * kRepeats) * 1e9;
}
BENCHMARK(BM_SignOnly);

// Freed megabytes stay with the allocator instead of going back to the
// system, so the escapers' outputs do not pay fresh page faults on every
// run (which on a virtual machine cost more than the escaping itself).
const bool kKeepFreedMemory = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}();

// The reference the escaper is measured against: a plain table-driven
// escaper written here (the standard table of well-formed UTF-8 for the
// checks, a 64K-entry table of the four hex digits of each UTF-16 unit),
// writing into a buffer sized for the worst case (three output bytes per
// input byte) that is then cut to length.
struct ReferenceEscaper {
    std::vector<std::array<char, 4>> hex = std::vector<std::array<char, 4>>(65536);
    ReferenceEscaper() {
        constexpr char digits[] = "0123456789abcdef";
        for (unsigned u = 0; u < 65536; ++u) {
            hex[u] = {digits[u >> 12], digits[(u >> 8) & 0xF], digits[(u >> 4) & 0xF], digits[u & 0xF]};
        }
    }
    std::uint8_t* unit(std::uint8_t* out, unsigned u) const {
        out[0] = '\\';
        out[1] = 'u';
        std::memcpy(out + 2, hex[u].data(), 4);
        return out + 6;
    }
    std::optional<NSData> escape(const NSData& in) const {
        NSData out(in.size() * 3);
        std::uint8_t* w = out.data();
        const std::uint8_t* b = in.data();
        const std::size_t n = in.size();
        for (std::size_t i = 0; i < n;) {
            const std::uint8_t c = b[i];
            if (c < 0x80) {
                *w++ = c;
                ++i;
                continue;
            }
            unsigned code;
            if (c >= 0xC2 && c <= 0xDF) {
                if (n - i < 2 || (b[i + 1] & 0xC0) != 0x80) return std::nullopt;
                code = ((c & 0x1Fu) << 6) | (b[i + 1] & 0x3Fu);
                i += 2;
            } else if (c >= 0xE0 && c <= 0xEF) {
                if (n - i < 3 || (b[i + 1] & 0xC0) != 0x80 || (b[i + 2] & 0xC0) != 0x80) return std::nullopt;
                if ((c == 0xE0 && b[i + 1] < 0xA0) || (c == 0xED && b[i + 1] > 0x9F)) return std::nullopt;
                code = ((c & 0x0Fu) << 12) | ((b[i + 1] & 0x3Fu) << 6) | (b[i + 2] & 0x3Fu);
                i += 3;
            } else if (c >= 0xF0 && c <= 0xF4) {
                if (n - i < 4 || (b[i + 1] & 0xC0) != 0x80 || (b[i + 2] & 0xC0) != 0x80 || (b[i + 3] & 0xC0) != 0x80)
                    return std::nullopt;
                if ((c == 0xF0 && b[i + 1] < 0x90) || (c == 0xF4 && b[i + 1] > 0x8F)) return std::nullopt;
                code =
                    ((c & 0x07u) << 18) | ((b[i + 1] & 0x3Fu) << 12) | ((b[i + 2] & 0x3Fu) << 6) | (b[i + 3] & 0x3Fu);
                i += 4;
            } else {
                return std::nullopt;
            }
            if (code <= 0xFFFF) {
                w = unit(w, code);
            } else {
                w = unit(w, 0xD800 + ((code - 0x10000) >> 10));
                w = unit(w, 0xDC00 + ((code - 0x10000) & 0x3FF));
            }
        }
        out.resize(static_cast<std::size_t>(w - out.data()));
        return out;
    }
};

const ReferenceEscaper& referenceEscaper() {
    static const ReferenceEscaper instance;
    return instance;
}

// Each run times the escaper and the reference over the same input in turn
// (so both see the same machine load) and reports the escaper's time as a
// multiple of the reference's ("ratio_to_reference"; the goal is at most
// 1.2). The output is checked to be byte-identical once.
void escape(benchmark::State& state, const std::string& character) {
    const NSData input = repeated(character);
    const ZUNUnicodeEscapedJSONRequestSerializer serializer;
    const ReferenceEscaper& reference = referenceEscaper();
    if (serializer.unicodeEscapedData(input) != reference.escape(input)) state.SkipWithError("outputs differ");
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        auto out = serializer.unicodeEscapedData(input);
        benchmark::DoNotOptimize(out);
        const double middle = threadSeconds();
        auto expected = reference.escape(input);
        benchmark::DoNotOptimize(expected);
        const double end = threadSeconds();
        ours += middle - start;
        theirs += end - middle;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.counters["ratio_to_reference"] = theirs > 0 ? ours / theirs : 0;
    state.counters["escaper_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["reference_us"] = theirs / static_cast<double>(state.iterations()) * 1e6;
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

void BM_EscapeMixed(benchmark::State& state) {
    benchSandbox();
    escape(state, "ab中c é");
}
BENCHMARK(BM_EscapeMixed);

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
