#include "RunLoopPump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "Platform/Foundation/PlatformClock.h"

void runUntilIdle() {
    NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
}

bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    const auto loop = NSRunLoop::mainRunLoop();
    for (;;) {
        loop->runUntilIdle(NSDefaultRunLoopMode);
        if (predicate()) return true;
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        // Wakes early for blocks posted to the main queue; otherwise looks
        // at the predicate again shortly (background work may change it).
        loop->runMode(NSDefaultRunLoopMode, std::min(left, 0.005));
    }
}

void advance(double seconds) {
    if (!PlatformClock::isManual()) {
        ADD_FAILURE() << "advance() needs the manual clock (PlatformTest switches to it)";
        return;
    }
    PlatformClock::advance(seconds);
}

bool advanceUntil(const std::function<bool()>& done, double seconds, double step, double timeoutSeconds) {
    for (double moved = 0;; moved += step) {
        if (!PlatformRunUntilQuiet(timeoutSeconds)) return false;
        if (done()) return true;
        if (moved + step / 2 > seconds) return false;
        advance(step);
    }
}

bool settle(const std::function<bool()>& ended, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (!runUntil(ended, timeoutSeconds)) return false;
    const double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - start).count();
    return PlatformRunUntilQuiet(std::max(left, 0.1));
}

bool settleWhileHeld(std::size_t heldTransfers, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(0.0, timeoutSeconds)));
    const auto loop = NSRunLoop::mainRunLoop();
    // As PlatformRunUntilQuiet, with the held transfers left out: two passes
    // in a row that ran nothing while nothing else was under way.
    for (int quietPasses = 0;;) {
        const auto seen = PlatformActivity::count();
        const bool ran = loop->runUntilIdle(NSDefaultRunLoopMode);
        const bool underWay =
            PlatformURLLoader::sharedTransferCount() > heldTransfers || PlatformDispatchBusyCount() > 0;
        if (!ran && !underWay) {
            if (++quietPasses >= 2) return true;
            continue;
        }
        quietPasses = 0;
        if (Clock::now() >= deadline) return false;
        if (!ran) PlatformActivity::waitForChange(seen, deadline);
    }
}

bool runOffMain(std::function<void()> work, double timeoutSeconds) {
    // Held by the block too: a call that outlives the wait finds it still there.
    auto done = std::make_shared<std::atomic<bool>>(false);
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [done, work = std::move(work)] {
        work();
        *done = true;
    });
    return runUntil([&] { return done->load(); }, timeoutSeconds);
}

bool drainQueue(const dispatch_queue_t& queue, double timeoutSeconds) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    dispatch_async(queue, [done] { *done = true; });
    if (!runUntil([&] { return done->load(); }, timeoutSeconds)) return false;
    runUntilIdle();
    return true;
}
