#include "RunLoopPump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/Foundation/NSRunLoop.h"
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

bool settle(const std::function<bool()>& ended, double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (!runUntil(ended, timeoutSeconds)) return false;
    const double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - start).count();
    return PlatformRunUntilQuiet(std::max(left, 0.1));
}
