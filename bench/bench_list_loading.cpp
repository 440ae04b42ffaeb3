// The load-more footer's and the pull-to-refresh header's share of one
// content-offset change on a 1,000-row table: the table stepped through its
// whole length 10 points at a time, once bare and once with both installed
// (their offset observers run at every step), and the observers alone on a
// plain scroll view of the same length. The per-step difference is what the
// two observers cost.
#include <benchmark/benchmark.h>

#include <string>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"

namespace {

constexpr NSInteger kListLoadingRows = 1000;
constexpr CGFloat kListLoadingRowHeight = 44;

struct ListLoadingRows : UITableViewDataSource, UITableViewDelegate {
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return kListLoadingRows; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row", ip);
        cell->textLabel()->setText("Row " + std::to_string(ip.row));
        return cell;
    }
};

struct ListLoadingTable {
    std::shared_ptr<ListLoadingRows> rows = std::make_shared<ListLoadingRows>();
    std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
    explicit ListLoadingTable(bool withFooterAndHeader) {
        PlatformClock::useManualClock();
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, id); },
            "row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->layoutIfNeeded();
        if (withFooterAndHeader) {
            zun_addPullToRefreshHandler(*table, [] {});
            zun_addInfiniteScrollingHandler(*table, [] {});
            // Automatic firing off, so every step runs the whole check and
            // the state stays normal.
            setZun_estimatedScreenHeightMutiplierPerBatch(*table, 0);
        }
    }
};

void scrollListLoadingView(benchmark::State& state, UIScrollView& view) {
    const CGFloat end = view.contentSize().height - view.bounds().size.height - 1;
    int64_t steps = 0;
    for (auto _ : state) {
        for (CGFloat y = 0; y <= end; y += 10) {
            view.setContentOffset(CGPointMake(0, y));
            ++steps;
        }
    }
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // 1,000 rows run far past one screen, and the last step's offset was kept (not pulled back to the top).
    if (end <= 0 || steps == 0 || view.contentOffset().y < end - 10)
        state.SkipWithError("the view has no length to scroll or did not keep the offsets set");
}

void BM_TableScrollBare(benchmark::State& state) {
    ListLoadingTable t(false);
    scrollListLoadingView(state, *t.table);
}
BENCHMARK(BM_TableScrollBare)->Unit(benchmark::kMillisecond);

void BM_TableScrollWithFooterAndHeader(benchmark::State& state) {
    ListLoadingTable t(true);
    scrollListLoadingView(state, *t.table);
}
BENCHMARK(BM_TableScrollWithFooterAndHeader)->Unit(benchmark::kMillisecond);

// The observers with nothing else to do: a plain scroll view of the table's
// length.
void BM_FooterAndHeaderObserversOnly(benchmark::State& state) {
    PlatformClock::useManualClock();
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
    scroll->setContentSize(CGSizeMake(375, kListLoadingRows * kListLoadingRowHeight));
    zun_addPullToRefreshHandler(*scroll, [] {});
    zun_addInfiniteScrollingHandler(*scroll, [] {});
    setZun_estimatedScreenHeightMutiplierPerBatch(*scroll, 0);
    scrollListLoadingView(state, *scroll);
}
BENCHMARK(BM_FooterAndHeaderObserversOnly)->Unit(benchmark::kMillisecond);

void BM_PlainScrollViewOnly(benchmark::State& state) {
    PlatformClock::useManualClock();
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
    scroll->setContentSize(CGSizeMake(375, kListLoadingRows * kListLoadingRowHeight));
    scrollListLoadingView(state, *scroll);
}
BENCHMARK(BM_PlainScrollViewOnly)->Unit(benchmark::kMillisecond);

}  // namespace
