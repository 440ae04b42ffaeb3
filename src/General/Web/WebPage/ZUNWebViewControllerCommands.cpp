// The commands a web page sends its ZUNWebViewController over the JS bridge.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "General/Web/WebPage/ZUNWebViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using WebPageCommand = void (ZUNWebViewController::*)(const Json&);

struct WebPageCommandRow {
    const char* command;
    const char* operation;
    WebPageCommand method;
};

// The page's commands, in registration order (a later, overlapping command
// takes the URL: "share" after "share_web").
const std::vector<WebPageCommandRow>& webPageCommandTable() {
    static const std::vector<WebPageCommandRow> table = {
        {"video/play", "playVideo", &ZUNWebViewController::playVideo},
        {"set_title", "setNavigationTitle", &ZUNWebViewController::setNavigationTitle},
        {"set_height", "setHeight", &ZUNWebViewController::setHeight},
        {"launch/html", "launchHtml", &ZUNWebViewController::launchHtml},
        {"launch/entry", "launchEntry", &ZUNWebViewController::launchEntry},
        {"photos/show", "showPhotos", &ZUNWebViewController::showPhotos},
        {"loading_failed", "loadingFailed", &ZUNWebViewController::loadingFailed},
        {"bookmark/set_value", "setBookmarked", &ZUNWebViewController::setBookmarked},
        {"set_share_data", "setShareData", &ZUNWebViewController::setShareData},
        {"launch/game_detail", "launchGameDetail", &ZUNWebViewController::launchGameDetail},
        {"download_game", "downloadGame", &ZUNWebViewController::downloadGame},
        {"load_comment", "loadComment", &ZUNWebViewController::loadComment},
        {"finish", "popViewController", &ZUNWebViewController::popViewController},
        {"hide_loading_view", "hideLoadingView", &ZUNWebViewController::hideLoadingView},
        {"share_web", "shareWebPage", &ZUNWebViewController::shareWebPage},
        {"share", "shareWebPage", &ZUNWebViewController::shareWebPage},
        {"load_pk_comment", "pkLoadComment", &ZUNWebViewController::pkLoadComment},
        {"pk_supported", "pkSupported", &ZUNWebViewController::pkSupported},
        {"set_offset", "setWebViewOffset", &ZUNWebViewController::setWebViewOffset},
        {"copy", "copyData", &ZUNWebViewController::copyData},
        {"show_tips", "showTips", &ZUNWebViewController::showTips},
        {"verified/shortcut/user-info/", "verifiedUserInfo", &ZUNWebViewController::verifiedUserInfo},
    };
    return table;
}

Json webPageValue(const Json& data, const char* key) {
    if (!data.is_object()) return nullptr;
    auto it = data.find(key);
    return it == data.end() ? Json(nullptr) : *it;
}

std::string webPageText(const Json& data, const char* key) {
    const Json value = webPageValue(data, key);
    return zun_isValidStringAsRemoteData(value) ? value.get<std::string>() : std::string();
}

// Pages that another page may open: the app's templates and the web pages
// the white list trusts.
bool webPageMayLaunch(const std::string& address) {
    auto url = NSURL::URLWithString(address);
    if (!url || !url->scheme()) return false;
    if (*url->scheme() == "html") return true;
    auto model = ZUNUIWebViewDelegate::whiteList();
    return model && model->trustsWebPage(*url);
}

}  // namespace

ZUNWebPageServices& ZUNWebPageServices::shared() {
    static ZUNWebPageServices services;
    return services;
}

bool ZUNWebPageServices::showStoreProductOrSayNotAvailable(const std::shared_ptr<UIViewController>& from,
                                                           const Json& iTunesId, const std::string& phase,
                                                           const std::string& step) const {
    if (!showStoreProduct) {
        ZUNAppEventLog::shared().notAvailable(phase, step, "App Store product sheet");
        ZUNProgressHUD::showErrorWithStatus("not available: App Store product sheet");
        return false;
    }
    showStoreProduct(from, iTunesId);
    return true;
}

std::optional<ZUNPageFunction> ZUNWebViewController::pageFunction(const std::string& name) const {
    if (!webView_ || !webView_->realDelegate()) return std::nullopt;
    return webView_->realDelegate()->pageFunction(name);
}

bool ZUNWebViewController::addAction(const std::string& operation, const std::string& command) {
    if (!webView_ || !webView_->realDelegate()) return false;
    return webView_->realDelegate()->addAction(operation, command);
}

bool ZUNWebViewController::addActions() {
    for (const auto& row : webPageCommandTable()) addAction(std::string(row.operation) + ":", row.command);
    return true;
}

KWBUIWebViewJSBridgeHandler::Operation ZUNWebViewController::bridgeOperation(const std::string& name) {
    const auto& table = webPageCommandTable();
    auto row = std::find_if(table.begin(), table.end(),
                            [&name](const WebPageCommandRow& each) { return name == each.operation; });
    if (row == table.end()) return nullptr;
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    const WebPageCommand method = row->method;
    return [weak, method](const Json& data) {
        if (auto controller = weak.lock()) ((*controller).*method)(data);
    };
}

void ZUNWebViewController::commandNotAvailable(const std::string& command, const std::string& what) {
    ZUNAppEventLog::shared().notAvailable("web", command, what);
    ZUNProgressHUD::showErrorWithStatus("not available: " + what);
}

void ZUNWebViewController::setNavigationTitle(const Json& data) {
    const Json title = webPageValue(data, "title");
    setTitle(title.is_string() ? std::optional<std::string>(title.get<std::string>()) : std::nullopt);
}

void ZUNWebViewController::setHeight(const Json& data) {
    updateWebviewFrame(JsonNumber::doubleValue(webPageValue(data, "height")));
}

void ZUNWebViewController::launchHtml(const Json& data) {
    const Json address = webPageValue(data, "url");
    // Another page opens only where this app would go itself.
    if (zun_isValidStringAsRemoteData(address) && !webPageMayLaunch(address.get<std::string>())) {
        ZUNAppEventLog::shared().record("web", "launch/html", ZUNAppEventLog::Status::Failed,
                                        "page address not on the white list");
        return;
    }
    auto page = ZUNWebViewController::init();
    page->setUrl(address);
    if (auto callback = webPageText(data, "callback"); !callback.empty()) launchCallback_ = pageFunction(callback);
    const Json setup = webPageValue(data, "data");
    page->setDataForSetup(setup.is_object() ? setup : Json(nullptr));
    auto navigation = navigationController();
    if (!navigation) return;
    navigation->setNavigationBarHidden(false, false);
    navigation->pushViewController(page, true);
}

void ZUNWebViewController::launchEntry(const Json& data) {
    const Json entry = webPageValue(data, "entry");
    if (!zun_isValidDictionaryAsRemoteData(entry)) return;
    auto model = ZUNUIWebViewDelegate::whiteList();
    const auto types = model ? model->launchEntryTypes() : std::vector<std::string>();
    const Json type = webPageValue(entry, "type");
    if (!type.is_string() || std::find(types.begin(), types.end(), type.get<std::string>()) == types.end()) return;
    if (auto callback = webPageText(data, "callback"); !callback.empty()) launchCallback_ = pageFunction(callback);
    auto handler = ZUNEntryHandler::handler();
    auto screen = handler->getViewControllerWithEntry(entry);
    if (!screen) return;
    const auto routedType = ZUNEntryHandler::typeOfEntry(entry);
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    if (routedType && (*routedType == "cert" || *routedType == "cert-ref")) {
        ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
            [weak, entry] {
                auto controller = weak.lock();
                if (!controller) return;
                auto fresh = ZUNEntryHandler::handler()->getViewControllerWithEntry(entry);
                auto navigation = controller->navigationController();
                if (fresh && navigation) navigation->pushViewController(fresh, true);
            },
            self<ZUNWebViewController>());
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ZUNWebViewController::loadingFailed(const Json&) {}

void ZUNWebViewController::launchGameDetail(const Json& data) {
    auto screen = ZUNScreenRegistry::make("ZUNGameViewController", Json{{"gameId", webPageValue(data, "gameid")}});
    if (!screen) {
        ZUNProgressHUD::showErrorWithStatus("not available: game page");
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void ZUNWebViewController::downloadGame(const Json& data) {
    (void)ZUNWebPageServices::shared().showStoreProductOrSayNotAvailable(
        self<ZUNWebViewController>(), webPageValue(data, "itunes_id"), "web", "download_game");
}

void ZUNWebViewController::popViewController(const Json&) {
    auto keepAlive = self<ZUNWebViewController>();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUNWebViewController::hideLoadingView(const Json&) {
    loadingView_->hideAnimated(true, nullptr);
}

void ZUNWebViewController::setWebViewOffset(const Json& data) {
    const Json offset = webPageValue(data, "offset");
    if (!zun_isValidDictionaryAsRemoteData(offset) || !webView_) return;
    const CGRect rect{
        {JsonNumber::doubleValue(webPageValue(offset, "left")), JsonNumber::doubleValue(webPageValue(offset, "top"))},
        {JsonNumber::doubleValue(webPageValue(offset, "width")),
         JsonNumber::doubleValue(webPageValue(offset, "height"))}};
    // With comments the page is the table's header: page coordinates are
    // table coordinates.
    std::shared_ptr<UIScrollView> scroller = webView_->scrollView();
    if (commentViewController_ && commentViewController_->commentTableView())
        scroller = commentViewController_->commentTableView();
    scroller->scrollRectToVisible(rect, true);
}

void ZUNWebViewController::copyData(const Json& data) {
    const std::string content = webPageText(data, "content");
    const bool copied = !content.empty();
    if (copied) UIPasteboard::generalPasteboard()->setString(content);
    const auto callback = pageFunction(webPageText(data, "callback"));
    if (!callback || !webView_) return;
    ZUNCallPageFunction(*webView_, *callback, {Json{{"copied", copied}}});
}

void ZUNWebViewController::showTips(const Json& data) {
    const std::string message = webPageText(data, "msg");
    if (message.empty()) return;
    const Json status = webPageValue(data, "status");
    if (status == "fail") {
        ZUNProgressHUD::showErrorWithStatus(message);
    } else if (status == "ok") {
        ZUNProgressHUD::showSuccessWithStatus(message);
    }
}

// The page itself is the notification's sender: the login flows continue
// only for the captcha page they opened.
void ZUNWebViewController::verifiedUserInfo(const Json& data) {
    dispatch_async(dispatch_get_main_queue(), [data, page = self<ZUNWebViewController>()] {
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNLoginManager::kCaptchaNotification, page, data);
    });
}
