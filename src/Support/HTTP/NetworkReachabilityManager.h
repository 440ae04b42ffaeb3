#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/Foundation/NSObject.h"

// Reachability states (the numbers are part of the notification's user info).
enum NetworkReachabilityStatus : int {
    NetworkReachabilityStatusUnknown = -1,
    NetworkReachabilityStatusNotReachable = 0,
    NetworkReachabilityStatusReachableViaWWAN = 1,
    NetworkReachabilityStatusReachableViaWiFi = 2,
};

// Posted on the main queue, with the manager as object and user info
// {NetworkReachabilityNotificationStatusItem: the status as an integer}.
inline constexpr const char* NetworkReachabilityDidChangeNotification = "NetworkReachabilityDidChangeNotification";
inline constexpr const char* NetworkReachabilityNotificationStatusItem = "NetworkReachabilityNotificationStatusItem";

// Follows the device's reachability (PlatformReachability) while monitoring.
//
// The status is Unknown until monitoring starts; startMonitoring takes the
// device's status at once (isReachable answers it right away) and delivers
// it; afterwards every change is delivered. A delivery runs the status-change
// block and posts NetworkReachabilityDidChangeNotification, both on the main
// queue, in the order of the changes. Stopping keeps the last status.
//
// The process-wide monitor is sharedManager(); the first request-operation
// manager that needs reachability starts it (see HTTPRequestOperationManager).
class NetworkReachabilityManager : public NSObject {
public:
    NetworkReachabilityManager();
    ~NetworkReachabilityManager() override;

    static std::shared_ptr<NetworkReachabilityManager> sharedManager();

    NetworkReachabilityStatus networkReachabilityStatus() const { return status_.load(); }
    bool isReachable() const { return isReachableViaWWAN() || isReachableViaWiFi(); }
    bool isReachableViaWWAN() const { return status_.load() == NetworkReachabilityStatusReachableViaWWAN; }
    bool isReachableViaWiFi() const { return status_.load() == NetworkReachabilityStatusReachableViaWiFi; }

    bool isMonitoring() const;
    // Starting again restarts (and delivers the current status again).
    void startMonitoring();
    void stopMonitoring();

    void setReachabilityStatusChangeBlock(std::function<void(NetworkReachabilityStatus)> block);

private:
    void update(bool always);
    void deliver(NetworkReachabilityStatus status);

    mutable std::mutex mutex_;
    std::atomic<NetworkReachabilityStatus> status_{NetworkReachabilityStatusUnknown};
    std::shared_ptr<NSObject> observer_;
    std::function<void(NetworkReachabilityStatus)> block_;
};
