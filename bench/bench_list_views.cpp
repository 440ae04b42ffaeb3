// The batch diff of a reversed section at 50, 500 and 5,000 items (the
// comparison is a forward scan: it grows with old × new items), and a text
// layout cache hit against a miss that lays the text out.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "General/Lists/BatchUpdates/ZUNDataSourceBatchUpdateHelper.h"
#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

void BM_BatchDiffReversed(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<int> before(static_cast<size_t>(count)), after(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        before[static_cast<size_t>(i)] = i;
        after[static_cast<size_t>(i)] = count - 1 - i;
    }
    bool changed = true;
    for (auto _ : state) {
        auto result = ZUNDataSourceBatchUpdateHelper::sectionDiffResultBetweenOldDataSourceSection(before, after);
        changed = (result.deleteIndex && !result.deleteIndex->empty()) ||
                  (result.insertIndex && !result.insertIndex->empty());
        benchmark::DoNotOptimize(result);
    }
    // A reversed section cannot stay as it is: the diff deletes or inserts.
    if (!changed) state.SkipWithError("the diff of a reversed section changed nothing");
    state.SetComplexityN(count);
}
BENCHMARK(BM_BatchDiffReversed)->Arg(50)->Arg(500)->Arg(5000)->Complexity();

ZUNTextLayoutCache::Creation benchLayoutMaker() {
    return [](const std::string& text, const Json&) -> ZUNTextLayout {
        return RichTextLayout::layoutWithText(std::make_shared<NSAttributedString>(text), CGSizeMake(300, 1000), 2);
    };
}

const std::string kBenchPostText =
    "A post of a few lines that a list cell lays out once for its height and again for drawing, "
    "truncated at the end of its second line.";

void BM_TextLayoutCacheHit(benchmark::State& state) {
    ZUNTextLayoutCache cache("bench content", benchLayoutMaker());
    const Json userInfo = {{"row", 7}};
    const auto first = cache.layoutForText(kBenchPostText, userInfo);
    bool same = true;
    for (auto _ : state) {
        const auto layout = cache.layoutForText(kBenchPostText, userInfo);
        same = same && layout == first;
        benchmark::DoNotOptimize(layout);
    }
    if (!first || !same) state.SkipWithError("the cache did not hand back the layout it made");
}
BENCHMARK(BM_TextLayoutCacheHit);

void BM_TextLayoutCacheMiss(benchmark::State& state) {
    ZUNTextLayoutCache cache("bench content", benchLayoutMaker());
    int row = 0;
    std::size_t missing = 0;
    for (auto _ : state) {
        const auto layout = cache.layoutForText(kBenchPostText, Json{{"row", row++}});
        if (!layout) ++missing;
        benchmark::DoNotOptimize(layout);
    }
    if (missing != 0) state.SkipWithError("a miss made no layout");
}
BENCHMARK(BM_TextLayoutCacheMiss);

}  // namespace
