#include "Platform/Foundation/PlatformReachability.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSNotificationCenter.h"

namespace {
std::mutex gReachabilityMutex;
PlatformReachabilityStatus gStatus = PlatformReachabilityStatusReachableViaWiFi;
PlatformDataNetworkType gCellularGeneration = PlatformDataNetworkType4G;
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

PlatformDataNetworkType PlatformReachability::cellularGeneration() {
    std::lock_guard<std::mutex> lock(gReachabilityMutex);
    return gCellularGeneration;
}

void PlatformReachability::setCellularGeneration(PlatformDataNetworkType generation) {
    if (generation != PlatformDataNetworkType2G && generation != PlatformDataNetworkType3G &&
        generation != PlatformDataNetworkType4G) {
        return;
    }
    std::lock_guard<std::mutex> lock(gReachabilityMutex);
    gCellularGeneration = generation;
}

PlatformDataNetworkType PlatformReachability::dataNetworkType() {
    switch (status()) {
        case PlatformReachabilityStatusReachableViaWiFi:
            return PlatformDataNetworkTypeWiFi;
        case PlatformReachabilityStatusReachableViaWWAN:
            return cellularGeneration();
        default:
            return PlatformDataNetworkTypeNone;
    }
}

const char* PlatformReachability::dataNetworkTypeName(PlatformDataNetworkType type) {
    switch (type) {
        case PlatformDataNetworkType2G:
            return "2G";
        case PlatformDataNetworkType3G:
            return "3G";
        case PlatformDataNetworkType4G:
            return "4G";
        case PlatformDataNetworkTypeWiFi:
            return "WIFI";
        default:
            return "";
    }
}
