// Style sheets: reading values from the shared sheet after creation against
// reading the same kinds of value from a plain struct in the same run (goal:
// within 2×).
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSandbox.h"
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

}  // namespace
