/*
 * Exchanges sign-on and share requests with the Weibo app by URL, and through the platform
 * functions also plays Weibo's side of a sign-on. Sign-ons travel as plain query fields and are
 * remembered by request id until an answer consumes them; shares travel as one JSON payload and
 * are not remembered. handleOpenURL tells the two answer forms apart and hands the delegate a
 * response. registerApp must come before sending or handling, because the callback scheme is "wb"
 * plus the key. The key and the pending sign-ons are shared by the whole process, and
 * platformReset clears both.
 */
#include "Platform/ThirdParty/Social/WeiboSDK.h"

#include <cctype>
#include <map>

#include <nlohmann/json.hpp>

#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"

#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"

namespace {

std::string& weiboRegisteredAppKey() {
    static std::string key;
    return key;
}

// Sign-on requests sent and not yet answered: request id → the request's userInfo.
std::map<std::string, Json>& weiboPendingSignOns() {
    static std::map<std::string, Json> pending;
    return pending;
}

constexpr const char* kWeiboAppScheme = "sinaweibo";

// Escaping keeps a value that holds '&' or '=' from splitting the query: "a&b" becomes "a%26b".
std::string weiboSDKEscape(const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

// The first value of a repeated name wins and an item without a value is skipped, so a name found
// in the map had a value, possibly an empty one.
std::map<std::string, std::string> weiboSDKQuery(const NSURL& url) {
    std::map<std::string, std::string> out;
    for (const auto& item : url.queryItems().value_or(std::vector<NSURLQueryItem>{}))
        if (item.value && !out.count(item.name)) out[item.name] = *item.value;
    return out;
}

// Missing and empty look the same here; callers that must tell them apart use count on the map.
std::string weiboSDKField(const std::map<std::string, std::string>& fields, const char* name) {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// Reads the whole text as a decimal number with an optional minus. "-12" starts at index 1, builds
// 1 and then 12, and gives -12; "-", "+1" and "1a" give none. The limit of six characters, sign
// included, keeps the value far from overflowing a long.
std::optional<long> weiboSDKStatus(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text[0] == '-' ? -value : value;
}

}  // namespace

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage(
    std::shared_ptr<WBMessageObject> message) {
    ZUN_ASSERT_MAIN_THREAD();
    auto request = std::make_shared<WBSendMessageToWeiboRequest>();
    request->message = std::move(message);
    return request;
}

std::shared_ptr<WBSendMessageToWeiboRequest> WBSendMessageToWeiboRequest::requestWithMessage(
    std::shared_ptr<WBMessageObject> message, std::shared_ptr<WBAuthorizeRequest> authInfo,
    std::optional<std::string> accessToken) {
    ZUN_ASSERT_MAIN_THREAD();
    auto request = requestWithMessage(std::move(message));
    request->authRequest = std::move(authInfo);
    request->accessToken = std::move(accessToken);
    return request;
}

bool WeiboSDK::registerApp(const std::string& appKey) {
    ZUN_ASSERT_MAIN_THREAD();
    if (appKey.empty()) return false;
    // Sign-ons still pending survive a change of key, but their answers are then accepted only on
    // the new key's scheme.
    weiboRegisteredAppKey() = appKey;
    return true;
}

std::string WeiboSDK::registeredAppKey() {
    ZUN_ASSERT_MAIN_THREAD();
    return weiboRegisteredAppKey();
}

bool WeiboSDK::isWeiboAppInstalled() {
    ZUN_ASSERT_MAIN_THREAD();
    return PlatformSocialExchange::canOpenScheme(kWeiboAppScheme);
}

namespace {

bool weiboSendSignOn(const std::shared_ptr<WBAuthorizeRequest>& request) {
    const std::string appKey = weiboRegisteredAppKey();
    if (appKey.empty()) return false;
    // A fresh id is written into the caller's object on each send, so sending it twice can leave
    // two pending entries while the object keeps only the latest id.
    request->requestID = NSUUID::UUID().UUIDString();
    std::string url = std::string(WeiboSDK::kAppScheme) + "://request?type=" + weiboSDKEscape(request->type()) +
                      "&app_key=" + weiboSDKEscape(appKey) + "&request_id=" + weiboSDKEscape(request->requestID) +
                      "&redirect_uri=" + weiboSDKEscape(request->redirectURI.value_or("")) +
                      "&scope=" + weiboSDKEscape(request->scope.value_or(""));
    if (!request->userInfo.is_null()) url += "&user_info=" + weiboSDKEscape(request->userInfo.dump());
    url += "&callback_scheme=" + weiboSDKEscape("wb" + appKey);
    const auto parsed = NSURL::URLWithString(url);
    if (!parsed) return false;
    // Recorded before opening, since a handler may answer while openURL is still running and that
    // answer must find its id. A failed open removes the entry again.
    weiboPendingSignOns()[request->requestID] = request->userInfo;
    if (UIApplication::sharedApplication()->openURL(*parsed)) return true;
    weiboPendingSignOns().erase(request->requestID);
    return false;
}

// The answer to a sign-on request: true when it was one of ours.
bool weiboHandleSignOnAnswer(const NSURL& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
    const auto fields = weiboSDKQuery(url);
    const std::string requestID = weiboSDKField(fields, "request_id");
    const auto status = weiboSDKStatus(weiboSDKField(fields, "status"));
    if (url.host() != "response") return false;
    auto& pending = weiboPendingSignOns();
    const auto it = pending.find(requestID);
    // An unreadable status leaves the request pending, so a later well-formed answer can still
    // complete it.
    if (it == pending.end() || !status) return false;
    // Copied before the erase, which invalidates the iterator. The entry goes before the delegate
    // is called, so a repeat of the same answer returns false.
    const Json requestUserInfo = it->second;
    pending.erase(it);
    std::shared_ptr<WBBaseResponse> response;
    const std::string type = weiboSDKField(fields, "type");
    if (type == "authorize") {
        auto authorize = std::make_shared<WBAuthorizeResponse>();
        if (fields.count("uid")) authorize->userID = fields.at("uid");
        if (fields.count("access_token")) authorize->accessToken = fields.at("access_token");
        response = authorize;
    } else {
        // A type other than authorize gives a plain response, without user id or token.
        response = std::make_shared<WBBaseResponse>();
    }
    response->type = type;
    response->statusCode = *status;
    response->requestUserInfo = requestUserInfo;
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}

}  // namespace

bool WeiboSDK::sendRequest(const std::shared_ptr<WBBaseRequest>& request) {
    ZUN_ASSERT_MAIN_THREAD();
    using namespace PlatformSocialExchange;
    // Sign-ons leave here before the installation check; once a key is registered and the URL
    // parses, their result is what openURL answers.
    if (const auto signOn = std::dynamic_pointer_cast<WBAuthorizeRequest>(request)) return weiboSendSignOn(signOn);
    const auto send = std::dynamic_pointer_cast<WBSendMessageToWeiboRequest>(request);
    if (!send || !send->message || weiboRegisteredAppKey().empty()) return false;
    if (!isWeiboAppInstalled()) return false;  // no web page in its place (see the header)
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
    // A share passes on only the redirect URI and scope of its sign-on data; no request id is made
    // or recorded for it.
    if (send->authRequest) {
        if (send->authRequest->redirectURI) payload["redirectURI"] = *send->authRequest->redirectURI;
        if (send->authRequest->scope) payload["scope"] = *send->authRequest->scope;
    }
    if (send->accessToken) payload["accessToken"] = *send->accessToken;
    if (!send->userInfo.is_null()) payload["userInfo"] = send->userInfo;
    return openApp(kWeiboAppScheme, "request", payload);
}

bool WeiboSDK::handleOpenURL(const NSURL& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    using namespace PlatformSocialExchange;
    // An empty key would otherwise leave the bare "wb" as an accepted scheme.
    if (weiboRegisteredAppKey().empty()) return false;
    // A request_id in the query marks a sign-on answer. Its result is final: an unknown id returns
    // false without trying the payload form.
    if (url.scheme() == "wb" + weiboRegisteredAppKey() && url.host() == "response" &&
        url.query().value_or("").find("request_id=") != std::string::npos)
        return weiboHandleSignOnAnswer(url, delegate);
    const auto payload = payloadOfURL(url, "wb" + weiboRegisteredAppKey());
    if (!payload) return false;
    const auto command = textOf(*payload, "command");
    const auto code = integerOf(*payload, "statusCode");
    // The code is required for both commands, and a missing command equals neither text, so it is
    // refused too.
    if (!code || (command != "sendResponse" && command != "authorizeResponse")) return false;
    auto auth = std::make_shared<WBAuthorizeResponse>();
    auth->statusCode = static_cast<long>(*code);
    auth->accessToken = textOf(*payload, "accessToken");
    auth->userID = textOf(*payload, "userID");
    const auto info = payload->find("requestUserInfo");
    // User info that is not a JSON object is reported as null.
    const Json requestUserInfo = info != payload->end() && info->is_object() ? *info : Json(nullptr);
    std::shared_ptr<WBBaseResponse> response;
    if (command == "authorizeResponse") {
        response = auth;
    } else {
        auto sent = std::make_shared<WBSendMessageToWeiboResponse>();
        sent->statusCode = auth->statusCode;
        // A share answer gets sign-on data only when it carries a token; a user id alone is
        // dropped.
        if (auth->accessToken) sent->authResponse = auth;
        response = sent;
    }
    response->requestUserInfo = requestUserInfo;
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}

std::optional<WeiboSDK::PlatformRequest> WeiboSDK::platformParseRequestURL(const NSURL& url) {
    ZUN_ASSERT_MAIN_THREAD();
    if (url.scheme() != kAppScheme || url.host() != "request") return std::nullopt;
    const auto fields = weiboSDKQuery(url);
    PlatformRequest request;
    request.type = weiboSDKField(fields, "type");
    request.appKey = weiboSDKField(fields, "app_key");
    request.requestID = weiboSDKField(fields, "request_id");
    request.redirectURI = weiboSDKField(fields, "redirect_uri");
    request.scope = weiboSDKField(fields, "scope");
    request.callbackScheme = weiboSDKField(fields, "callback_scheme");
    if (fields.count("user_info")) {
        // Fragments are allowed because user info may be a bare string or number. Text that is not
        // JSON becomes null instead of rejecting the request.
        request.userInfo = NSJSONSerialization::JSONObjectWithData(std::string_view(fields.at("user_info")),
                                                                   NSJSONReadingAllowFragments)
                               .value_or(nullptr);
    }
    // An answer is built from these three, so a request lacking one is refused; the other fields
    // may be empty.
    if (request.type.empty() || request.requestID.empty() || request.callbackScheme.empty()) return std::nullopt;
    return request;
}

// Builds the URL that weiboHandleSignOnAnswer reads. Types other than authorize are answered as
// "message", and the user id and token are then left out. The status has to fit the six characters
// weiboSDKStatus reads, so -99999 to 999999.
std::string WeiboSDK::platformAnswerURL(const PlatformRequest& request, long status,
                                        const std::optional<std::string>& uid,
                                        const std::optional<std::string>& accessToken) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool authorize = request.type == "authorize";
    std::string url = request.callbackScheme + "://response?type=" + (authorize ? "authorize" : "message") +
                      "&request_id=" + weiboSDKEscape(request.requestID) + "&status=" + std::to_string(status);
    if (authorize && uid) url += "&uid=" + weiboSDKEscape(*uid);
    if (authorize && accessToken) url += "&access_token=" + weiboSDKEscape(*accessToken);
    return url;
}

void WeiboSDK::platformReset() {
    ZUN_ASSERT_MAIN_THREAD();
    weiboRegisteredAppKey().clear();
    // Answers to forgotten sign-ons return false, even after the same key is registered again.
    weiboPendingSignOns().clear();
}
