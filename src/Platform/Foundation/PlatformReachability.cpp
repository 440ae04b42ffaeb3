#include "Platform/Foundation/PlatformReachability.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSNotificationCenter.h"

namespace {
std::mutex gReachabilityMutex;
PlatformReachabilityStatus gStatus = PlatformReachabilityStatusReachableViaWiFi;
}  // namespace

PlatformReachabilityStatus PlatformReachability::status() {
    std::lock_guard<std::mutex> lock(gReachabilityMutex);
    return gStatus;
}

void PlatformReachability::setStatus(PlatformReachabilityStatus status) {
    {
        std::lock_guard<std::mutex> lock(gReachabilityMutex);
        if (gStatus == status) return;
        gStatus = status;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(
        PlatformReachabilityDidChangeNotification, nullptr,
        Json{{PlatformReachabilityNotificationStatusItem, static_cast<int>(status)}});
}

bool PlatformReachability::isReachable() {
    return isReachableViaWWAN() || isReachableViaWiFi();
}
bool PlatformReachability::isReachableViaWWAN() {
    return status() == PlatformReachabilityStatusReachableViaWWAN;
}
bool PlatformReachability::isReachableViaWiFi() {
    return status() == PlatformReachabilityStatusReachableViaWiFi;
}
