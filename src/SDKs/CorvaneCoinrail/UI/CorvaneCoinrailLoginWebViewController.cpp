#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginWebViewController.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailConfig.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"

namespace {

bool loginWebStartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The registration pages the SDK opens itself (the SDK's servers are
// CorvaneCoinrailIsSDKServerURL's).
std::vector<CorvaneCoinrailOrigin> loginWebRegistrationOrigins() {
    const auto config = CorvaneCoinrailConfig::sharedInstance();
    const auto deployment = CorvaneCoinrailDeployment::current();
    std::vector<std::string> roots{deployment.passmereMobileRegister, config->passmereRegister.value_or(""),
                                   config->mobileRegister.value_or("")};
    std::vector<CorvaneCoinrailOrigin> origins;
    for (const auto& root : roots) {
        if (root.empty() || !CorvaneCoinrailDeployment::isAllowedURL(root)) continue;
        if (const auto origin = CorvaneCoinrailOriginOfURL(root)) origins.push_back(*origin);
    }
    return origins;
}

std::optional<std::string> loginWebField(const std::map<std::string, std::string>& query, const char* key) {
    const auto it = query.find(key);
    if (it == query.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<std::string> CorvaneCoinrailLoginWebViewController::accountTypeForLoginType(
    const std::string& loginType) {
    ZUN_ASSERT_MAIN_THREAD();
    if (loginType == "1") return std::string("corvane");
    if (loginType == "2") return std::string("guest");
    if (loginType == "3") return std::string("sinaweibo");
    return std::nullopt;
}

bool CorvaneCoinrailLoginWebViewController::isSDKServerPage(const std::optional<NSURL>& page) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!page) return false;
    if (CorvaneCoinrailIsSDKServerURL(page->absoluteString())) return true;
    const auto origin = CorvaneCoinrailOriginOfURL(page->absoluteString());
    if (!origin) return false;
    const auto origins = loginWebRegistrationOrigins();
    return std::find(origins.begin(), origins.end(), *origin) != origins.end();
}

bool CorvaneCoinrailLoginWebViewController::dispatchURLRequest(const NSURLRequest& request) {
    const std::string raw = request.URL() ? request.URL()->absoluteString() : std::string();
    const std::string url = stringByRemovingPercentEncoding(raw).value_or(raw);
    if (CorvaneCoinrailLog::debugMode()) CorvaneCoinrailLog::debug("url is " + CorvaneCoinrailMaskedURLForLog(url));
    if (loginWebStartsWith(url, "coinrailjs://") || loginWebStartsWith(url, "coinrail://")) {
        handleLoginSuccess(url);
        return false;
    }
    return true;
}

bool CorvaneCoinrailLoginWebViewController::handleLoginSuccess(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!loginWebStartsWith(url, "coinrailjs://oauth/passmere/success") &&
        !loginWebStartsWith(url, "coinrailjs://oauth/weibo/success"))
        return false;
    // Only the SDK's own pages may log the player in: a page from elsewhere
    // (a link followed off the SDK's site, an ad) could otherwise plant an
    // account of its choosing.
    const auto page = webview() ? webview()->documentURL() : std::nullopt;
    if (!isSDKServerPage(page)) {
        CorvaneCoinrailLog::debug("login callback refused: the page on screen is not the SDK's (" +
                                  CorvaneCoinrailMaskedURLForLog(page ? page->absoluteString() : "none") + ")");
        return false;
    }
    const auto query = CorvaneCoinrailUtils::parseQueryURLString(url);
    if (query.empty()) return false;
    return loginUser(query);
}

std::optional<Json> CorvaneCoinrailLoginWebViewController::saveWebLogin(
    const std::map<std::string, std::string>& query) {
    ZUN_ASSERT_MAIN_THREAD();
    if (query.empty()) return std::nullopt;
    const auto loginType = loginWebField(query, "login_type");
    if (CorvaneCoinrailLog::debugMode()) CorvaneCoinrailLog::debug("login type is " + loginType.value_or("(none)"));
    const auto accountType = loginType ? accountTypeForLoginType(*loginType) : std::nullopt;
    const auto uid = loginWebField(query, "id");
    const auto token = loginWebField(query, "token");
    const auto displayName = loginWebField(query, "display_username");
    // A callback that saves nothing must not report the account that happened
    // to be current as this page's login.
    if (!accountType || !uid || !token || !displayName) {
        CorvaneCoinrailLog::debug("login callback without a usable account: nothing stored");
        return std::nullopt;
    }
    const auto bindUserUid = loginWebField(query, "bind_user_id");
    if (bindUserUid) CorvaneCoinrailConfig::sharedInstance()->resetGuestGuideInfo();
    const auto model = CorvaneCoinrailLoginModel::sharedModel();
    model->saveOauthLoginInfo(uid, token, displayName, accountType, bindUserUid);
    return model->getCurrentLoginUserInfo();
}

bool CorvaneCoinrailLoginWebViewController::loginUser(const std::map<std::string, std::string>& query) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto info = saveWebLogin(query);
    if (!info) return false;
    const auto user = CorvaneCoinrailLoginModel::coinrailUserFromUserInfo(*info);
    if (const auto background = backgroundDelegate()) {
        background->userLoginSuccess(*info);
        return true;
    }
    const auto boundGuest = user ? user->originGuestUid() : std::nullopt;
    if (boundGuest && !boundGuest->empty()) {
        if (const auto host = delegate()) host->guestUserDidBind(user);
    }
    loginSuccessWithUser(user);
    return true;
}
