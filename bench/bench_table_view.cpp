// Scrolling a long table: a 10,000-row table with varying row heights stepped
// through its whole length, a few points per step, with the cells configured
// by the data source at every step (as scrolling on the device does), and the
// cost of reloading it (every height asked again).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSmoke.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UITableView.h"

namespace {

const NSInteger kRows = benchSize<NSInteger>(10000, 300);

struct VariableRows : UITableViewDataSource, UITableViewDelegate {
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return kRows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row", ip);
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        if (auto detail = cell->detailTextLabel()) detail->setText(std::to_string(ip.row % 97));
        return cell;
    }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath ip) override { return 44 + (ip.row * 37 % 5) * 11; }
};

struct Table {
    std::shared_ptr<VariableRows> rows = std::make_shared<VariableRows>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    Table() {
        PlatformClock::useManualClock();
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, id); },
            "row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->layoutIfNeeded();
    }
};

void BM_ScrollWholeTable(benchmark::State& state) {
    Table t;
    const CGFloat step = static_cast<CGFloat>(state.range(0));
    const CGFloat end = t.table->contentSize().height - t.table->bounds().size.height;
    int64_t steps = 0;
    int64_t stepsWithRows = 0;
    for (auto _ : state) {
        for (CGFloat y = 0; y <= end; y += step) {
            t.table->setContentOffset(CGPointMake(0, y));
            ++steps;
        }
        const auto shown = t.table->visibleCells().size();
        if (shown > 0) ++stepsWithRows;
        benchmark::DoNotOptimize(shown);
    }
    // Rows of 44 to 88 points fill a 667-point table: the last step shows some, the content runs the whole length.
    if (end <= 0 || steps == 0 || stepsWithRows != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("the scroll showed no rows or the table has no length");
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollWholeTable)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ReloadData(benchmark::State& state) {
    Table t;
    for (auto _ : state) t.table->reloadData();
    t.table->layoutIfNeeded();
    // The content is every row's height summed: 10,000 rows of at least 44 points.
    if (t.table->numberOfRowsInSection(0) != kRows || t.table->contentSize().height < 44.0 * kRows ||
        t.table->visibleCells().empty())
        state.SkipWithError("the reload did not bring back every row");
}
BENCHMARK(BM_ReloadData)->Unit(benchmark::kMillisecond);

}  // namespace
