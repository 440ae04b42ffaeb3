#pragma once
#include <string>

// The app's additions to the progress HUD: an info message with the alert
// icon and the network-failure message every failed request shows. Whether
// the network is reachable comes from the HTTP client's shared reachability
// monitor (the HTTP layer starts it). Main thread only.

inline constexpr const char* kZUNNetworkWeakMessage = "网络不给力，请稍候";
inline constexpr const char* kZUNNoNetworkMessage = "最遥远的距离，就是没有网络";

// The status with the image "ic_notification_alert".
void showInfoWithStatus(const std::string& status);
// Reachable: the error message kZUNNetworkWeakMessage; otherwise the info
// message kZUNNoNetworkMessage.
void zun_showNetworkFailure();
// Reachable: false and nothing shown. Not reachable: the no-network message
// and true.
bool zun_checkAndShowNetworkFailure();
