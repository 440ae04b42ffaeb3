#include "SDKs/CorvaneCoinrail/UserCenter/CorvaneCoinrailMavenWebViewController.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailDeployment.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailLoginModel.h"
#include "SDKs/CorvaneCoinrail/Login/CorvaneCoinrailTracer.h"
#include "SDKs/CorvaneCoinrail/Payment/CorvaneCoinrailPaymentLog.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCommon.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailLoginWebViewController.h"
#include "SDKs/CorvaneCoinrail/UI/SimpleHUD.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

bool mavenWebStartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::optional<std::string> CorvaneCoinrailMavenWebViewController::titleForURLKind(const std::string& kind) {
    if (kind == "sharing") return std::string("邀请好友有奖");
    if (kind == "mall") return std::string("积分商城");
    if (kind == "earning") return std::string("赚取积分");
    return std::nullopt;
}

std::optional<std::string> CorvaneCoinrailMavenWebViewController::expiredLoginKind(const std::string& url) {
    if (!mavenWebStartsWith(url, "coinrail://login-failed")) return std::nullopt;
    static const std::string separator = "failed/";
    const size_t first = url.find(separator);
    if (first == std::string::npos || url.find(separator, first + separator.size()) != std::string::npos)
        return std::nullopt;
    std::string kind = url.substr(first + separator.size());
    kind = kind.substr(0, kind.find('?'));
    if (kind.empty()) return std::nullopt;
    return kind;
}

bool CorvaneCoinrailMavenWebViewController::isAppStoreLink(const std::string& url) {
    const std::string host = CorvaneCoinrailDeployment::current().appStoreHost;
    if (host.empty()) return false;
    const auto origin = CorvaneCoinrailOriginOfURL(url);
    const auto store = CorvaneCoinrailOriginOfURL("http://" + host);
    return origin && store && (origin->scheme == "http" || origin->scheme == "https") && origin->host == store->host;
}

void CorvaneCoinrailMavenWebViewController::viewDidLoad() {
    masksIdInLogs = true;
    CorvaneCoinrailWebViewController::viewDidLoad();
}

void CorvaneCoinrailMavenWebViewController::webViewDidFinishLoad(UIWebView& webView) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailWebViewController::webViewDidFinishLoad(webView);
    if (indicator()) indicator()->setHidden(true);
    setTitle(webView.stringByEvaluatingJavaScriptFromString("document.title"));
}

bool CorvaneCoinrailMavenWebViewController::dispatchURLRequest(const NSURLRequest& request) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string raw = request.URL() ? request.URL()->absoluteString() : std::string();
    const std::string address = stringByRemovingPercentEncoding(raw).value_or(raw);
    CorvaneCoinrailPaymentDebug("url is ", address);
    if (isAppStoreLink(address)) {
        handleDownloadApp(raw);
        return false;
    }
    if (!mavenWebStartsWith(address, "coinrailjs://") && !mavenWebStartsWith(address, "coinrail://")) return true;
    // Only the SDK's own pages may log the player in or ask for new links: a
    // page from elsewhere could otherwise plant an account of its choosing.
    if (!CorvaneCoinrailLoginWebViewController::isSDKServerPage(webview() ? webview()->documentURL() : std::nullopt)) {
        CorvaneCoinrailLog::debug("user centre callback refused: the page on screen is not the SDK's");
        return false;
    }
    handleLoginSuccess(address);
    handleTokenInvalid(address, urlType);
    CorvaneCoinrailTracer::sharedInstance()->logPassmereRegisterStatus(address);
    return false;
}

bool CorvaneCoinrailMavenWebViewController::handleDownloadApp(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    CorvaneCoinrailLog::debug("handle download url is " + url);
    const auto link = NSURL::URLWithString(url);
    const auto app = UIApplication::sharedApplication();
    if (!link || !app || !app->canOpenURL(*link)) return false;
    return app->openURL(*link);
}

bool CorvaneCoinrailMavenWebViewController::handleLoginSuccess(const std::string& url) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!mavenWebStartsWith(url, "coinrailjs://oauth/passmere/success") &&
        !mavenWebStartsWith(url, "coinrailjs://oauth/weibo/success"))
        return false;
    return loginUser(CorvaneCoinrailUtils::parseQueryURLString(url));
}

bool CorvaneCoinrailMavenWebViewController::loginUser(const std::map<std::string, std::string>& query) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto info = CorvaneCoinrailLoginWebViewController::saveWebLogin(query);
    if (!info) return false;
    const std::string displayName = query.count("display_username") ? query.at("display_username") : "";
    SimpleHUD::showMessageInSharedView(CorvaneCoinrail_passmerePrefixName(displayName) + ",欢迎进入游戏！", 2);
    const auto user = CorvaneCoinrailLoginModel::coinrailUserFromUserInfo(*info);
    if (const auto background = backgroundDelegate()) {
        background->userLoginSuccess(*info);
        return true;
    }
    if (const auto host = delegate()) {
        host->userDialogDidFinish();
        if (user) host->userDidLogin(user);
        const auto boundGuest = user ? user->originGuestUid() : std::nullopt;
        if (user && boundGuest && !boundGuest->empty()) host->guestUserDidBind(user);
    }
    dismiss();
    return true;
}

bool CorvaneCoinrailMavenWebViewController::handleTokenInvalid(const std::string& url,
                                                               const std::optional<std::string>&) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto kind = expiredLoginKind(url);
    if (!kind) return false;
    ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType::Clear);
    std::weak_ptr<CorvaneCoinrailMavenWebViewController> weak = self<CorvaneCoinrailMavenWebViewController>();
    const std::string requested = *kind;
    CorvaneCoinrailLoginModel::sharedModel()->fetchURLStringFromServer(
        requested,
        [weak, requested](const std::optional<std::string>& fresh) {
            ZUNProgressHUD::dismiss();
            const auto strong = weak.lock();
            if (!strong) return;
            if (const auto title = titleForURLKind(requested)) strong->setTitle(*title);
            strong->url = fresh;
            strong->loadRequest();
        },
        [weak](long code, const std::string& message) {
            ZUNProgressHUD::dismiss();
            if (code == 1306) {
                CorvaneCoinrailCommon::handleTokenInvalid();
                return;
            }
            if (const auto strong = weak.lock()) strong->showErrorMsgInHUD(message);
        });
    return true;
}

void CorvaneCoinrailMavenWebViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto web = webview();
    if (web && web->canGoBack()) {
        web->goBack();
        if (closeButton()) closeButton()->setHidden(false);
        return;
    }
    leavePage();
}

void CorvaneCoinrailMavenWebViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    leavePage();
}

void CorvaneCoinrailMavenWebViewController::leavePage() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (isPushSegue && navigation && !isRootOfNavigationStack()) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    if (const auto presenter = presentingViewController()) presenter->dismissViewControllerAnimated(true, nullptr);
}
