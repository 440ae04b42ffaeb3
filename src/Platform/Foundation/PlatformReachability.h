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

// The kind of data network the status bar shows (its values, as the status
// bar's network item reports them).
enum PlatformDataNetworkType : int {
    PlatformDataNetworkTypeNone = 0,
    PlatformDataNetworkType2G = 1,
    PlatformDataNetworkType3G = 2,
    PlatformDataNetworkType4G = 3,
    PlatformDataNetworkTypeWiFi = 5,
};

class PlatformReachability {
public:
    static PlatformReachabilityStatus status();
    static void setStatus(PlatformReachabilityStatus status);

    static bool isReachable();
    static bool isReachableViaWWAN();
    static bool isReachableViaWiFi();

    // What the status bar shows: none while not reachable (or unknown), Wi-Fi
    // over Wi-Fi, and the cellular generation (settable, default 4G) over
    // the cellular network.
    static PlatformDataNetworkType dataNetworkType();
    static PlatformDataNetworkType cellularGeneration();
    // 2G, 3G or 4G; other values are ignored.
    static void setCellularGeneration(PlatformDataNetworkType generation);
    // "2G", "3G", "4G", "WIFI" or "" for none.
    static const char* dataNetworkTypeName(PlatformDataNetworkType type);
};
