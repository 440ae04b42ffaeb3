// Scrolling the option grid: 10,000 options (40 groups, one open group of
// 9,960 items) stepped through the whole content a few points per step, as a
// drag does. Reported: the time per step (goal: well under 1 ms) and the
// cells made (they stay within the visible rows plus one).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSmoke.h"
#include "General/Lists/RemoteParameters/ZUNOptionGridView.h"
#include "Platform/Foundation/PlatformClock.h"

namespace {

class BenchOptionSource : public ZUNOptionGridViewDataSource {
public:
    NSUInteger numberOfGroupsInOptionGridView(ZUNOptionGridView&) override { return 40; }
    NSUInteger optionGridViewNumberOfItemsInGroup(ZUNOptionGridView&, NSInteger group) override {
        return group == 1 ? benchSize(9960, 300) : 0;
    }
    std::optional<std::string> optionGridViewOptionTextForGroup(ZUNOptionGridView&, NSInteger group) override {
        return "Group " + std::to_string(group);
    }
    std::optional<std::string> optionGridViewOptionTextForItem(ZUNOptionGridView&, const NSIndexPath& path) override {
        return "Item " + std::to_string(path.row);
    }
};

void BM_OptionGridFullScroll(benchmark::State& state) {
    PlatformClock::useManualClock();
    auto source = std::make_shared<BenchOptionSource>();
    auto grid = std::make_shared<ZUNOptionGridView>(CGRectMake(0, 0, 375, 500));
    grid->setDataSource(source);
    grid->setSelectedIndexPath(indexPathForOptionGridItem(0, 1));
    const CGFloat step = static_cast<CGFloat>(state.range(0));
    const CGFloat end = grid->contentSize().height - grid->bounds().size.height;
    int64_t steps = 0;
    int64_t runsWithCells = 0;
    for (auto _ : state) {
        for (CGFloat y = 0; y <= end; y += step) {
            grid->setContentOffset(CGPointMake(0, y));
            ++steps;
        }
        grid->setContentOffset(CGPointZero);
        const auto shown = grid->visibleIndexPaths().size();
        if (shown > 0) ++runsWithCells;
        benchmark::DoNotOptimize(shown);
    }
    // 9,960 items run far past one screen; the top of the grid shows cells.
    if (end <= 0 || steps == 0 || runsWithCells != static_cast<int64_t>(state.iterations()) ||
        grid->createdCellCount() == 0)
        state.SkipWithError("the grid has no length to scroll or showed no cells");
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["time/step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["cells made"] = static_cast<double>(grid->createdCellCount());
}
BENCHMARK(BM_OptionGridFullScroll)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
