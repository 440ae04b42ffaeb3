#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDKs/LumoSDK/APIObject/VQApiObject.h"

class UIImage;
class VQMediaMessage;

// The messages an app and the messenger hand each other, with their type
// codes and dictionary forms ("type" names the class on the receiving side).
//
// A new request or response takes the registered app id of VQAPIManager as
// `fromAppID`, and, unless the registered app is the messenger itself,
// "lumoopenapi" (the messenger's id) as `toAppID`. Inside the messenger,
// `toAppID` must be set to the app being answered: it is the scheme of the
// URL that opens that app.
//
// Main thread only (like the whole SDK).

enum VQMessageType : std::int64_t {
    VQMessageTypeSendMessageToVQReq = 1,
    VQMessageTypeShowMessageFromVQReq = 2,
    VQMessageTypeSendMessageToVQResp = 3,
    VQMessageTypeShowMessageFromVQResp = 4,
    VQMessageTypeSendOAuthToVQReq = 5,
    VQMessageTypeSendOAuthToVQResp = 6,
};

// The messenger's answers to a SendMessageToVQReq; any other code is a
// failure, optionally described by errDescription.
inline constexpr std::int64_t VQSuccess = 0;
inline constexpr std::int64_t VQErrCodeUserCancel = -2;

class VQBaseReq : public VQApiObject {
public:
    VQBaseReq();
    std::int64_t type = 0;
    std::optional<std::string> fromAppID;
    std::optional<std::string> toAppID;
    // May drop the part of the message that its kind does not carry (see
    // SendMessageToVQReq).
    virtual bool isValid() = 0;
};

class VQBaseResp : public VQApiObject {
public:
    VQBaseResp();
    std::int64_t type = 0;
    std::int64_t code = 0;
    std::optional<std::string> errDescription;
    std::optional<std::string> fromAppID;
    std::optional<std::string> toAppID;
    virtual bool isValid() { return true; }
};

// An app's message for the messenger: a text (bText) or a media message.
class SendMessageToVQReq : public VQBaseReq {
public:
    static constexpr std::size_t maxTextLength = 10240;

    SendMessageToVQReq();
    std::int32_t scene = 0;  // 0 a chat with friends, 1 the moments feed
    bool bText = false;
    std::optional<std::string> text;
    std::shared_ptr<VQMediaMessage> message;
    std::optional<std::string> comment;
    std::any internalData;  // stays in the process, never encoded

    // A text message first drops its media message, a media message its text;
    // then a text needs a text of at most maxTextLength characters and a media
    // message a valid media message. A media request without one is refused
    // without a report.
    bool isValid() override;
    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    // "{text:<text or nil>,scene:<scene>}".
    std::string stringifyToJSONString() const override;
    const char* className() const override { return "SendMessageToVQReq"; }
};

// The messenger's message for an app.
class ShowMessageFromVQReq : public VQBaseReq {
public:
    ShowMessageFromVQReq();
    std::shared_ptr<VQMediaMessage> message;

    bool isValid() override { return true; }
    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    const char* className() const override { return "ShowMessageFromVQReq"; }
};

class SendOAuthToVQReq : public VQBaseReq {
public:
    SendOAuthToVQReq();
    std::optional<std::string> scope;
    std::optional<std::string> state;

    bool isValid() override { return true; }
    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    const char* className() const override { return "SendOAuthToVQReq"; }
};

class SendMessageToVQResp : public VQBaseResp {
public:
    SendMessageToVQResp();
    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    const char* className() const override { return "SendMessageToVQResp"; }
};

class ShowMessageFromVQResp : public VQBaseResp {
public:
    ShowMessageFromVQResp();
    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    const char* className() const override { return "ShowMessageFromVQResp"; }
};

class SendOAuthToVQResp : public VQBaseResp {
public:
    SendOAuthToVQResp();
    std::optional<std::string> authCode;
    std::optional<std::string> state;
    std::int64_t exprieSeonds = 0;

    Json encodeToNSDict() const override;
    void decodeFromNSDict(const Json& dictionary) override;
    const char* className() const override { return "SendOAuthToVQResp"; }
};

// An app that published its registration info on the pasteboard.
class VQShareAppInfo : public NSObject {
public:
    std::optional<std::string> appID;
    std::optional<std::string> appName;
    std::shared_ptr<UIImage> appIcon;
};

// Receives what VQApi::handleOpenURL delivers.
class VQApiDelegate {
public:
    virtual ~VQApiDelegate() = default;
    virtual void onReceiveRequest(const std::shared_ptr<VQBaseReq>& request) = 0;
    virtual void onReceiveResponse(const std::shared_ptr<VQBaseResp>& response) = 0;
};

// The messenger's store of the apps that wrote to it (see
// VQAPIManager::setCacheDelegate).
class VQAppCacheDelegate {
public:
    virtual ~VQAppCacheDelegate() = default;
    // Whether that app's info is stored already.
    virtual bool appInfoCached(const std::string& appID) = 0;
    // Whether saveAppInfos / saveAppInfo are answered.
    virtual bool respondsToSaveAppInfos() const { return true; }
    virtual bool respondsToSaveAppInfo() const { return true; }
    virtual bool saveAppInfos(const std::vector<std::shared_ptr<VQShareAppInfo>>& infos) = 0;
    virtual bool saveAppInfo(const std::shared_ptr<VQShareAppInfo>& info) = 0;
};
