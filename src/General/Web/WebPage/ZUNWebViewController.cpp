#include "General/Web/WebPage/ZUNWebViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Configuration/ZUNConfigurationReader.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/StaticFiles/ZUNStaticFilesManager.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/Share/ZUNShare.h"
#include "General/Web/WebPage/ZUNScriptLiteral.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableView.h"

namespace {

bool webViewControllerIsPageScheme(const std::optional<NSURL>& url) {
    return url && url->scheme() && ZUNWebViewController::isSchemeOfHTTPProtocolAndLocalHtml(*url->scheme());
}

// Data put into a page script: what the JSON writer takes, as a script
// literal (line separators escaped).
std::string webViewControllerCompactJSON(const Json& value) {
    return stringWithJSONObject(value) ? ZUNScriptLiteralFromJSON(value) : std::string();
}

}  // namespace

std::shared_ptr<ZUNWebViewController> ZUNWebViewController::init() {
    ZUN_ASSERT_MAIN_THREAD();
    return make<ZUNWebViewController>();
}

ZUNWebViewController::ZUNWebViewController() = default;

ZUNWebViewController::~ZUNWebViewController() {
    if (webView_ && contentSizeObservation_) webView_->scrollView()->removeObserver(contentSizeObservation_);
}

void ZUNWebViewController::finishInit() {
    setStandalone(true);
    view();
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void ZUNWebViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    // The share sheet's channels, once per process, before the page can share.
    ZUNShare::initShare();
    auto self = this->self<ZUNWebViewController>();
    auto root = view();
    webView_ = std::make_shared<ZUNUIWebView>(root->frame());
    webView_->scrollView()->setDecelerationRate(UIScrollViewDecelerationRateNormal);
    webView_->setDelegate(self);
    webView_->setOpaque(false);
    applyContentInset();
    root->addSubview(webView_);

    std::weak_ptr<ZUNWebViewController> weak = self;
    contentSizeObservation_ = webView_->scrollView()->addObserver(
        "contentSize", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionOld | NSKeyValueObservingOptionInitial,
        [weak](const PlatformObservedChange&) {
            if (auto controller = weak.lock()) controller->updateWebviewFrame(controller->HTMLBodyHeight());
        });
    updateWebviewFrame(HTMLBodyHeight());

    closeButton_ = UIBarButtonItem::initWithImage(UIImage::imageNamed("btn_close_normal"), UIBarButtonItemStylePlain,
                                                  self, bindWeak(weak, &ZUNWebViewController::close));
    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), root,
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self));
    addActions();
    loadWebContent();
    pkSupportState_ = 0;
    setupObserver();
}

void ZUNWebViewController::setupObserver() {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNWebViewController>(),
                                                       &ZUNWebViewController::reloadWebContent,
                                                       ZUNStaticFilesManagerReUpdateFilesSucceedNotification);
}

void ZUNWebViewController::reloadWebContent(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadWebContent();
}

void ZUNWebViewController::applyContentInset() {
    if (!webView_) return;
    const double top = standalone_ ? ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight() : 0;
    webView_->scrollView()->setContentInset(UIEdgeInsets{top, 0, 0, 0});
}

void ZUNWebViewController::setStandalone(bool standalone) {
    ZUN_ASSERT_MAIN_THREAD();
    standalone_ = standalone;
    applyContentInset();
}

void ZUNWebViewController::setUrl(const Json& url) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!zun_isValidStringAsRemoteData(url)) return;
    url_ = url.get<std::string>();
    if (isViewLoaded()) loadWebContent();
}

void ZUNWebViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    if (launchCallback_ && webView_) {
        const ZUNPageFunction callback = *launchCallback_;
        launchCallback_.reset();
        ZUNCallPageFunction(*webView_, callback, {}, "launch callback");
    }
    countPageView();
    setIsViewDidAppear();
}

void ZUNWebViewController::countPageView() {
    // The entry is set by whoever opened the page before it appears.
    if (pageViewCounted_) return;
    pageViewCounted_ = true;
    const auto entryType = ZUNEntryHandler::typeOfEntry(entry_);
    const Json identifier = ZUNEntryHandler::objectIdentifierOfEntry(entry_);
    if (!entryType || !identifier.is_string()) return;
    const std::string type = *entryType;
    const std::string object = identifier.get<std::string>();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [type, object] {
        ZUNObjectViewCountDatabase::database()->increaseViewCountForObject(object, type,
                                                                           ZUNObjectViewCountDatabase::Increase{1});
    });
}

double ZUNWebViewController::HTMLBodyHeight() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!webView_) return 0;
    std::string answer;
    webView_->evaluateJavaScript("$('body').height()",
                                 [&answer](const std::string& result, const NSErrorPtr&) { answer = result; });
    if (!answer.empty()) {
        char* end = nullptr;
        const long long height = std::strtoll(answer.c_str(), &end, 10);
        if (end != answer.c_str() && height > 0) return static_cast<double>(height);
    }
    return webView_->scrollView()->contentSize().height;
}

void ZUNWebViewController::updateWebviewFrame(double height) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!webView_) return;
    if (commentViewController_) {
        // The page is the comment table's header: the table takes a new
        // header height only when the header is set again.
        auto table = commentViewController_->commentTableView();
        const double width = table ? table->bounds().size.width : webView_->frame().size.width;
        const CGRect frame{{0, 0}, {width, height}};
        if (webView_->frame() == frame) return;
        commentViewController_->setContentTableViewHeader(nullptr);
        webView_->setFrame(frame);
        commentViewController_->setContentTableViewHeader(webView_);
        return;
    }
    // Without an embedded comment list the page fills the screen.
    const CGRect screen = UIScreen::mainScreen()->bounds();
    webView_->setFrame(CGRect{{0, 0}, screen.size});
}

bool ZUNWebViewController::willGoBack() {
    if (webView_ && webView_->canGoBack()) {
        webView_->goBack();
        return false;
    }
    return true;
}

void ZUNWebViewController::customLeftNavigationBarItems() {
    ZUN_ASSERT_MAIN_THREAD();
    auto item = navigationItem();
    if (!item || !item->leftBarButtonItems().empty()) return;
    item->setLeftItemsSupplementBackButton(true);
    item->setLeftBarButtonItem(closeButton_);
}

void ZUNWebViewController::setNavigationBarHidden(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(hidden, true);
}

void ZUNWebViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    auto keepAlive = self<ZUNWebViewController>();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    if (auto item = navigationItem()) item->setLeftBarButtonItem(nullptr);
}

std::string ZUNWebViewController::removeQueryString() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto url = NSURL::URLWithString(url_);
    if (!url || !url->query()) return url_;
    const std::size_t cut = url->query()->size();
    return cut <= url_.size() ? url_.substr(0, url_.size() - cut) : url_;
}

bool ZUNWebViewController::checkNeedTicket() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = ZUNUIWebViewDelegate::whiteList();
    if (!model) return false;
    auto url = NSURL::URLWithString(removeQueryString());
    return url && model->needsCoinrailTicket(*url);
}

void ZUNWebViewController::loadWebContent() {
    ZUN_ASSERT_MAIN_THREAD();
    if (url_.empty() || !webView_) return;
    auto url = NSURL::URLWithString(url_);
    if (!url) return;
    if (url->scheme() == "html") {
        auto withSuffix = NSURL::URLWithString(url->absoluteString() + "?from=app&platform=ios");
        if (withSuffix) url = withSuffix;
    }
    if (checkNeedTicket()) {
        loadWithTicket();
        return;
    }
    webView_->loadRequest(NSURLRequest(*url));
}

void ZUNWebViewController::loadWithTicket() {
    loadingView_->showAnimated(true, nullptr);
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    ZUNLoginManager::manager()->getUserTicketSuccess(
        [weak](const std::optional<std::string>& ticket) {
            auto controller = weak.lock();
            if (!controller || !ticket) return;
            const bool hasQuery =
                NSURL::URLWithString(controller->url_) && NSURL::URLWithString(controller->url_)->query().has_value();
            controller->url_ += std::string(hasQuery ? "&" : "?") + "coinrail_ticket=" + *ticket;
            if (auto url = NSURL::URLWithString(controller->url_))
                controller->webView_->loadRequest(NSURLRequest(*url));
        },
        [weak](long code, const std::string&) {
            auto controller = weak.lock();
            if (!controller || code != 1) return;
            ZUNLoginManager::manager()->presentLoginPopUpViewControllerWithHintInfo(
                std::string("登录失效，请重新登录"), controller, bindWeak(weak, &ZUNWebViewController::loadWebContent),
                [weak] {
                    if (auto page = weak.lock()) page->loadingView_->failedWithTitle("请重新登录");
                });
        });
}

void ZUNWebViewController::evaluateJsForSetup() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!webView_) return;
    const Json host{{"host", ZUNConfigurationReader::reader()->objectForKey(ZUNConfigurationHostKey)}};
    std::weak_ptr<ZUNWebViewController> weak = self<ZUNWebViewController>();
    webView_->evaluateJavaScript(
        "init(" + webViewControllerCompactJSON(host) + ");", [weak](const std::string&, const NSErrorPtr&) {
            auto controller = weak.lock();
            if (!controller || !controller->webView_) return;
            const Json& data = controller->dataForSetup_;
            const std::string argument = data.is_null() ? std::string() : webViewControllerCompactJSON(data);
            controller->webView_->evaluateJavaScript("setup(" + argument + ");");
        });
}

void ZUNWebViewController::callWebService(const std::string& function, const Json& params) {
    ZUN_ASSERT_MAIN_THREAD();
    if (function.empty() || !webView_) return;
    std::string argument;
    if (zun_isValidDictionaryAsRemoteData(params)) {
        argument = webViewControllerCompactJSON(params);
        if (argument.empty()) return;
    }
    webView_->evaluateJavaScript("try{" + function + "}catch(e){" + function + "=function(){}}" + function + "(" +
                                 argument + ")");
}

bool ZUNWebViewController::isSchemeOfHTTPProtocol(const std::string& scheme) {
    ZUN_ASSERT_MAIN_THREAD();
    return scheme == "http" || scheme == "https";
}

bool ZUNWebViewController::isSchemeOfHTTPProtocolAndLocalHtml(const std::string& scheme) {
    ZUN_ASSERT_MAIN_THREAD();
    return scheme == "http" || scheme == "https" || scheme == "html";
}

bool ZUNWebViewController::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                                      UIWebViewNavigationType) {
    loadingRequest_ = request;
    if (request.URL() && request.URL()->absoluteString() == url_) return true;
    if (webView_ && webView_->canGoBack()) customLeftNavigationBarItems();
    return true;
}

void ZUNWebViewController::webViewDidStartLoad(UIWebView&) {
    if (loadingRequest_ && webViewControllerIsPageScheme(loadingRequest_->URL()))
        loadingView_->showAnimated(true, nullptr);
}

void ZUNWebViewController::didFailLoadWithError(UIWebView&, const NSErrorPtr&) {
    if (loadingRequest_ && webViewControllerIsPageScheme(loadingRequest_->URL())) loadingView_->failed();
}

void ZUNWebViewController::webViewDidFinishLoad(UIWebView&) {
    auto keepAlive = self<ZUNWebViewController>();
    if (webView_ && webViewControllerIsPageScheme(webView_->URL())) {
        loadingView_->hideAnimated(true, nullptr);
        evaluateJsForSetup();
    }
    setIsWebDidFinish();
}

void ZUNWebViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadWebContent();
}

void ZUNWebViewController::setIsWebDidFinish() {
    isWebDidFinish_ = true;
    updateTitleFromPage();
}

void ZUNWebViewController::setIsViewDidAppear() {
    isViewDidAppear_ = true;
    updateTitleFromPage();
}

void ZUNWebViewController::updateTitleFromPage() {
    if (!isWebDidFinish_ || !isViewDidAppear_ || title() || !webView_) return;
    webView_->evaluateJavaScript("document.title",
                                 [this](const std::string& result, const NSErrorPtr&) { setTitle(result); });
}
