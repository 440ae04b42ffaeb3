// The analytics store and upload body: recording 10,000 events through the
// tracker against raw SQLite inserts of the same lines (each its own
// transaction, as the store does), and gzip + AES-128 of a 1 MB batch against
// zlib alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "SDKs/Analytics/DADatabase.h"
#include "SDKs/Analytics/DAJsonFormatter.h"
#include "SDKs/Analytics/RIVizodud.h"

namespace {

const int kBenchAnalyticsEvents = benchSize(10000, 300);

std::shared_ptr<RIVizodud> benchAnalyticsTracker() {
    static const auto tracker = [] {
        benchSandbox();
        RIVizodudConfiguration configuration;
        configuration.storeLimitBytes = 64u << 20;  // checked on every record, never reached here
        configuration.openRefusalBytes = ~0ull;
        RIVizodud::setConfiguration(configuration);
        auto made = RIVizodud::sharedTracker();
        made->startTrackerWithAppKey("BENCH-KEY", "1.0", "AppStore", false);
        return made;
    }();
    return tracker;
}

void BM_AnalyticsTrackerRecord10000Events(benchmark::State& state) {
    auto tracker = benchAnalyticsTracker();
    std::int64_t shortRuns = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBenchAnalyticsEvents; ++i) {
            tracker->trackEvent("PV_TAB_GAME", Json{{"game_code", "kdlw"}, {"i", i}});
        }
        tracker->performAndWait([](DADatabase*) {});
        state.PauseTiming();
        tracker->performAndWait([&shortRuns](DADatabase* store) {
            // Every event is a record (the start's own lines may come on top).
            if (store->eventCount() < kBenchAnalyticsEvents) ++shortRuns;
            store->resetDatabase();
        });
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBenchAnalyticsEvents);
    if (shortRuns != 0) state.SkipWithError("the store does not hold every event recorded");
}
BENCHMARK(BM_AnalyticsTrackerRecord10000Events)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnalyticsRawSQLiteInsert10000Rows(benchmark::State& state) {
    benchSandbox();
    const auto path = benchSandbox().root / "raw.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA auto_vacuum = FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS events (event_id INTEGER PRIMARY KEY AUTOINCREMENT, metrics_id INTEGER, "
                 "json_str TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < kBenchAnalyticsEvents; ++i) {
        lines.push_back(DAJsonFormatter::formatEventWith(
            std::string("PV_TAB_GAME"), std::string("3F2504E0-4F89-11D3-9A0C-0305E82C3301"), 1700000000 + i, 0,
            std::string(""), 0, 0, std::string(""), std::string(""), Json{{"game_code", "kdlw"}, {"i", i}}));
    }
    std::int64_t inserted = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        for (const auto& line : lines) {
            sqlite3_prepare_v2(db, "INSERT INTO events (json_str) VALUES (?)", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, line.data(), static_cast<int>(line.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_DONE) ++inserted;
            sqlite3_finalize(statement);
        }
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM events", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kBenchAnalyticsEvents);
    if (inserted != static_cast<std::int64_t>(state.iterations()) * kBenchAnalyticsEvents)
        state.SkipWithError("not every insert stored its row");
}
BENCHMARK(BM_AnalyticsRawSQLiteInsert10000Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

// About 1 MB of record lines, as a batch looks.
const NSData& benchAnalyticsBatch() {
    static const NSData batch = [] {
        std::string text;
        for (int i = 0; text.size() < benchSize<std::size_t>(1 << 20, 1 << 16); ++i) {
            text += DAJsonFormatter::formatEventWith(
                std::string("PV_DISCOVERY_BANNER"), std::string("3F2504E0-4F89-11D3-9A0C-0305E82C3301"), 1700000000 + i,
                i % 7, std::string("12345"), 0, 0, std::string(""), std::string(""),
                Json{{"entry_title", "标题" + std::to_string(i)}, {"i", i}});
        }
        return dataFromString(text);
    }();
    return batch;
}

void BM_AnalyticsGzipAndEncipher1MB(benchmark::State& state) {
    RIVizodudConfiguration configuration;
    configuration.batchKey = dataFromString("0123456789abcdef");
    RIVizodud::setConfiguration(configuration);
    const NSData& batch = benchAnalyticsBatch();
    std::size_t bodySize = 0;
    for (auto _ : state) {
        auto body = RIVizodud::encryptData(*RIVizodud::gzipDeflateData(batch));
        bodySize = body ? body->size() : 0;
        benchmark::DoNotOptimize(body);
    }
    // Repetitive lines shrink a lot under gzip; the cipher adds a block at most.
    if (bodySize == 0 || bodySize >= batch.size()) state.SkipWithError("the batch was not compressed and enciphered");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(batch.size()));
}
BENCHMARK(BM_AnalyticsGzipAndEncipher1MB)->Unit(benchmark::kMillisecond);

void BM_AnalyticsZlibAlone1MB(benchmark::State& state) {
    const NSData& batch = benchAnalyticsBatch();
    uLongf compressed = 0;
    int result = Z_OK;
    for (auto _ : state) {
        uLongf length = compressBound(static_cast<uLong>(batch.size()));
        NSData out(length);
        result = compress2(out.data(), &length, batch.data(), static_cast<uLong>(batch.size()), Z_DEFAULT_COMPRESSION);
        compressed = length;
        benchmark::DoNotOptimize(out);
    }
    if (result != Z_OK || compressed == 0 || compressed >= batch.size())
        state.SkipWithError("zlib did not compress the batch");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(batch.size()));
}
BENCHMARK(BM_AnalyticsZlibAlone1MB)->Unit(benchmark::kMillisecond);

}  // namespace
