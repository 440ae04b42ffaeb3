#include "Platform/CFNetwork/PlatformQuiet.h"

#include <chrono>

#include "Platform/CFNetwork/PlatformURLLoader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

bool PlatformRunUntilQuiet(double timeoutSeconds) {
    ZUN_ASSERT_MAIN_THREAD();
    auto loop = NSRunLoop::mainRunLoop();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int quietTurns = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        loop->runUntilIdle(NSDefaultRunLoopMode);
        const bool busy = PlatformURLLoader::shared().transferCount() > 0 || PlatformDispatchBusyCount() > 0;
        loop->runMode(NSDefaultRunLoopMode, 0.02);
        quietTurns = busy ? 0 : quietTurns + 1;
        if (quietTurns >= 3) {
            loop->runUntilIdle(NSDefaultRunLoopMode);
            return true;
        }
    }
    return false;
}
