#pragma once

#include <string>

// The failure text of the lists, by the shared reachability monitor of the
// moment: "网络不给力，请稍候" while the network is reachable, else
// "最遥远的距离，就是没有网络".
inline constexpr const char* ZUNWeakNetworkText = "网络不给力，请稍候";
inline constexpr const char* ZUNNoNetworkLoadingText = "最遥远的距离，就是没有网络";

bool zun_isNetworkReachable();
std::string zun_reachabilityFailureText();
