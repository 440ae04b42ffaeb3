#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"

#include <algorithm>

#include "General/Router/ZUNAppEventLog.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

std::function<std::shared_ptr<ZUNNativeCallWhiteListModel>()>& webViewDelegateWhiteListProvider() {
    static std::function<std::shared_ptr<ZUNNativeCallWhiteListModel>()> provider;
    return provider;
}

std::shared_ptr<ZUNNativeCallWhiteListModel> webViewDelegateWhiteList() {
    const auto& provider = webViewDelegateWhiteListProvider();
    return provider ? provider() : ZUNNativeCallWhiteListModel::currentModel();
}

// The command inside a route pattern stands for itself.
std::string webViewDelegateEscapedPattern(const std::string& text) {
    static const std::string special = "\\^$.|?*+()[]{}-/#&~ ";
    std::string escaped;
    for (char c : text) {
        if (special.find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

Json webViewDelegateRoute(const char* pattern, const char* operation) {
    return Json::array({pattern, operation});
}

}  // namespace

std::shared_ptr<ZUNUIWebViewDelegate> ZUNUIWebViewDelegate::initWithDelegate(
    const std::weak_ptr<UIWebViewDelegate>& delegate, const std::weak_ptr<UIWebView>& webView) {
    ZUN_ASSERT_MAIN_THREAD();
    std::shared_ptr<ZUNUIWebViewDelegate> object(new ZUNUIWebViewDelegate());
    object->delegate_ = delegate;
    object->webView_ = webView;
    std::weak_ptr<KWBUIWebViewJSBridgeHandler> self = object;
    std::weak_ptr<KWBUIWebViewJSBridgeHandler> owner = object->ownerHandler();
    object->selfBridge_ = std::make_unique<ZUNUIWebViewJSBridge>(self);
    object->selfBridge_->setRoutines(Json::array({
        webViewDelegateRoute("^zunjs://login/getinfo.*$", "getLoginInfo"),
        webViewDelegateRoute("^zunjs://login/get_user.*$", "getUserLoginInfo"),
        webViewDelegateRoute("^zunjs://login/show.*$", "showLogin"),
        webViewDelegateRoute("^zunjs://login/get_host.*$", "getHost"),
        webViewDelegateRoute("^zunjs://api/signature.*$", "getSignature"),
        webViewDelegateRoute("^zunjs://specialarea/getinfo.*$", "getSpecialAreaInfo"),
        webViewDelegateRoute("^zunjs://alert/aio.*$", "alert"),
        webViewDelegateRoute("^zunjs://alert/copy.*$", "copyDataWithAlert"),
        webViewDelegateRoute("^zunjs://debug.*$", "debug"),
        webViewDelegateRoute("^zunjs://check_game_install.*$", "checkGameInstall"),
    }));
    object->delegateBridge_ = std::make_unique<ZUNUIWebViewJSBridge>(owner);
    object->qwdsMobileSelfBridge_ = std::make_unique<ZUNUIWebViewJSBridge>(self);
    object->qwdsMobileSelfBridge_->setRoutines(
        Json::array({webViewDelegateRoute("^qwds-mobile-js://api/check.*$", "apiCheck")}));
    object->qwdsMobileDelegateBridge_ = std::make_unique<ZUNUIWebViewJSBridge>(owner);
    object->qwdsMobileDelegateBridge_->setRoutines(
        Json::array({webViewDelegateRoute("^qwds-mobile-js://finish.*$", "popViewController")}));
    object->installAppCommands();
    return object;
}

ZUNUIWebViewDelegate::~ZUNUIWebViewDelegate() = default;

void ZUNUIWebViewDelegate::setWhiteListProvider(
    std::function<std::shared_ptr<ZUNNativeCallWhiteListModel>()> provider) {
    ZUN_ASSERT_MAIN_THREAD();
    webViewDelegateWhiteListProvider() = std::move(provider);
}

std::shared_ptr<ZUNNativeCallWhiteListModel> ZUNUIWebViewDelegate::whiteList() {
    ZUN_ASSERT_MAIN_THREAD();
    return webViewDelegateWhiteList();
}

std::shared_ptr<KWBUIWebViewJSBridgeHandler> ZUNUIWebViewDelegate::ownerHandler() const {
    return std::dynamic_pointer_cast<KWBUIWebViewJSBridgeHandler>(delegate_.lock());
}

KWBUIWebViewJSBridgeHandler::Operation ZUNUIWebViewDelegate::bridgeOperation(const std::string& name) {
    auto it = ownOperations_.find(name);
    return it == ownOperations_.end() ? Operation() : it->second;
}

void ZUNUIWebViewDelegate::setOwnOperation(const std::string& name, Operation operation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (operation) {
        ownOperations_[name] = std::move(operation);
    } else {
        ownOperations_.erase(name);
    }
}

bool ZUNUIWebViewDelegate::validateDelegateAction(const std::string& operation) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!delegate_.lock()) return true;
    auto handler = ownerHandler();
    if (!handler) return false;
    std::string name = operation;
    if (!name.empty() && name.back() == ':') name.pop_back();
    return static_cast<bool>(handler->bridgeOperation(name));
}

bool ZUNUIWebViewDelegate::addAction(const std::string& operation, const std::string& command) {
    ZUN_ASSERT_MAIN_THREAD();
    if (operation.empty() || command.empty()) return false;
    if (std::count(operation.begin(), operation.end(), ':') != 1 || operation.back() != ':') return false;
    if (!validateDelegateAction(operation)) return false;
    const std::string pattern = "^zunjs://" + webViewDelegateEscapedPattern(command) + ".*$";
    const std::string name = operation.substr(0, operation.size() - 1);
    Json routes = delegateBridge_->routines();
    bool replaced = false;
    for (Json& route : routes) {
        if (route.is_array() && !route.empty() && route[0] == pattern) {
            route = Json::array({pattern, name});
            replaced = true;
            break;
        }
    }
    if (!replaced) routes.push_back(Json::array({pattern, name}));
    delegateBridge_->setRoutines(std::move(routes));
    return true;
}

void ZUNUIWebViewDelegate::recordShownSite() {
    auto view = webView_.lock();
    const std::uint64_t number = view ? view->documentNumber() : 0;
    if (number == shownDocumentNumber_) return;
    // A new document arrived: the site is the page now on screen.
    shownDocumentNumber_ = number;
    const auto document = view ? view->documentURL() : std::nullopt;
    const std::string address = document ? document->absoluteString() : std::string();
    shownDocument_ = address;
    const auto scheme = document ? document->scheme() : std::nullopt;
    topLevelSite_ = scheme == "html" || scheme == "https" || scheme == "http" ? address : std::string();
    // Parsed once per document for the gate, as checkSite would parse it.
    topLevelSiteURL_ = NSURL::URLWithString(topLevelSite_);
}

bool ZUNUIWebViewDelegate::requestSpeaksForShownPage(const NSURLRequest& request) {
    ZUN_ASSERT_MAIN_THREAD();
    recordShownSite();
    // A sub-frame speaks for the document it sits in; a document that is not
    // the one on screen (a page already replaced) is no site at all. Asking
    // for a main-frame load changes nothing: until its document arrives, the
    // page on screen is still the one that makes the requests.
    const bool subFrame = request.mainDocumentURL() && request.URL() &&
                          request.mainDocumentURL()->absoluteString() != request.URL()->absoluteString();
    return !subFrame || request.mainDocumentURL()->absoluteString() == shownDocument_;
}

const std::string& ZUNUIWebViewDelegate::topLevelSiteOfRequest(const NSURLRequest& request) {
    static const std::string kNoSite;
    return requestSpeaksForShownPage(request) ? topLevelSite_ : kNoSite;
}

bool ZUNUIWebViewDelegate::bridgeURLHasDotSegment(const NSURL& url) {
    // Removing the dot segments (plain or percent-encoded) changes the path
    // exactly when it holds one. A path that does not start with "/" has no
    // authority before it, and no route takes such a URL.
    return url.standardizedURL().percentEncodedPath() != url.percentEncodedPath();
}

bool ZUNUIWebViewDelegate::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                      UIWebViewNavigationType navigationType) {
    auto keepAlive = self<ZUNUIWebViewDelegate>();
    static const std::optional<NSURL> kNoSite;
    const bool speaksForShownPage = requestSpeaksForShownPage(request);
    const std::optional<NSURL>& site = speaksForShownPage ? topLevelSiteURL_ : kNoSite;
    if (!request.URL()) return false;
    const NSURL& url = *request.URL();
    const std::optional<std::string>& scheme = url.scheme();
    if (scheme == "html" || scheme == "http" || scheme == "https" || scheme == "itms") {
        auto owner = delegate_.lock();
        return owner ? owner->shouldStartLoadWithRequest(webView, request, navigationType) : true;
    }
    // The gates and the routes read the same text, the URL as written.
    if (bridgeURLHasDotSegment(url)) {
        ZUNAppEventLog::shared().record("web", "bridge", ZUNAppEventLog::Status::Failed,
                                        "refused: a dot segment in the path");
        return false;
    }
    // While the URL is handled, its callbacks name functions of the document
    // that sent it.
    struct RequestingDocument {
        std::optional<std::uint64_t>& slot;
        std::optional<std::uint64_t> outer;
        ~RequestingDocument() { slot = outer; }
    } requesting{requestingDocument_, requestingDocument_};
    requestingDocument_ = speaksForShownPage && shownDocumentNumber_ != 0
                              ? std::optional<std::uint64_t>(shownDocumentNumber_)
                              : std::nullopt;
    // Each bridge looks the URL text up once and calls the route it found.
    const std::string& text = url.absoluteString();
    NSErrorPtr error;
    if (checkSiteURL(site, url)) {
        for (ZUNUIWebViewJSBridge* bridge :
             {delegateBridge_.get(), selfBridge_.get(), qwdsMobileSelfBridge_.get(), qwdsMobileDelegateBridge_.get()}) {
            const std::size_t route = bridge->findMatchIndexOfURLScheme(text, &error);
            if (route != KWBUIWebViewJSBridge::kNotFound) {
                bridge->handleURLWithRoute(text, route, &error);
                return false;
            }
        }
    }
    if (canCallLaunchEntry(url)) {
        const std::size_t route = delegateBridge_->findMatchIndexOfURLScheme(text, &error);
        if (route != KWBUIWebViewJSBridge::kNotFound) delegateBridge_->handleURLWithRoute(text, route, &error);
    }
    return false;
}

void ZUNUIWebViewDelegate::webViewDidStartLoad(UIWebView& webView) {
    if (auto owner = delegate_.lock()) owner->webViewDidStartLoad(webView);
}

void ZUNUIWebViewDelegate::webViewDidFinishLoad(UIWebView& webView) {
    if (auto owner = delegate_.lock()) owner->webViewDidFinishLoad(webView);
}

void ZUNUIWebViewDelegate::didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) {
    if (auto owner = delegate_.lock()) owner->didFailLoadWithError(webView, error);
}

std::optional<ZUNPageFunction> ZUNUIWebViewDelegate::pageFunction(const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (name.empty()) return std::nullopt;
    auto path = ZUNPageFunctionPath(name);
    if (!path) {
        ZUNAppEventLog::shared().record("web", "callback", ZUNAppEventLog::Status::Failed,
                                        "refused: not a function name (identifiers joined by dots)");
        return std::nullopt;
    }
    if (!requestingDocument_) {
        ZUNAppEventLog::shared().record("web", "callback", ZUNAppEventLog::Status::Failed,
                                        "refused: no request of the page on screen names it");
        return std::nullopt;
    }
    return ZUNPageFunction{name, std::move(*path), *requestingDocument_};
}

void ZUNUIWebViewDelegate::callJSWithFunction(const std::string& function, const Json& parameters) {
    ZUN_ASSERT_MAIN_THREAD();
    callJSWithFunction(pageFunction(function), parameters);
}

void ZUNUIWebViewDelegate::callJSWithFunction(const std::optional<ZUNPageFunction>& function, const Json& parameters) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!function) return;
    std::weak_ptr<UIWebView> webView = webView_;
    dispatch_async(dispatch_get_main_queue(), [webView, function = *function, parameters] {
        if (auto view = webView.lock()) ZUNCallPageFunction(*view, function, {parameters});
    });
}

bool ZUNUIWebViewDelegate::checkSite(const std::string& site, const NSURL& url) const {
    return checkSiteURL(NSURL::URLWithString(site), url);
}

bool ZUNUIWebViewDelegate::checkSiteURL(const std::optional<NSURL>& siteURL, const NSURL& url) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!siteURL || !siteURL->scheme()) return false;
    // A local template page.
    if (*siteURL->scheme() == "html") return true;
    auto model = webViewDelegateWhiteList();
    if (!model) return false;
    const std::string command = url.host().value_or("") + url.path();
    for (const auto& element : model->httpWhiteList()) {
        if (element.urlScheme != url.scheme()) continue;
        if (!element.site || !element.site->matchesURL(*siteURL)) continue;
        if (element.apis && element.apis->numberOfMatchesInString(command) > 0) return true;
    }
    return false;
}

bool ZUNUIWebViewDelegate::canCallLaunchEntry(const NSURL& url) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (url.scheme() == "html") return true;
    auto model = webViewDelegateWhiteList();
    if (!model) return false;
    // Searched in the whole text, as the router reads it.
    const std::string& text = url.absoluteString();
    const auto& entries = model->launchEntry();
    return std::any_of(entries.begin(), entries.end(), [&text](const ZUNNativeCallLaunchEntryWhiteListModel& entry) {
        return entry.sites && entry.sites->numberOfMatchesInString(text) > 0;
    });
}
