#include "Platform/CFNetwork/PlatformQuiet.h"

#include <algorithm>
#include <chrono>

#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

bool PlatformRunUntilQuiet(double timeoutSeconds) {
    return PlatformRunUntilQuiet(timeoutSeconds, nullptr);
}

bool PlatformRunUntilQuiet(double timeoutSeconds, const std::function<bool()>& busy) {
    ZUN_ASSERT_MAIN_THREAD();
    using Clock = std::chrono::steady_clock;
    auto loop = NSRunLoop::mainRunLoop();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::max(timeoutSeconds, 0.0)));
    const auto underWay = [&busy] {
        return PlatformURLLoader::shared().transferCount() > 0 || PlatformDispatchBusyCount() > 0 || (busy && busy());
    };
    int quietPasses = 0;
    for (;;) {
        // Read before the pass: whatever moves on during or after it changes
        // the count, and the wait below then returns at once.
        const auto seen = PlatformActivity::count();
        const bool ran = loop->runUntilIdle(NSDefaultRunLoopMode);
        if (!ran && !underWay()) {
            if (++quietPasses >= 2) return true;
            continue;
        }
        quietPasses = 0;
        if (Clock::now() >= deadline) return false;
        if (ran) continue;
        auto until = deadline;
        if (!PlatformClock::isManual()) until = std::min(until, Clock::now() + std::chrono::milliseconds(20));
        PlatformActivity::waitForChange(seen, until);
    }
}
