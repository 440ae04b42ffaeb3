#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

void showInfoWithStatus(const std::string& status) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNProgressHUD::showImage(UIImage::imageNamed("ic_notification_alert"), status);
}

void zun_showNetworkFailure() {
    ZUN_ASSERT_MAIN_THREAD();
    if (NetworkReachabilityManager::sharedManager()->isReachable()) {
        ZUNProgressHUD::showErrorWithStatus(std::string(kZUNNetworkWeakMessage));
    } else {
        showInfoWithStatus(kZUNNoNetworkMessage);
    }
}

bool zun_checkAndShowNetworkFailure() {
    ZUN_ASSERT_MAIN_THREAD();
    if (NetworkReachabilityManager::sharedManager()->isReachable()) return false;
    zun_showNetworkFailure();
    return true;
}
