#pragma once
// The smoke form of a benchmark: with ZUN_BENCH_SMOKE=1 in the environment
// (the bench smoke step, scripts/bench --smoke-run) every case runs its least
// work once, still checking that the project side did it, so that a benchmark
// that can no longer do its work fails the step. Its figures mean nothing.
//   BENCHMARK(BM_X)->Iterations(benchIterations(20));
//   const int articles = benchSize(1000, 50);
#include <cstdlib>
#include <cstring>
#include <initializer_list>

inline bool benchSmoke() {
    static const bool smoke = [] {
        const char* value = std::getenv("ZUN_BENCH_SMOKE");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return smoke;
}

// A size of a case's work: full when measured, smoke in the smoke form.
template <class T>
T benchSize(T full, T smoke) {
    return benchSmoke() ? smoke : full;
}

// A case's fixed number of iterations: one in the smoke form.
inline long benchIterations(long full) {
    return benchSmoke() ? 1 : full;
}

// A case's least measuring time in seconds: the least there is in the smoke form.
inline double benchMinTime(double full) {
    return benchSmoke() ? 0.001 : full;
}

// Gives a case (a Google Benchmark family) its arguments: every one when
// measured, those up to smokeLargest alone in the smoke form.
//   BENCHMARK(BM_X)->Apply([](benchmark::internal::Benchmark* b) { benchArgs(b, {10, 100, 1000}, 100); });
template <class Family>
Family* benchArgs(Family* family, std::initializer_list<long> args, long smokeLargest) {
    for (const long arg : args)
        if (!benchSmoke() || arg <= smokeLargest) family->Arg(arg);
    return family;
}
