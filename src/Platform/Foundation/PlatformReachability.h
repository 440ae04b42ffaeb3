#pragma once

// The network's reachability as the device reports it; tests and the app
// host set it. The default is reachable over Wi-Fi.
//
// Each change of status posts PlatformReachabilityDidChangeNotification on the
// default notification center, synchronously on the thread that set it, with
// object null and user info {PlatformReachabilityNotificationStatusItem:
// the new status as an integer}. Setting the current status posts nothing.
enum PlatformReachabilityStatus : int {
    PlatformReachabilityStatusUnknown = -1,
    PlatformReachabilityStatusNotReachable = 0,
    PlatformReachabilityStatusReachableViaWWAN = 1,
    PlatformReachabilityStatusReachableViaWiFi = 2,
};

inline constexpr const char* PlatformReachabilityDidChangeNotification = "PlatformReachabilityDidChangeNotification";
inline constexpr const char* PlatformReachabilityNotificationStatusItem = "PlatformReachabilityNotificationStatusItem";

class PlatformReachability {
public:
    static PlatformReachabilityStatus status();
    static void setStatus(PlatformReachabilityStatus status);

    static bool isReachable();
    static bool isReachableViaWWAN();
    static bool isReachableViaWiFi();
};
