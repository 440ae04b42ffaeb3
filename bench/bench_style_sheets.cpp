// Style sheets: reading values from the shared sheet after creation against
// reading the same kinds of value from a plain struct in the same run (goal:
// within 2×); and reads in the shape of the call sites, each asking the class
// for its shared sheet (ZUNStyleSheet::currentStyleSheet()->value(), and the
// same through an area sheet), against a static struct read the same way
// (goal: within 1.3× a read).
#include <benchmark/benchmark.h>

#include <memory>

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

// Four values a read each, as views read them: three lengths and a colour.
void BM_StyleSheetCallSiteReads(benchmark::State& state) {
    styleBenchSandbox();
    (void)ZUNStyleSheet::currentStyleSheet();
    for (auto _ : state) {
        benchmark::ClobberMemory();
        CGFloat sum = ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin() +
                      ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing3() +
                      ZUNStyleSheet::currentStyleSheet()->defaultCornerRadius();
        const auto& color = ZUNStyleSheet::currentStyleSheet()->colorOfBackground();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    }
    state.SetLabel("4 reads");
}
BENCHMARK(BM_StyleSheetCallSiteReads);

// Two of the area's own values and two base values through the area sheet.
void BM_AreaStyleSheetCallSiteReads(benchmark::State& state) {
    styleBenchSandbox();
    (void)ZUNHomepageStyleSheet::currentStyleSheet();
    for (auto _ : state) {
        benchmark::ClobberMemory();
        CGFloat sum = ZUNHomepageStyleSheet::currentStyleSheet()->heightOfBottomView() +
                      ZUNHomepageStyleSheet::currentStyleSheet()->heightOfHeaderView() +
                      ZUNHomepageStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();
        const auto& color = ZUNHomepageStyleSheet::currentStyleSheet()->colorOfBackground();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    }
    state.SetLabel("4 reads");
}
BENCHMARK(BM_AreaStyleSheetCallSiteReads);

PlainValues staticValues;  // made before main: no first-use check

void BM_StaticStructCallSiteReads(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::ClobberMemory();
        CGFloat sum = staticValues.margin + staticValues.spacing + staticValues.cornerRadius;
        const auto& color = staticValues.color;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(color.get());
    }
    state.SetLabel("4 reads");
}
BENCHMARK(BM_StaticStructCallSiteReads);

}  // namespace
