/*
 * Builds share requests for QQ, sends them by URL and turns the answer URL into a response object
 * for a delegate. Constructing a TencentOAuth must come first: it stores the process-wide app id
 * that sending puts in the payload and that handleOpenURL needs for its scheme. Both send calls go
 * through tencentSend and differ only in the path. Their result tells only whether the URL was
 * opened; the user's outcome comes through handleOpenURL, with nothing linking it to a particular
 * request.
 */
#include "Platform/ThirdParty/Social/TencentOpenAPI.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"

namespace {

// Created on first use, so the order in which source files initialise their statics does not
// matter. Empty means not registered.
std::string& tencentRegisteredAppId() {
    static std::string id;
    return id;
}

constexpr const char* kQQAppScheme = "mqqapi";

QQApiSendResultCode tencentSend(const std::shared_ptr<QQBaseReq>& req, const std::string& path) {
    using namespace PlatformSocialExchange;
    // The order of the checks decides the code when several things are wrong. Without QQ, a null
    // apiObject still gives ContentInvalid, but a text object without text gives QQNotInstalled,
    // because its fields are read only after the installation check.
    if (tencentRegisteredAppId().empty()) return QQApiSendResultAppNotRegistered;
    const auto send = std::dynamic_pointer_cast<SendMessageToQQReq>(req);
    if (!send || !send->apiObject) return QQApiSendResultContentInvalid;
    if (!QQApi::isQQInstalled()) return QQApiSendResultQQNotInstalled;
    Json content;
    if (const auto text = std::dynamic_pointer_cast<QQApiTextObject>(send->apiObject)) {
        if (!text->text) return QQApiSendResultContentInvalid;
        // Each inner pair starts with a string, so the JSON library builds an object here, not an
        // array of arrays.
        content = {{"kind", "text"}, {"text", *text->text}};
    } else if (const auto image = std::dynamic_pointer_cast<QQApiImageObject>(send->apiObject)) {
        if (!image->data) return QQApiSendResultContentInvalid;
        content = {{"kind", "image"}, {"data", bytesValue(image->data)}};
        // Optional fields are left out when unset, rather than sent as null.
        if (image->previewImageData) content["previewImageData"] = bytesValue(image->previewImageData);
        if (image->title) content["title"] = *image->title;
        if (image->description) content["description"] = *image->description;
    } else if (const auto news = std::dynamic_pointer_cast<QQApiNewsObject>(send->apiObject)) {
        if (!news->url) return QQApiSendResultContentInvalid;
        content = {
            {"kind", "news"}, {"url", news->url->absoluteString()}, {"targetContentType", news->targetContentType}};
        if (news->title) content["title"] = *news->title;
        if (news->description) content["description"] = *news->description;
        if (news->previewImageData) content["previewImageData"] = bytesValue(news->previewImageData);
    } else {
        // Reached by a plain QQApiObject or another subclass, for which there is no payload form.
        return QQApiSendResultContentInvalid;
    }
    const Json payload = {{"command", "sendReq"}, {"appID", tencentRegisteredAppId()}, {"content", content}};
    return openApp(kQQAppScheme, path, payload) ? QQApiSendResultSent : QQApiSendResultFailed;
}

}  // namespace

std::shared_ptr<QQApiTextObject> QQApiTextObject::objectWithText(std::optional<std::string> text) {
    ZUN_ASSERT_MAIN_THREAD();
    auto object = std::make_shared<QQApiTextObject>();
    object->text = std::move(text);
    return object;
}

std::shared_ptr<QQApiImageObject> QQApiImageObject::objectWithData(std::optional<NSData> data,
                                                                   std::optional<NSData> previewImageData,
                                                                   std::optional<std::string> title,
                                                                   std::optional<std::string> description) {
    ZUN_ASSERT_MAIN_THREAD();
    auto object = std::make_shared<QQApiImageObject>();
    object->data = std::move(data);
    object->previewImageData = std::move(previewImageData);
    object->title = std::move(title);
    object->description = std::move(description);
    return object;
}

std::shared_ptr<QQApiNewsObject> QQApiNewsObject::objectWithURL(std::optional<NSURL> url,
                                                                std::optional<std::string> title,
                                                                std::optional<std::string> description,
                                                                std::optional<NSData> previewImageData,
                                                                int targetContentType) {
    ZUN_ASSERT_MAIN_THREAD();
    auto object = std::make_shared<QQApiNewsObject>();
    object->url = std::move(url);
    object->title = std::move(title);
    object->description = std::move(description);
    object->previewImageData = std::move(previewImageData);
    object->targetContentType = targetContentType;
    return object;
}

std::shared_ptr<SendMessageToQQReq> SendMessageToQQReq::reqWithContent(std::shared_ptr<QQApiObject> content) {
    ZUN_ASSERT_MAIN_THREAD();
    auto req = std::make_shared<SendMessageToQQReq>();
    req->apiObject = std::move(content);
    return req;
}

TencentOAuth::TencentOAuth(std::string appId, const std::shared_ptr<TencentSessionDelegate>& delegate)
    : appId_(std::move(appId)), delegate_(delegate) {
    // The latest object wins: a second one with another id changes the id for later sends and
    // answers, and an empty id puts the process back to unregistered. The id outlives this object.
    tencentRegisteredAppId() = appId_;
}

std::string TencentOAuth::registeredAppId() {
    ZUN_ASSERT_MAIN_THREAD();
    return tencentRegisteredAppId();
}

bool QQApi::isQQInstalled() {
    ZUN_ASSERT_MAIN_THREAD();
    return PlatformSocialExchange::canOpenScheme(kQQAppScheme);
}

QQApiSendResultCode QQApiInterface::sendReq(const std::shared_ptr<QQBaseReq>& req) {
    ZUN_ASSERT_MAIN_THREAD();
    return tencentSend(req, "share/to_fri");
}

QQApiSendResultCode QQApiInterface::SendReqToQZone(const std::shared_ptr<QQBaseReq>& req) {
    ZUN_ASSERT_MAIN_THREAD();
    return tencentSend(req, "share/to_qzone");
}

bool QQApiInterface::handleOpenURL(const NSURL& url, const std::shared_ptr<QQApiInterfaceDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    using namespace PlatformSocialExchange;
    // Without this check an empty id would leave the bare scheme "tencent" as an accepted one.
    // With the id 100 the scheme is "tencent100".
    if (tencentRegisteredAppId().empty()) return false;
    const auto payload = payloadOfURL(url, "tencent" + tencentRegisteredAppId());
    // A missing command is an empty optional, which differs from the text and so is refused too.
    if (!payload || textOf(*payload, "command") != "sendResp") return false;
    const auto result = textOf(*payload, "result");
    // The result must be a JSON string: "0" is accepted, the number 0 is not. A missing
    // errorDescription does not reject the answer.
    if (!result) return false;
    auto resp = std::make_shared<SendMessageToQQResp>();
    resp->result = result;
    resp->errorDescription = textOf(*payload, "errorDescription");
    if (delegate) delegate->onResp(resp);
    return true;
}
