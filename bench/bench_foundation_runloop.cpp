// Main-queue throughput: blocks posted to the main queue and run by pumping
// the main run loop, posted from the main thread itself and from a worker.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"

namespace {

// Posts range(0) blocks from the main thread, then pumps until idle.
void BM_MainQueuePostAndPump_FromMain(benchmark::State& state) {
    const int64_t batch = state.range(0);
    const auto main = dispatch_get_main_queue();
    const auto loop = NSRunLoop::mainRunLoop();
    int64_t ran = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < batch; ++i) dispatch_async(main, [&ran] { ++ran; });
        loop->runUntilIdle(NSDefaultRunLoopMode);
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * batch);
    if (ran != static_cast<int64_t>(state.iterations()) * batch) state.SkipWithError("not every posted block ran");
}
BENCHMARK(BM_MainQueuePostAndPump_FromMain)->Arg(1)->Arg(100)->Arg(10000);

// A worker (a serial queue's thread) posts range(0) blocks while the main
// thread pumps (sleeping in runMode until blocks arrive).
void BM_MainQueuePostAndPump_FromWorker(benchmark::State& state) {
    const int64_t batch = state.range(0);
    const auto main = dispatch_get_main_queue();
    const auto worker = dispatch_queue_create("bench.worker", DISPATCH_QUEUE_SERIAL);
    const auto loop = NSRunLoop::mainRunLoop();
    int64_t ran = 0;
    for (auto _ : state) {
        const int64_t target = ran + batch;
        dispatch_async(worker, [main, batch, &ran] {
            for (int64_t i = 0; i < batch; ++i) dispatch_async(main, [&ran] { ++ran; });
        });
        while (ran < target) loop->runMode(NSDefaultRunLoopMode, 1.0);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    // Each block runs once: no more ran than were posted.
    if (ran != static_cast<int64_t>(state.iterations()) * batch)
        state.SkipWithError("the posted blocks did not each run once");
}
BENCHMARK(BM_MainQueuePostAndPump_FromWorker)->Arg(1)->Arg(100)->Arg(10000)->UseRealTime();

// A worker's dispatch_sync to the main queue while the main thread pumps: the
// round trip (post, wake the main loop, run, wake the worker).
void BM_MainQueueSyncRoundTrip_FromWorker(benchmark::State& state) {
    const int64_t batch = state.range(0);
    const auto main = dispatch_get_main_queue();
    const auto worker = dispatch_queue_create("bench.worker", DISPATCH_QUEUE_SERIAL);
    const auto loop = NSRunLoop::mainRunLoop();
    for (auto _ : state) {
        bool done = false;  // set on the main thread, which also wakes its loop
        dispatch_async(worker, [main, batch, &done] {
            for (int64_t i = 0; i < batch; ++i) dispatch_sync(main, [] {});
            dispatch_async(main, [&done] { done = true; });
        });
        while (!done) loop->runMode(NSDefaultRunLoopMode, 1.0);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MainQueueSyncRoundTrip_FromWorker)->Arg(100)->UseRealTime();

}  // namespace
