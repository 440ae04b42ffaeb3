#include "Platform/ThirdParty/Social/WeiboSDK.h"

#include <nlohmann/json.hpp>

#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"

namespace {

std::string& weiboRegisteredAppKey() {
    static std::string key;
    return key;
}

constexpr const char* kWeiboAppScheme = "sinaweibo";

}  // namespace

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage(
    std::shared_ptr<WBMessageObject> message) {
    auto request = std::make_shared<WBSendMessageToWeiboRequest>();
    request->message = std::move(message);
    return request;
}

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage(
    std::shared_ptr<WBMessageObject> message, std::shared_ptr<WBAuthorizeRequest> authInfo,
    std::optional<std::string> accessToken) {
    auto request = requestWithMessage(std::move(message));
    request->authRequest = std::move(authInfo);
    request->accessToken = std::move(accessToken);
    return request;
}

bool WeiboSDK::registerApp(const std::string& appKey) {
    if (appKey.empty()) return false;
    weiboRegisteredAppKey() = appKey;
    return true;
}

std::string WeiboSDK::registeredAppKey() {
    return weiboRegisteredAppKey();
}

bool WeiboSDK::isWeiboAppInstalled() {
    return PlatformSocialExchange::canOpenScheme(kWeiboAppScheme);
}

bool WeiboSDK::sendRequest(const std::shared_ptr<WBBaseRequest>& request) {
    using namespace PlatformSocialExchange;
    const auto send = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(request);
    if (!send || !send->message || weiboRegisteredAppKey().empty()) return false;
    if (!isWeiboAppInstalled()) return false;  // the web page in its place is not built
    Json message = Json::object();
    if (send->message->text) message["text"] = *send->message->text;
    if (send->message->imageObject) message["imageData"] = bytesValue(send->message->imageObject->imageData);
    if (const auto& page = send->message->mediaObject) {
        Json webpage = Json::object();
        if (page->objectID) webpage["objectID"] = *page->objectID;
        if (page->title) webpage["title"] = *page->title;
        if (page->description) webpage["description"] = *page->description;
        if (page->thumbnailData) webpage["thumbnailData"] = bytesValue(page->thumbnailData);
        if (page->webpageUrl) webpage["webpageUrl"] = *page->webpageUrl;
        message["webpage"] = std::move(webpage);
    }
    Json payload = {{"command", "sendRequest"}, {"appKey", weiboRegisteredAppKey()}, {"message", std::move(message)}};
    if (send->authRequest) {
        if (send->authRequest->redirectURI) payload["redirectURI"] = *send->authRequest->redirectURI;
        if (send->authRequest->scope) payload["scope"] = *send->authRequest->scope;
    }
    if (send->accessToken) payload["accessToken"] = *send->accessToken;
    if (!send->userInfo.is_null()) payload["userInfo"] = send->userInfo;
    return openApp(kWeiboAppScheme, "request", payload);
}

bool WeiboSDK::handleOpenURL(const NSURL& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
    using namespace PlatformSocialExchange;
    if (weiboRegisteredAppKey().empty()) return false;
    const auto payload = payloadOfURL(url, "wb" + weiboRegisteredAppKey());
    if (!payload) return false;
    const auto command = textOf(*payload, "command");
    const auto code = integerOf(*payload, "statusCode");
    if (!code || (command != "sendResponse" && command != "authorizeResponse")) return false;
    auto auth = std::make_shared<WBAuthorizeResponse>();
    auth->statusCode = static_cast<int>(*code);
    auth->accessToken = textOf(*payload, "accessToken");
    auth->userID = textOf(*payload, "userID");
    const auto info = payload->find("requestUserInfo");
    const Json requestUserInfo = info != payload->end() && info->is_object() ? *info : Json(nullptr);
    std::shared_ptr<WBBaseResponse> response;
    if (command == "authorizeResponse") {
        response = auth;
    } else {
        auto sent = std::make_shared<WBSendMessageToWeiboResponse>();
        sent->statusCode = auth->statusCode;
        if (auth->accessToken) sent->authResponse = auth;
        response = sent;
    }
    response->requestUserInfo = requestUserInfo;
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}
