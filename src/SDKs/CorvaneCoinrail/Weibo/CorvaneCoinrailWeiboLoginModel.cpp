#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailUser.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboData.h"

std::shared_ptr<CorvaneCoinrailWeiboLoginModel> CorvaneCoinrailWeiboLoginModel::sharedModel() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CorvaneCoinrailWeiboLoginModel> shared =
        std::make_shared<CorvaneCoinrailWeiboLoginModel>();
    return shared;
}

void CorvaneCoinrailWeiboLoginModel::initWithAppkey(const std::string& key, const std::string& uri) {
    ZUN_ASSERT_MAIN_THREAD();
    WeiboSDK::registerApp(key);
    appkey = key;
    redirectURI = uri;
}

void CorvaneCoinrailWeiboLoginModel::sinaWeiboLogin(LoginSuccess success, LoginFailure failure) {
    ZUN_ASSERT_MAIN_THREAD();
    loginSuccessBlock = std::move(success);
    loginFailureBlock = std::move(failure);
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    config->weiboStatus = 1;
    auto request = WBAuthorizeRequest::request();
    request->redirectURI = redirectURI;
    request->scope = "all";
    request->userInfo = Json{{"SSO_From", "CorvaneCoinrailWeiboLoginViewController"}};
    if (WeiboSDK::sendRequest(request)) return;
    // Nothing will answer: the login ends here instead of waiting for ever.
    CorvaneCoinrailLog::debug("weibo authorize request could not be sent");
    config->weiboStatus = 0;
    if (loginFailureBlock) loginFailureBlock(kLoginFailed);
}

bool CorvaneCoinrailWeiboLoginModel::handleOpenURL(const NSURL& url) {
    ZUN_ASSERT_MAIN_THREAD();
    return WeiboSDK::handleOpenURL(url, self<CorvaneCoinrailWeiboLoginModel>());
}

void CorvaneCoinrailWeiboLoginModel::didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>&) {
    CorvaneCoinrailLog::debug("weibo request");
}

void CorvaneCoinrailWeiboLoginModel::didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) {
    const auto authorize = std::dynamic_pointer_cast<WBAuthorizeResponse>(response);
    if (!authorize) return;
    if (authorize->statusCode != WeiboSDKResponseStatusCodeSuccess) {
        if (loginFailureBlock) loginFailureBlock(kLoginFailed);
        return;
    }
    const auto weiboId = authorize->userID;
    const auto token = authorize->accessToken;
    auto self = this->self<CorvaneCoinrailWeiboLoginModel>();
    CorvaneCoinrailLoginModel::sharedModel()->exchangeWeiboTokenFromServer(
        weiboId, token,
        [self, weiboId, token](const std::shared_ptr<CorvaneCoinrailUser>& user) {
            if (self->loginSuccessBlock) self->loginSuccessBlock(user);
            const auto uid =
                CorvaneCoinrail_text(CorvaneCoinrailLoginModel::sharedModel()->getCurrentLoginUserInfo(), "uid");
            if (uid) CorvaneCoinrailWeiboData::sharedInstance()->setWeiboId(weiboId, token, *uid);
        },
        [self](const std::string& message) {
            if (self->loginFailureBlock) self->loginFailureBlock(message);
        });
}
