/*
 * Runs single sign-on as a pair of URL messages matched by a request id. registerApp must come
 * first, since sendRequest and handleOpenURL both refuse to work without a stored key. sendRequest
 * files the request's userInfo under a fresh id and opens the request URL; handleOpenURL looks
 * that id up, removes it and passes the answer to the delegate. The platform functions read and
 * write the same URLs from the other side. Key and pending requests share one mutex-guarded state.
 */
#include "Platform/ThirdParty/WeiboSDK/WeiboSDK.h"

#include <cctype>
#include <map>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "Platform/CommonCrypto/NSUUID.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

struct WeiboSDKState {
    // Not recursive, so it must not be held while calling out to openURL or the delegate, either
    // of which may come back into this class.
    std::mutex mutex;
    std::string appKey;
    std::map<std::string, Json> pending;  // request id → the request's userInfo
};

WeiboSDKState& weiboSDKState() {
    static WeiboSDKState state;
    return state;
}

// Works byte by byte, so a UTF-8 character becomes several escapes. The slash, 0x2F, gives
// digits[2] and digits[15], that is "%2F". The unsigned char keeps bytes above 127 valid for
// isalnum and as a table index.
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

// Items without a value are dropped, and the first of several items with the same name wins.
std::map<std::string, std::string> weiboSDKQuery(const NSURL& url) {
    std::map<std::string, std::string> out;
    for (const auto& item : url.queryItems().value_or(std::vector<NSURLQueryItem>{}))
        if (item.value && !out.count(item.name)) out[item.name] = *item.value;
    return out;
}

std::string weiboSDKField(const std::map<std::string, std::string>& fields, const char* name) {
    const auto it = fields.find(name);
    return it == fields.end() ? std::string() : it->second;
}

// Accepts an optional minus and decimal digits only, so "-3" gives -3 while "-", "+1" and "1a"
// give none. The limit of six characters keeps the value at 999999 or less, so it can't overflow.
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

bool WeiboSDK::registerApp(const std::string& appKey) {
    if (appKey.empty()) return false;
    std::lock_guard lock(weiboSDKState().mutex);
    weiboSDKState().appKey = appKey;
    return true;
}

bool WeiboSDK::sendRequest(const std::shared_ptr<WBBaseRequest>& request) {
    if (!request) return false;
    std::string appKey;
    {
        std::lock_guard lock(weiboSDKState().mutex);
        appKey = weiboSDKState().appKey;
    }
    if (appKey.empty()) return false;
    request->requestID = NSUUID::UUID().UUIDString();
    std::string url = std::string(kAppScheme) + "://request?type=" + weiboSDKEscape(request->type()) +
                      "&app_key=" + weiboSDKEscape(appKey) + "&request_id=" + weiboSDKEscape(request->requestID);
    if (const auto authorize = std::dynamic_pointer_cast<WBAuthorizeRequest>(request))
        url += "&redirect_uri=" + weiboSDKEscape(authorize->redirectURI) + "&scope=" + weiboSDKEscape(authorize->scope);
    // A null userInfo leaves the field out; the parsing side then keeps its default value.
    if (!request->userInfo.is_null()) url += "&user_info=" + weiboSDKEscape(request->userInfo.dump());
    url += "&callback_scheme=" + weiboSDKEscape("wb" + appKey);
    const auto parsed = NSURL::URLWithString(url);
    if (!parsed) return false;
    {
        std::lock_guard lock(weiboSDKState().mutex);
        // Filed before the URL is opened, so that an answer arriving during openURL already finds
        // its request.
        weiboSDKState().pending[request->requestID] = request->userInfo;
    }
    if (UIApplication::sharedApplication()->openURL(*parsed)) return true;
    std::lock_guard lock(weiboSDKState().mutex);
    // Nobody took the URL, so no answer is expected and the entry must not stay behind.
    weiboSDKState().pending.erase(request->requestID);
    return false;
}

bool WeiboSDK::handleOpenURL(const NSURL& url, const std::shared_ptr<WeiboSDKDelegate>& delegate) {
    Json requestUserInfo;
    const auto fields = weiboSDKQuery(url);
    const std::string requestID = weiboSDKField(fields, "request_id");
    const auto status = weiboSDKStatus(weiboSDKField(fields, "status"));
    {
        std::lock_guard lock(weiboSDKState().mutex);
        auto& state = weiboSDKState();
        // The scheme is compared with the key registered now, so registering another key makes
        // answers for the earlier one go unrecognised.
        if (state.appKey.empty() || url.scheme() != "wb" + state.appKey || url.host() != "response") return false;
        const auto it = state.pending.find(requestID);
        // A malformed status returns before the erase, so the request stays pending and a
        // well-formed answer can still complete it.
        if (it == state.pending.end() || !status) return false;
        requestUserInfo = it->second;
        // Erasing makes each id good for one answer: the same URL opened again returns false. The
        // userInfo is copied first because the erase destroys it.
        state.pending.erase(it);
    }
    std::shared_ptr<WBBaseResponse> response;
    const std::string type = weiboSDKField(fields, "type");
    if (type == "authorize") {
        auto authorize = std::make_shared<WBAuthorizeResponse>();
        if (fields.count("uid")) authorize->userID = fields.at("uid");
        if (fields.count("access_token")) authorize->accessToken = fields.at("access_token");
        response = authorize;
    } else {
        response = std::make_shared<WBBaseResponse>();
    }
    response->type = type;
    response->statusCode = *status;
    response->requestUserInfo = requestUserInfo;
    // Called after the lock is released, so the delegate may send a new request from here. Without
    // a delegate the answer still counts as handled.
    if (delegate) delegate->didReceiveWeiboResponse(response);
    return true;
}

std::optional<WeiboSDK::PlatformRequest> WeiboSDK::platformParseRequestURL(const NSURL& url) {
    if (url.scheme() != kAppScheme || url.host() != "request") return std::nullopt;
    const auto fields = weiboSDKQuery(url);
    PlatformRequest request;
    request.type = weiboSDKField(fields, "type");
    request.appKey = weiboSDKField(fields, "app_key");
    request.requestID = weiboSDKField(fields, "request_id");
    request.redirectURI = weiboSDKField(fields, "redirect_uri");
    request.scope = weiboSDKField(fields, "scope");
    request.callbackScheme = weiboSDKField(fields, "callback_scheme");
    // With exceptions turned off, bad JSON yields a discarded value, which the next line turns
    // into null; the request itself is still accepted.
    if (fields.count("user_info")) request.userInfo = Json::parse(fields.at("user_info"), nullptr, false);
    if (request.userInfo.is_discarded()) request.userInfo = nullptr;
    // An answer can't be addressed without these three fields. An empty key, redirect address or
    // scope is let through.
    if (request.type.empty() || request.requestID.empty() || request.callbackScheme.empty()) return std::nullopt;
    return request;
}

// Any type but "authorize" is answered as "message", and uid and token are then dropped even when
// given.
std::string WeiboSDK::platformAnswerURL(const PlatformRequest& request, long status,
                                        const std::optional<std::string>& uid,
                                        const std::optional<std::string>& accessToken) {
    const bool authorize = request.type == "authorize";
    std::string url = request.callbackScheme + "://response?type=" + (authorize ? "authorize" : "message") +
                      "&request_id=" + weiboSDKEscape(request.requestID) + "&status=" + std::to_string(status);
    if (authorize && uid) url += "&uid=" + weiboSDKEscape(*uid);
    if (authorize && accessToken) url += "&access_token=" + weiboSDKEscape(*accessToken);
    return url;
}

void WeiboSDK::platformReset() {
    std::lock_guard lock(weiboSDKState().mutex);
    weiboSDKState().appKey.clear();
    weiboSDKState().pending.clear();
}
