#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/WebKit/UIWebView.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailBaseViewController.h"
#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailURLMasking.h"

class UIActivityIndicatorView;
class UIButton;

// The base of the SDK's web pages: one URL in a web view with an activity
// indicator, a back button that walks the web history before it leaves the
// page and a close button (shown once the user went back in the history)
// that leaves at once. Every navigation of the web view passes through
// dispatchURLRequest, where subclasses consume their callback URLs
// ("coinrailjs://…", "coinrail://…") by answering false; the base lets every
// request load.
//
// Parameters from the registry: "url", "title", "urlType",
// "disableRenderNavBar", "isPushSegue" set the properties; a router's
// "urlString" and "title" win when the view loads.
//
// Leaving: a page pushed onto a stack is popped; a page that is the first of
// its stack closes the SDK dialog (see CorvaneCoinrailBaseViewController).
//
// Main thread only.
class CorvaneCoinrailWebViewController : public CorvaneCoinrailBaseViewController, public UIWebViewDelegate {
public:
    const std::shared_ptr<UIWebView>& webview() const { return webview_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    std::optional<std::string> url;
    std::optional<std::string> urlType;
    bool disableRenderNavBar = false;
    bool isPushSegue = false;
    // Debug lines mask the field "id" too (pages whose addresses carry the
    // device id under that name: the payment and user-centre pages).
    bool masksIdInLogs = false;

    void configureFromRoute(const std::string& nib, const Json& routeParams, long type) override;
    void viewDidLoad() override;
    virtual void setupViews();
    void viewWillAppear(bool animated) override;
    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    // The hook: false consumes the request (it is not loaded).
    virtual bool dispatchURLRequest(const NSURLRequest& request);
    virtual void loadRequest();
    void webViewDidFinishLoad(UIWebView& webView) override;
    void webViewDidStartLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) override;
    virtual void goBack();
    virtual void close();

private:
    void leavePage();
    std::shared_ptr<UIWebView> webview_;
    std::shared_ptr<UIActivityIndicatorView> indicator_;
    std::shared_ptr<UIButton> closeButton_;
    std::shared_ptr<UIButton> backButton_;
};
