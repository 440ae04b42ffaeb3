#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

// Stand-in for the microblog's (Sina Weibo's) share SDK, over the exchange of
// PlatformSocialExchange.h. Sharing goes through the microblog app only: the
// SDK's own web page for a device without the app is left out (it is the
// microblog's site, which this platform has no stand-in for), so a send
// without the app answers false and nothing comes back.
//
// To the app: sinaweibo://request?payload={"command": "sendRequest",
// "appKey", "message": {"text", "imageData", "webpage": {"objectID", "title",
// "description", "thumbnailData", "webpageUrl"}}, "redirectURI", "scope",
// "accessToken", "userInfo"}.
// Back: wb<app key>://<any>?payload={"command": "sendResponse", "statusCode":
// n, "accessToken": text, "userID": text, "requestUserInfo": object}; a
// payload with "command": "authorizeResponse" is an authorisation answer.
//
// Sign-on (WBAuthorizeRequest) goes to the app's single sign-on scheme instead,
// and an answer is taken only for a request this process sent and not yet
// answered (its request id), on the scheme of the registered key:
//   weibosdk://request?type=authorize&app_key=K&request_id=R&redirect_uri=U
//                      &scope=S&user_info=<compact JSON>&callback_scheme=wbK
//   wbK://response?type=authorize&request_id=R&status=N[&uid=ID&access_token=T]
// It never makes up an answer of its own.
//
// Main thread only.

// Status codes of an answer.
enum WeiboSDKResponseStatusCode : long {
    WeiboSDKResponseStatusCodeSuccess = 0,
    WeiboSDKResponseStatusCodeUserCancel = -1,
    WeiboSDKResponseStatusCodeSentFail = -2,
    WeiboSDKResponseStatusCodeAuthDeny = -3,
    WeiboSDKResponseStatusCodeUnknown = -100,
};

class WBImageObject : public NSObject {
public:
    static std::shared_ptr<WBImageObject> object() { return std::make_shared<WBImageObject>(); }
    std::optional<NSData> imageData;
};

class WBWebpageObject : public NSObject {
public:
    static std::shared_ptr<WBWebpageObject> object() { return std::make_shared<WBWebpageObject>(); }
    std::optional<std::string> objectID;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<NSData> thumbnailData;
    std::optional<std::string> webpageUrl;
};

class WBMessageObject : public NSObject {
public:
    static std::shared_ptr<WBMessageObject> message() { return std::make_shared<WBMessageObject>(); }
    std::optional<std::string> text;
    std::shared_ptr<WBImageObject> imageObject;
    std::shared_ptr<WBWebpageObject> mediaObject;
};

class WBBaseRequest : public NSObject {
public:
    Json userInfo;  // handed back in the answer's requestUserInfo
    // Set by sendRequest for a sign-on request.
    std::string requestID;
    virtual std::string type() const { return "message"; }
};

class WBAuthorizeRequest : public WBBaseRequest {
public:
    static std::shared_ptr<WBAuthorizeRequest> request() { return std::make_shared<WBAuthorizeRequest>(); }
    std::optional<std::string> redirectURI;
    std::optional<std::string> scope;
    std::string type() const override { return "authorize"; }
};

class WBSendMessageToWeiboRequest : public WBBaseRequest {
public:
    static std::shared_ptr<WBSendMessageToWeiboRequest> requestWithMessage(std::shared_ptr<WBMessageObject> message);
    static std::shared_ptr<WBSendMessageToWeiboRequest> requestWithMessage(std::shared_ptr<WBMessageObject> message,
                                                                           std::shared_ptr<WBAuthorizeRequest> authInfo,
                                                                           std::optional<std::string> accessToken);
    std::shared_ptr<WBMessageObject> message;
    std::shared_ptr<WBAuthorizeRequest> authRequest;
    std::optional<std::string> accessToken;
    bool shouldOpenWeiboAppInstallPageIfNotInstalled = true;
};

class WBBaseResponse : public NSObject {
public:
    long statusCode = 0;  // 0 sent, -1 cancelled by the user, other values failures
    Json requestUserInfo;
    std::string type;  // "authorize" or "message" for a sign-on answer
};

class WBAuthorizeResponse : public WBBaseResponse {
public:
    std::optional<std::string> accessToken;
    std::optional<std::string> userID;
};

class WBSendMessageToWeiboResponse : public WBBaseResponse {
public:
    // The authorisation that came with the answer, when the app gave one.
    std::shared_ptr<WBAuthorizeResponse> authResponse;
};

class WeiboSDKDelegate {
public:
    virtual ~WeiboSDKDelegate() = default;
    virtual void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>& request) { (void)request; }
    virtual void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) { (void)response; }
};

class WeiboSDK {
public:
    WeiboSDK() = delete;
    // False for an empty key.
    static bool registerApp(const std::string& appKey);
    static bool isWeiboAppInstalled();
    // False without a registered key, for a share request without a message,
    // and when the microblog app is missing or could not be opened.
    static bool sendRequest(const std::shared_ptr<WBBaseRequest>& request);
    // True when the URL was an answer on "wb" + the registered key.
    static bool handleOpenURL(const NSURL& url, const std::shared_ptr<WeiboSDKDelegate>& delegate);
    static std::string registeredAppKey();

    // --- The microblog app's side of sign-on (for tests and the app host). ---
    static constexpr const char* kAppScheme = "weibosdk";
    struct PlatformRequest {
        std::string type, appKey, requestID, redirectURI, scope, callbackScheme;
        Json userInfo;
    };
    // The fields of a sign-on request URL; none when it is not one.
    static std::optional<PlatformRequest> platformParseRequestURL(const NSURL& url);
    // The answer URL for a request (uid and token only for an authorisation).
    static std::string platformAnswerURL(const PlatformRequest& request, long status,
                                         const std::optional<std::string>& uid = std::nullopt,
                                         const std::optional<std::string>& accessToken = std::nullopt);
    // Forgets the key and the pending requests.
    static void platformReset();
};
