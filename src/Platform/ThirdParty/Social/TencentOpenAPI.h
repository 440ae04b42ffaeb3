#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

// Stand-in for the QQ-like messenger's open SDK (sharing to friends and to
// its space), over the exchange of PlatformSocialExchange.h.
//
// To the app: mqqapi://share/to_fri or mqqapi://share/to_qzone, each with
// payload={"command": "sendReq", "appID", "content": {"kind": "text", "text"}
// or {"kind": "image", "data", "previewImageData", "title", "description"} or
// {"kind": "news", "url", "title", "description", "previewImageData",
// "targetContentType"}}.
// Back: tencent<app id>://<any>?payload={"command": "sendResp", "result":
// text (a number: 0 sent, -4 cancelled by the user, other values failures),
// "errorDescription": text}.
//
// Main thread only.

class QQApiObject : public NSObject {};

class QQApiTextObject : public QQApiObject {
public:
    static std::shared_ptr<QQApiTextObject> objectWithText(std::optional<std::string> text);
    std::optional<std::string> text;
};

class QQApiImageObject : public QQApiObject {
public:
    static std::shared_ptr<QQApiImageObject> objectWithData(std::optional<NSData> data,
                                                            std::optional<NSData> previewImageData,
                                                            std::optional<std::string> title,
                                                            std::optional<std::string> description);
    std::optional<NSData> data;
    std::optional<NSData> previewImageData;
    std::optional<std::string> title;
    std::optional<std::string> description;
};

class QQApiNewsObject : public QQApiObject {
public:
    static std::shared_ptr<QQApiNewsObject> objectWithURL(std::optional<NSURL> url, std::optional<std::string> title,
                                                          std::optional<std::string> description,
                                                          std::optional<NSData> previewImageData,
                                                          int targetContentType);
    std::optional<NSURL> url;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<NSData> previewImageData;
    int targetContentType = 0;
};

class QQBaseReq : public NSObject {};

class SendMessageToQQReq : public QQBaseReq {
public:
    static std::shared_ptr<SendMessageToQQReq> reqWithContent(std::shared_ptr<QQApiObject> content);
    std::shared_ptr<QQApiObject> apiObject;
};

class QQBaseResp : public NSObject {
public:
    std::optional<std::string> result;  // a number as text
    std::optional<std::string> errorDescription;
};

class SendMessageToQQResp : public QQBaseResp {};

// What sendReq and SendReqToQZone answer.
enum QQApiSendResultCode : int {
    QQApiSendResultSent = 0,
    QQApiSendResultQQNotInstalled = 1,
    QQApiSendResultContentInvalid = 5,
    QQApiSendResultAppNotRegistered = 6,
    QQApiSendResultFailed = -1,  // the app could not be opened
};

class QQApiInterfaceDelegate {
public:
    virtual ~QQApiInterfaceDelegate() = default;
    virtual void onReq(const std::shared_ptr<QQBaseReq>& req) { (void)req; }
    virtual void onResp(const std::shared_ptr<QQBaseResp>& resp) { (void)resp; }
    virtual void isOnlineResponse(bool online) { (void)online; }
};

class TencentSessionDelegate {
public:
    virtual ~TencentSessionDelegate() = default;
    virtual void tencentDidLogin() {}
    virtual void tencentDidNotLogin(bool cancelled) { (void)cancelled; }
    virtual void tencentDidNotNetWork() {}
};

// The SDK's authorisation object: making one registers the app id for the
// process (the answers come back on "tencent" + the id). Login is left out:
// the app registers the id only to share.
class TencentOAuth : public NSObject {
public:
    TencentOAuth(std::string appId, const std::shared_ptr<TencentSessionDelegate>& delegate);
    const std::string& appId() const { return appId_; }
    static std::string registeredAppId();

private:
    std::string appId_;
    std::weak_ptr<TencentSessionDelegate> delegate_;
};

class QQApi {
public:
    QQApi() = delete;
    static bool isQQInstalled();
};

class QQApiInterface {
public:
    QQApiInterface() = delete;
    static QQApiSendResultCode sendReq(const std::shared_ptr<QQBaseReq>& req);
    static QQApiSendResultCode SendReqToQZone(const std::shared_ptr<QQBaseReq>& req);
    // True when the URL was an answer on "tencent" + the registered id.
    static bool handleOpenURL(const NSURL& url, const std::shared_ptr<QQApiInterfaceDelegate>& delegate);
};
