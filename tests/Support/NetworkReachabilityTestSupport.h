#pragma once

#include "Platform/Foundation/PlatformReachability.h"
#include "RunLoopPump.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

// Puts the device's network up (Wi-Fi) or down and waits until the shared
// reachability monitor, started here, says so: the screens and the request
// layer read that monitor, not the device. False when it did not follow within
// the timeout.
[[nodiscard]] inline bool setNetworkReachable(bool reachable, double timeoutSeconds = 5.0) {
    PlatformReachability::setStatus(reachable ? PlatformReachabilityStatusReachableViaWiFi
                                              : PlatformReachabilityStatusNotReachable);
    auto monitor = NetworkReachabilityManager::sharedManager();
    monitor->startMonitoring();
    return runUntil([&] { return monitor->isReachable() == reachable; }, timeoutSeconds);
}
