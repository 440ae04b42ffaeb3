#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/NSURL.h"

// Stand-in for the WeChat share SDK: the calls the app makes, with the
// request handed to the WeChat app by URL (see PlatformSocialExchange.h) and
// the app's answer read back from the URL the WeChat app opens. It reports
// nothing the WeChat app did not answer.
//
// To the WeChat app: weixin://app/<app id>/sendreq/?payload={"command":
// "sendReq", "appID", "scene", "bText", "text", "message": {"title",
// "description", "thumbData", "mediaObject": {"kind": "image", "imageData"} or
// {"kind": "webpage", "webpageUrl"}}}.
// Back: <app id>://<any>?payload={"command": "sendResp", "errCode": n,
// "errStr": text}.
//
// Main thread only.

class WXBaseReq : public NSObject {
public:
    int type = 0;
};

class WXBaseResp : public NSObject {
public:
    int errCode = 0;  // 0 sent, -2 cancelled by the user, other values failures
    std::optional<std::string> errStr;
    int type = 0;
};

class WXImageObject : public NSObject {
public:
    static std::shared_ptr<WXImageObject> object() { return std::make_shared<WXImageObject>(); }
    std::optional<NSData> imageData;
};

class WXWebpageObject : public NSObject {
public:
    static std::shared_ptr<WXWebpageObject> object() { return std::make_shared<WXWebpageObject>(); }
    std::optional<std::string> webpageUrl;
};

class WXMediaMessage : public NSObject {
public:
    static std::shared_ptr<WXMediaMessage> message() { return std::make_shared<WXMediaMessage>(); }
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<NSData> thumbData;
    std::shared_ptr<NSObject> mediaObject;  // WXImageObject or WXWebpageObject
};

enum WXScene : int { WXSceneSession = 0, WXSceneTimeline = 1 };

class SendMessageToWXReq : public WXBaseReq {
public:
    bool bText = false;
    std::optional<std::string> text;
    std::shared_ptr<WXMediaMessage> message;
    int scene = WXSceneSession;
};

class SendMessageToWXResp : public WXBaseResp {};

class WXApiDelegate {
public:
    virtual ~WXApiDelegate() = default;
    virtual void onReq(const std::shared_ptr<WXBaseReq>& req) { (void)req; }
    virtual void onResp(const std::shared_ptr<WXBaseResp>& resp) { (void)resp; }
};

class WXApi {
public:
    WXApi() = delete;
    // Keeps the app id for the process (the answers come back on it as a
    // scheme); false for an empty id.
    static bool registerApp(const std::string& appid, const std::optional<std::string>& description = std::nullopt);
    static bool isWXAppInstalled();
    // False without a registered id, for a request it cannot send, or when
    // the WeChat app could not be opened.
    static bool sendReq(const std::shared_ptr<WXBaseReq>& req);
    // True when the URL was a WeChat answer on the registered id; the
    // delegate (when given) has heard it by then.
    static bool handleOpenURL(const NSURL& url, const std::shared_ptr<WXApiDelegate>& delegate);
    static std::string registeredAppID();
};
