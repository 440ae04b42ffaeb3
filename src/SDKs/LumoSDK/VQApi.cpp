#include "SDKs/LumoSDK/VQApi.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"

bool VQApi::registerApp(const std::string& appID) {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->registerApp(appID);
}
bool VQApi::isVQAppInstalled() {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->isVQAppInstalled();
}
bool VQApi::isVQAppSupportApi() {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->isVQAppSupportApi();
}
bool VQApi::isVQAppSupportOAuth() {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->isVQAppSupportOAuth();
}
bool VQApi::isVQAppSupportFav() {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->isVQAppSupportFav();
}
bool VQApi::openVQApp() {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->openVQApp();
}
bool VQApi::sendReq(const std::shared_ptr<VQBaseReq>& request) {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->sendReq(request, true);
}
bool VQApi::sendResp(const std::shared_ptr<VQBaseResp>& response) {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->sendResp(response, true);
}
bool VQApi::handleOpenURL(const NSURL& url, VQApiDelegate& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    return VQAPIManager::sharedManager()->handleOpenURL(url, delegate);
}
