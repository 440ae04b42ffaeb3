#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailWebViewController.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailScreenAction.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailTheme.h"

void CorvaneCoinrailWebViewController::configureFromRoute(const std::string& nib, const Json& routeParams, long type) {
    CorvaneCoinrailBaseViewController::configureFromRoute(nib, routeParams, type);
    if (!routeParams.is_object()) return;
    if (const auto it = routeParams.find("url"); it != routeParams.end() && it->is_string())
        url = it->get<std::string>();
    if (const auto it = routeParams.find("urlType"); it != routeParams.end() && it->is_string())
        urlType = it->get<std::string>();
    if (const auto it = routeParams.find("title"); it != routeParams.end() && it->is_string())
        setTitle(it->get<std::string>());
    if (const auto it = routeParams.find("disableRenderNavBar"); it != routeParams.end() && it->is_boolean())
        disableRenderNavBar = it->get<bool>();
    if (const auto it = routeParams.find("isPushSegue"); it != routeParams.end() && it->is_boolean())
        isPushSegue = it->get<bool>();
}

void CorvaneCoinrailWebViewController::viewDidLoad() {
    CorvaneCoinrailBaseViewController::viewDidLoad();
    if (params.is_object()) {
        if (const auto it = params.find("urlString"); it != params.end() && it->is_string())
            url = it->get<std::string>();
        if (const auto it = params.find("title"); it != params.end() && it->is_string())
            setTitle(it->get<std::string>());
    }
    const auto root = view();
    webview_ = std::make_shared<UIWebView>(root->bounds());
    webview_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(webview_);
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
    indicator_->setHidesWhenStopped(true);
    root->addSubview(indicator_);
    setupViews();
    loadRequest();
}

void CorvaneCoinrailWebViewController::setupViews() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!disableRenderNavBar) {
        const auto me = self<CorvaneCoinrailWebViewController>();
        const auto theme = CorvaneCoinrailTheme::sharedInstance();
        theme->renderNavigationController(me);
        backButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        backButton_->setFrame(CGRectMake(10 - 22, 0, 44, 44));
        backButton_->setImage(CorvaneCoinrailTheme::image(theme->backgroundImageNameOfBackButtonInNavigationBar()),
                              UIControlStateNormal);
        CorvaneCoinrailAddScreenAction(backButton_, me, &CorvaneCoinrailWebViewController::goBack,
                                       UIControlEventTouchUpInside, "goBack");
        closeButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        closeButton_->setFrame(CGRectMake(35 - 22, 0, 44, 44));
        closeButton_->setTitle(std::string("关闭"), UIControlStateNormal);
        closeButton_->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        closeButton_->setTitleColor(CorvaneCoinrailTheme::colour(theme->themeConfig()->fontColorForNavigationBar),
                                    UIControlStateNormal);
        CorvaneCoinrailAddScreenAction(closeButton_, me, &CorvaneCoinrailWebViewController::close,
                                       UIControlEventTouchUpInside, "close");
        closeButton_->setHidden(true);
        auto holder = std::make_shared<UIView>(CGRectMake(0, 0, 80, 44));
        holder->addSubview(backButton_);
        holder->addSubview(closeButton_);
        auto space = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItemFixedSpace, {}, nullptr);
        space->setWidth(PlatformDevice::compareSystemVersion("7.0") != NSOrderedAscending ? -3 : 0);
        navigationItem()->setLeftBarButtonItems({space, UIBarButtonItem::initWithCustomView(holder)});
        if (const auto navigation = navigationController()) navigation->navigationBar()->setTranslucent(false);
    }
    webview_->setDelegate(std::dynamic_pointer_cast<UIWebViewDelegate>(shared_from_this()));
    webview_->setBackgroundColor(UIColor::lightGrayColor());
}

void CorvaneCoinrailWebViewController::viewWillAppear(bool animated) {
    CorvaneCoinrailBaseViewController::viewWillAppear(animated);
    if (indicator_ && webview_) indicator_->setCenter(webview_->center());
}

bool CorvaneCoinrailWebViewController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                                  UIWebViewNavigationType) {
    if (CorvaneCoinrailLog::debugMode()) {
        const std::string address = request.URL() ? request.URL()->absoluteString() : "";
        CorvaneCoinrailLog::debug("request is " + (masksIdInLogs ? CorvaneCoinrailMaskedURLForLog(address, {"id"})
                                                                 : CorvaneCoinrailMaskedURLForLog(address)));
    }
    if (const auto window = webView.window()) window->makeKeyWindow();
    return dispatchURLRequest(request);
}

bool CorvaneCoinrailWebViewController::dispatchURLRequest(const NSURLRequest&) {
    ZUN_ASSERT_MAIN_THREAD();
    return true;
}

void CorvaneCoinrailWebViewController::loadRequest() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!webview_) return;
    const auto address = url ? NSURL::URLWithString(*url) : std::nullopt;
    if (!address) {
        CorvaneCoinrailLog::debug("web page without a usable URL");
        return;
    }
    webview_->loadRequest(NSURLRequest::requestWithURL(*address));
}

void CorvaneCoinrailWebViewController::webViewDidFinishLoad(UIWebView&) {
    if (indicator_) indicator_->stopAnimating();
}

void CorvaneCoinrailWebViewController::webViewDidStartLoad(UIWebView&) {
    if (!indicator_) return;
    indicator_->setHidden(false);
    indicator_->startAnimating();
}

void CorvaneCoinrailWebViewController::didFailLoadWithError(UIWebView&, const NSErrorPtr&) {
    if (indicator_) indicator_->stopAnimating();
}

void CorvaneCoinrailWebViewController::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (webview_ && webview_->canGoBack()) {
        webview_->goBack();
        if (closeButton_) closeButton_->setHidden(false);
        return;
    }
    leavePage();
}

void CorvaneCoinrailWebViewController::close() {
    ZUN_ASSERT_MAIN_THREAD();
    leavePage();
}

void CorvaneCoinrailWebViewController::leavePage() {
    const auto navigation = navigationController();
    if (navigation && !isRootOfNavigationStack()) {
        navigation->popViewControllerAnimated(true);
        return;
    }
    // The first page of its stack: popping would leave it where it is.
    dismissStack();
}
