#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class NSURL;

// Stand-in for the microblog service's closed client SDK, as far as single
// sign-on goes. On the device the SDK hands a request to the microblog app by
// opening a URL and hears the answer when the app opens the host app's own
// URL ("wb<app key>://response?…"), which the host passes to handleOpenURL.
// This stand-in does the same through UIApplication: sendRequest opens
// "weibosdk://request?…" (answering false, and asking nothing, when no app
// takes that scheme), and handleOpenURL reads the answer. It never makes up
// an answer of its own.
//
// Request URL (query values percent-escaped):
//   weibosdk://request?type=authorize&app_key=K&request_id=R&redirect_uri=U
//                      &scope=S&user_info=<compact JSON>&callback_scheme=wbK
// Answer URL:
//   wbK://response?type=authorize&request_id=R&status=N[&uid=ID&access_token=T]
//   wbK://response?type=message&request_id=R&status=N   (any other type)
// An answer is taken only for a request this process sent and not yet
// answered (its request_id), and only on the scheme of the registered key.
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

class WBBaseRequest : public NSObject {
public:
    // Given back with the answer (requestUserInfo).
    Json userInfo;
    // Set by sendRequest.
    std::string requestID;
    virtual std::string type() const = 0;
};

class WBAuthorizeRequest : public WBBaseRequest {
public:
    static std::shared_ptr<WBAuthorizeRequest> request() { return std::make_shared<WBAuthorizeRequest>(); }
    std::string redirectURI;
    std::string scope;
    std::string type() const override { return "authorize"; }
};

class WBBaseResponse : public NSObject {
public:
    long statusCode = WeiboSDKResponseStatusCodeUnknown;
    // The userInfo of the request answered.
    Json requestUserInfo;
    std::string type;
};

class WBAuthorizeResponse : public WBBaseResponse {
public:
    std::optional<std::string> userID;
    std::optional<std::string> accessToken;
};

class WeiboSDKDelegate {
public:
    virtual ~WeiboSDKDelegate() = default;
    virtual void didReceiveWeiboRequest(const std::shared_ptr<WBBaseRequest>& request) = 0;
    virtual void didReceiveWeiboResponse(const std::shared_ptr<WBBaseResponse>& response) = 0;
};

class WeiboSDK {
public:
    WeiboSDK() = delete;

    // Remembers the app key (later calls replace it). False for an empty key.
    static bool registerApp(const std::string& appKey);
    // Opens the request URL (see above). False without a registered key or
    // when no app takes the URL.
    static bool sendRequest(const std::shared_ptr<WBBaseRequest>& request);
    // True when the URL is an answer to a pending request of this process:
    // the delegate then hears it (at once, on this thread). Anything else is
    // left alone (false).
    static bool handleOpenURL(const NSURL& url, const std::shared_ptr<WeiboSDKDelegate>& delegate);

    // --- The microblog app's side (for tests and the app host). ---
    static constexpr const char* kAppScheme = "weibosdk";
    struct PlatformRequest {
        std::string type, appKey, requestID, redirectURI, scope, callbackScheme;
        Json userInfo;
    };
    // The fields of a request URL; none when it is not one.
    static std::optional<PlatformRequest> platformParseRequestURL(const NSURL& url);
    // The answer URL for a request (uid and token only for an authorisation).
    static std::string platformAnswerURL(const PlatformRequest& request, long status,
                                         const std::optional<std::string>& uid = std::nullopt,
                                         const std::optional<std::string>& accessToken = std::nullopt);
    // Forgets the key and the pending requests.
    static void platformReset();
};
