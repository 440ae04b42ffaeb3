// Notification delivery and user-defaults write latency.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"

namespace {

void BM_PostToObservers(benchmark::State& state) {
    benchSandbox();
    auto center = std::make_shared<NSNotificationCenter>();
    std::vector<std::shared_ptr<NSObject>> observers;
    long delivered = 0;
    for (long i = 0; i < state.range(0); ++i) {
        observers.push_back(std::make_shared<NSObject>());
        center->addObserver(
            observers.back(), [&delivered](const NSNotification&) { ++delivered; }, "Bench");
    }
    // Observers of other names are passed over.
    for (int i = 0; i < 50; ++i) {
        observers.push_back(std::make_shared<NSObject>());
        center->addObserver(
            observers.back(), [](const NSNotification&) {}, "Other");
    }
    const Json userInfo = {{"status", 2}};
    for (auto _ : state) center->postNotificationName("Bench", nullptr, userInfo);
    state.counters["deliveries/s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PostToObservers)->Arg(1)->Arg(10)->Arg(100);

void BM_UserDefaultsSetAndSynchronize(benchmark::State& state) {
    benchSandbox();
    NSUserDefaults::resetStandardUserDefaults();
    std::filesystem::remove(NSUserDefaults::standardUserDefaults()->path());
    NSUserDefaults::resetStandardUserDefaults();
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Other entries already stored: every write rewrites the whole file.
    for (long i = 0; i < state.range(0); ++i)
        defaults->setObject(Json{{"version", i}, {"path", "config/file" + std::to_string(i) + ".json"}},
                            "entry" + std::to_string(i));
    long n = 0;
    for (auto _ : state) {
        defaults->setInteger(++n, "ZUNPhotoPickerViewControllerPhotoCountKey");
        if (!defaults->synchronize()) state.SkipWithError("synchronize failed");
    }
}
BENCHMARK(BM_UserDefaultsSetAndSynchronize)
    ->Apply([](benchmark::internal::Benchmark* family) {
        benchArgs(family, {0, 100, 1000}, 100);
    })
    ->Unit(benchmark::kMicrosecond);

}  // namespace
