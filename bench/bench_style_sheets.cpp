// Style sheets: reading values from the shared sheet after creation against
// reading the same kinds of value from a plain struct in the same run (goal:
// within 2×); and reads in the shape of the call sites, each asking the class
// for its shared sheet (ZUNStyleSheet::currentStyleSheet()->value(), and the
// same through an area sheet), against a static struct read the same way
// (goal: within 1.3× a read).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "BenchSandbox.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"

namespace {

BenchSandbox& styleBenchSandbox() {
    static BenchSandbox sandbox;
    return sandbox;
}

struct PlainValues {
    CGFloat margin = 17, spacing = 12, cornerRadius = 3;
    std::shared_ptr<int> color = std::make_shared<int>(1);
};

void BM_StyleSheetValueReads(benchmark::State& state) {
    styleBenchSandbox();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheet);
        CGFloat sum =
            sheet->lengthOfGlobalLeftRightMargin() + sheet->lengthOfHorizontalSpacing3() + sheet->defaultCornerRadius();
        const auto& color = sheet->colorOfBackground();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    }
    if (!sheet || sheet->lengthOfGlobalLeftRightMargin() <= 0 || !sheet->colorOfBackground())
        state.SkipWithError("the sheet has no margin or background colour");
}
BENCHMARK(BM_StyleSheetValueReads);

void BM_PlainStructReads(benchmark::State& state) {
    auto values = std::make_shared<PlainValues>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(values);
        CGFloat sum = values->margin + values->spacing + values->cornerRadius;
        const auto& color = values->color;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    }
}
BENCHMARK(BM_PlainStructReads);

// Reads in the shape of the call sites: each asks the class for its shared
// sheet and reads four values (three lengths and a colour), as a view's layout
// does. Sites call sites follow one another in an iteration, each after a
// compiler barrier (a new call site knows nothing of the one before). With one
// site an iteration the loop is six to ten instructions, and its time moved
// with where the linker placed it (the static struct's identical loop took
// 0.56 ns in one build and 1.09 ns in another; a sheet's loop of 50 bytes ran
// at 1.7 times its time where an instruction straddled a 64-byte line and at
// 1.1 where it did not): this file is built with its loops starting on 64-byte
// lines (bench/CMakeLists.txt), so a loop's time is its reads', not its
// placement's. Eight sites an iteration measure the reads over a longer loop.
template <int Sites, class Read>
void styleBenchCallSites(benchmark::State& state, Read read) {
    for (auto _ : state) {
        [&]<int... Site>(std::integer_sequence<int, Site...>) {
            (((void)Site, read()), ...);
        }
        (std::make_integer_sequence<int, Sites>{});
    }
    state.SetItemsProcessed(state.iterations() * Sites);
    state.SetLabel(std::to_string(Sites) + (Sites == 1 ? " call site" : " call sites") + " of 4 reads");
}

template <int Sites>
void BM_StyleSheetCallSiteReads(benchmark::State& state) {
    styleBenchSandbox();
    (void)ZUNStyleSheet::currentStyleSheet();
    styleBenchCallSites<Sites>(state, [] {
        benchmark::ClobberMemory();
        CGFloat sum = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin() +
                      ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing3() +
                      ZUNStyleSheet::currentStyleSheet()->defaultCornerRadius();
        const auto& color = ZUNStyleSheet::currentStyleSheet()->colorOfBackground();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    });
    if (ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin() <= 0 ||
        !ZUNStyleSheet::currentStyleSheet()->colorOfBackground())
        state.SkipWithError("the sheet has no margin or background colour");
}
BENCHMARK_TEMPLATE(BM_StyleSheetCallSiteReads, 1);
BENCHMARK_TEMPLATE(BM_StyleSheetCallSiteReads, 8);

// Two of the area's own values and two base values through the area sheet.
template <int Sites>
void BM_AreaStyleSheetCallSiteReads(benchmark::State& state) {
    styleBenchSandbox();
    (void)ZUNHomepageStyleSheet::currentStyleSheet();
    styleBenchCallSites<Sites>(state, [] {
        benchmark::ClobberMemory();
        CGFloat sum = ZUNHomepageStyleSheet::currentStyleSheet()->heightOfBottomView() +
                      ZUNHomepageStyleSheet::currentStyleSheet()->heightOfHeaderView() +
                      ZUNHomepageStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
        const auto& color = ZUNHomepageStyleSheet::currentStyleSheet()->colorOfBackground();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    });
    if (ZUNHomepageStyleSheet::currentStyleSheet()->heightOfBottomView() <= 0 ||
        !ZUNHomepageStyleSheet::currentStyleSheet()->colorOfBackground())
        state.SkipWithError("the area sheet has no bottom view height or background colour");
}
BENCHMARK_TEMPLATE(BM_AreaStyleSheetCallSiteReads, 1);
BENCHMARK_TEMPLATE(BM_AreaStyleSheetCallSiteReads, 8);

PlainValues staticValues;  // made before main: no first-use check

template <int Sites>
void BM_StaticStructCallSiteReads(benchmark::State& state) {
    styleBenchCallSites<Sites>(state, [] {
        benchmark::ClobberMemory();
        CGFloat sum = staticValues.margin + staticValues.spacing + staticValues.cornerRadius;
        const auto& color = staticValues.color;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    });
}
BENCHMARK_TEMPLATE(BM_StaticStructCallSiteReads, 1);
BENCHMARK_TEMPLATE(BM_StaticStructCallSiteReads, 8);

}  // namespace
