#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Platform/ThirdParty/Social/WeiboSDK.h"

class CorvaneCoinrailUser;
class NSURL;

// Microblog single sign-on: the player authorises the SDK in the microblog
// app (through WeiboSDK); the SDK trades the microblog user id and access
// token for an SDK account at the SDK server (the login model's exchange),
// keeps both in CorvaneCoinrailWeiboData for the friend features and hands
// the SDK user to its caller.
//
// While a login waits for the app's answer the configuration's weiboStatus is
// 1; the manager's handleOpenURL passes the answer URL here. Only the latest
// caller's callbacks hear the outcome. An authorisation that cannot be sent
// (no microblog app, no app key) fails at once with "微博登录失败".
//
// Main thread only; one shared model.
class CorvaneCoinrailWeiboLoginModel : public NSObject, public WeiboSDKDelegate {
public:
    using LoginSuccess = std::function<void(const std::shared_ptr<CorvaneCoinrailUser>& user)>;
    using LoginFailure = std::function<void(const std::string& message)>;

    static constexpr const char* kLoginFailed = "微博登录失败";

    static std::shared_ptr<CorvaneCoinrailWeiboLoginModel> sharedModel();

    // Registers the app key with WeiboSDK and keeps both values.
    void initWithAppkey(const std::string& appkey, const std::string& redirectURI);
    void sinaWeiboLogin(LoginSuccess success, LoginFailure failure);
    bool handleOpenURL(const NSURL& url);

    void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>& request) override;
    void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) override;

    std::string appkey;
    std::string redirectURI;
    LoginSuccess loginSuccessBlock;
    LoginFailure loginFailureBlock;
};
