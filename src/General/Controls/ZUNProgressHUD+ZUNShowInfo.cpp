#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"

#include "Platform/UIKit/UIImage.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

void showInfoWithStatus(const std::string& status) {
    ZUNProgressHUD::showImage(UIImage::imageNamed("ic_notification_alert"), status);
}

void zun_showNetworkFailure() {
    if (NetworkReachabilityManager::sharedManager()->isReachable()) {
        ZUNProgressHUD::showErrorWithStatus(std::string(kZUNNetworkWeakMessage));
    } else {
        showInfoWithStatus(kZUNNoNetworkMessage);
    }
}

bool zun_checkAndShowNetworkFailure() {
    if (NetworkReachabilityManager::sharedManager()->isReachable()) return false;
    zun_showNetworkFailure();
    return true;
}
