#include "SDKs/CorvaneShare/CorvaneShareManager.h"

// The messenger's share SDK is not in this build yet: its targets are not
// available (no app to hand a message to, nothing comes back).

void CorvaneShareManager::setLumoAPPKey(const std::string& key) {
    (void)key;
}

bool CorvaneShareManager::isLumoAppInstalled() {
    return false;
}

bool CorvaneShareManager::shareContentToLumo(const CorvaneShareData& data, int scene) {
    (void)data, (void)scene;
    return false;
}

bool CorvaneShareManager::handleLumoOpenURL(const NSURL& url, const std::shared_ptr<CorvaneShareManager>& manager) {
    (void)url, (void)manager;
    return false;
}
