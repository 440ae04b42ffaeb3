#pragma once
// CPU time of the whole process (every thread), for benchmarks whose work runs
// on threads other than the benchmark's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

// User and system CPU seconds of this process so far (all its threads).
inline double benchProcessCPUSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The counter "cpu_ms": the process's CPU milliseconds per iteration.
inline void benchReportProcessCPU(benchmark::State& state, double seconds) {
    if (state.iterations() == 0) return;
    state.counters["cpu_ms"] = seconds * 1000 / static_cast<double>(state.iterations());
}
