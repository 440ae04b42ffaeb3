#include "SDKs/LumoSDK/VQApi.h"

#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"

bool VQApi::registerApp(const std::string& appID) {
    return VQAPIManager::sharedManager()->registerApp(appID);
}
bool VQApi::isVQAppInstalled() {
    return VQAPIManager::sharedManager()->isVQAppInstalled();
}
bool VQApi::isVQAppSupportApi() {
    return VQAPIManager::sharedManager()->isVQAppSupportApi();
}
bool VQApi::isVQAppSupportOAuth() {
    return VQAPIManager::sharedManager()->isVQAppSupportOAuth();
}
bool VQApi::isVQAppSupportFav() {
    return VQAPIManager::sharedManager()->isVQAppSupportFav();
}
bool VQApi::openVQApp() {
    return VQAPIManager::sharedManager()->openVQApp();
}
bool VQApi::sendReq(const std::shared_ptr<VQBaseReq>& request) {
    return VQAPIManager::sharedManager()->sendReq(request, true);
}
bool VQApi::sendResp(const std::shared_ptr<VQBaseResp>& response) {
    return VQAPIManager::sharedManager()->sendResp(response, true);
}
bool VQApi::handleOpenURL(const NSURL& url, VQApiDelegate& delegate) {
    return VQAPIManager::sharedManager()->handleOpenURL(url, delegate);
}
