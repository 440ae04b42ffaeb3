#include "General/Lists/Loading/ZUNReachabilityText.h"

#include "Support/HTTP/NetworkReachabilityManager.h"

bool zun_isNetworkReachable() {
    return NetworkReachabilityManager::sharedManager()->isReachable();
}

std::string zun_reachabilityFailureText() {
    return zun_isNetworkReachable() ? ZUNWeakNetworkText : ZUNNoNetworkLoadingText;
}
