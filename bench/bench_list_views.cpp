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
    for (auto _ : state) {
        auto result = ZUNDataSourceBatchUpdateHelper::sectionDiffResultBetweenOldDataSourceSection(before, after);
        benchmark::DoNotOptimize(result);
    }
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
    cache.layoutForText(kBenchPostText, userInfo);
    for (auto _ : state) benchmark::DoNotOptimize(cache.layoutForText(kBenchPostText, userInfo));
}
BENCHMARK(BM_TextLayoutCacheHit);

void BM_TextLayoutCacheMiss(benchmark::State& state) {
    ZUNTextLayoutCache cache("bench content", benchLayoutMaker());
    int row = 0;
    for (auto _ : state) benchmark::DoNotOptimize(cache.layoutForText(kBenchPostText, Json{{"row", row++}}));
}
BENCHMARK(BM_TextLayoutCacheMiss);

}  // namespace
