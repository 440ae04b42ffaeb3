// Game ranking rows: measuring the server's text runs of 1,000 rows (two
// lines of styled runs each, as the row height estimate does) against the
// platform's text layout measuring the same words as plain one-font strings.
// Goal: the runs cost at most 1.5 times the plain layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchSandbox.h"
#include "General/Controls/NSAttributedString+Height.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Sections/Presents/Ranking/ZUNFlowLabelLayouter.h"

namespace {

constexpr int kRows = 1000;
constexpr double kWidth = 220;

Json style() {
    return Json{{"name", {{"text-size", "large"}, {"text-color", "accent"}}},
                {"lv", {{"text-size", "tiny"}, {"text-color", "dim"}, {"margin_left", true}}},
                {"server", {{"text-size", "small"}, {"text-color", "medium"}, {"bold", true}}}};
}

// Row i: "玩家i" + "Lv …" on the first line, the server and guild on the second.
std::vector<Json> blocks() {
    std::vector<Json> rows;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(Json::array({Json::array({{{"text", "玩家" + std::to_string(i)}, {"class", "name"}},
                                                 {{"text", "Lv " + std::to_string(i % 100)}, {"class", "lv"}}}),
                                    Json::array({{{"text", "一区 · 青龙"}, {"class", "server"}},
                                                 {{"text", "公会 " + std::to_string(i)}, {"class", "lv"}}})}));
    }
    return rows;
}

void BM_RankingTextRuns(benchmark::State& state) {
    benchSandbox();
    const auto rows = blocks();
    ZUNFlowLabelLayouter layouter(style());
    std::int64_t measured = 0;
    for (auto _ : state) {
        double total = 0;
        for (const auto& block : rows) {
            const double height = layouter.estimateHeightWithData(block, kWidth);
            if (height > 0) ++measured;
            total += height;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    if (measured != static_cast<std::int64_t>(state.iterations()) * kRows) state.SkipWithError("a row had no height");
}
BENCHMARK(BM_RankingTextRuns)->Unit(benchmark::kMillisecond);

// The attributed texts alone, without measuring them.
void BM_RankingTextRunsTextsOnly(benchmark::State& state) {
    benchSandbox();
    const auto rows = blocks();
    ZUNFlowLabelLayouter layouter(style());
    std::size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const auto& block : rows)
            for (const auto& line : block) total += layouter.stringWithData(line)->length();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // Two lines of a few characters each per row.
    if (total < 2 * static_cast<std::size_t>(kRows)) state.SkipWithError("the runs made no texts");
}
BENCHMARK(BM_RankingTextRunsTextsOnly)->Unit(benchmark::kMillisecond);

void BM_PlainTextLayout(benchmark::State& state) {
    benchSandbox();
    const auto rows = blocks();
    // The same words, one font, one string per line.
    std::vector<std::string> lines;
    for (const auto& block : rows) {
        for (const auto& line : block) {
            std::string text;
            for (const auto& run : line) text += run["text"].get<std::string>();
            lines.push_back(text);
        }
    }
    const auto font = UIFont::systemFontOfSize(15);
    for (auto _ : state) {
        double total = 0;
        for (const auto& line : lines) {
            const NSAttributedString text(line, {{NSFontAttributeName, font}});
            total += zun_estimatedHeight(text, kWidth, 1);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainTextLayout)->Unit(benchmark::kMillisecond);

}  // namespace
