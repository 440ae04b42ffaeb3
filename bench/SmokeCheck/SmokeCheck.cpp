// The bench smoke step's own check (scripts/bench --self-test): three cases,
// run one at a time with --benchmark_filter. One does its work and says so,
// one cannot (its check fails, SkipWithError), one crashes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

// Sums a few numbers and checks the sum, as a benchmark checks its work.
void smokeCheckSum(benchmark::State& state, long expected) {
    std::vector<long> numbers(100);
    std::iota(numbers.begin(), numbers.end(), 1);
    long sum = 0;
    for (auto _ : state) {
        sum = std::accumulate(numbers.begin(), numbers.end(), 0L);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != expected) state.SkipWithError("the sum is not what the numbers add up to");
}

void BM_SmokeCheckDoesItsWork(benchmark::State& state) {
    smokeCheckSum(state, 5050);
}
void BM_SmokeCheckFailsItsCheck(benchmark::State& state) {
    smokeCheckSum(state, 5051);
}
void BM_SmokeCheckCrashes(benchmark::State& state) {
    for (auto _ : state) std::abort();
}

}  // namespace

BENCHMARK(BM_SmokeCheckDoesItsWork);
BENCHMARK(BM_SmokeCheckFailsItsCheck);
BENCHMARK(BM_SmokeCheckCrashes);
