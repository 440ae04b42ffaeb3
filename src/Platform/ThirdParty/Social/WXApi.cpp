/*
 * Sends share requests to WeChat as a URL and reads its answer URL into a response for the
 * delegate. registerApp has to run first, since the stored id goes into the payload and the path
 * of a request and is itself the scheme that answers come back on. sendReq tells only whether the
 * URL was opened; the user's outcome comes through handleOpenURL, which does not match it to a
 * particular request.
 */
#include "Platform/ThirdParty/Social/WXApi.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"

namespace {

std::string& wxRegisteredAppID() {
    static std::string id;
    return id;
}

constexpr const char* kWXAppScheme = "weixin";

}  // namespace

bool WXApi::registerApp(const std::string& appid, const std::optional<std::string>& description) {
    ZUN_ASSERT_MAIN_THREAD();
    (void)description;
    if (appid.empty()) return false;
    wxRegisteredAppID() = appid;
    return true;
}

std::string WXApi::registeredAppID() {
    ZUN_ASSERT_MAIN_THREAD();
    return wxRegisteredAppID();
}

bool WXApi::isWXAppInstalled() {
    ZUN_ASSERT_MAIN_THREAD();
    return PlatformSocialExchange::canOpenScheme(kWXAppScheme);
}

bool WXApi::sendReq(const std::shared_ptr<WXBaseReq>& req) {
    ZUN_ASSERT_MAIN_THREAD();
    using namespace PlatformSocialExchange;
    const auto send = std::dynamic_pointer_cast<SendMessageToWXReq>(req);
    // A null request and a request of another class both fail the cast.
    if (!send || wxRegisteredAppID().empty()) return false;
    Json payload = {
        {"command", "sendReq"}, {"appID", wxRegisteredAppID()}, {"scene", send->scene}, {"bText", send->bText}};
    // bText picks the form: when it is set the message is ignored, otherwise the text is.
    if (send->bText) {
        if (!send->text) return false;
        payload["text"] = *send->text;
    } else {
        if (!send->message) return false;
        Json message = Json::object();
        if (send->message->title) message["title"] = *send->message->title;
        if (send->message->description) message["description"] = *send->message->description;
        if (send->message->thumbData) message["thumbData"] = bytesValue(send->message->thumbData);
        if (const auto image = std::dynamic_pointer_cast<WXImageObject>(send->message->mediaObject)) {
            // Unset image data is sent as null, unlike the thumbnail, which is left out.
            message["mediaObject"] = {{"kind", "image"}, {"imageData", bytesValue(image->imageData)}};
        } else if (const auto page = std::dynamic_pointer_cast<WXWebpageObject>(send->message->mediaObject)) {
            message["mediaObject"] = {{"kind", "webpage"}, {"webpageUrl", page->webpageUrl.value_or("")}};
        } else {
            // A message without a media object, or with one of another class, is not sent.
            return false;
        }
        payload["message"] = std::move(message);
    }
    return openApp(kWXAppScheme, "app/" + wxRegisteredAppID() + "/sendreq/", payload);
}

bool WXApi::handleOpenURL(const NSURL& url, const std::shared_ptr<WXApiDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    using namespace PlatformSocialExchange;
    const auto payload = payloadOfURL(url, wxRegisteredAppID());
    if (!payload || textOf(*payload, "command") != "sendResp") return false;
    const auto code = integerOf(*payload, "errCode");
    // errCode is required and must be a JSON integer; errStr may be missing.
    if (!code) return false;
    auto resp = std::make_shared<SendMessageToWXResp>();
    resp->errCode = static_cast<int>(*code);
    resp->errStr = textOf(*payload, "errStr");
    if (delegate) delegate->onResp(resp);
    return true;
}
