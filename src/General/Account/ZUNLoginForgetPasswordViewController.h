#pragma once
#include <memory>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/WebKit/UIWebView.h"

class ZUNUIWebView;

// The account system's password-retrieval page in a web view that fills the
// screen. Its address is the bundle configuration's
// "PassmereRetakePasswordURL" (HTTPS; plain HTTP only on the loopback host);
// without a usable address the screen says the page is not available and
// loads nothing. Opened by the app's login screen. Main thread only.
class ZUNLoginForgetPasswordViewController : public ZUNUIViewController, public UIWebViewDelegate {
public:
    ZUNLoginForgetPasswordViewController();
    ~ZUNLoginForgetPasswordViewController() override;

    const std::shared_ptr<ZUNUIWebView>& webView() const { return webView_; }

    // The configured address, when it is one the page may load.
    static std::optional<std::string> retakePasswordURL();

    void viewDidLoad() override;

private:
    std::shared_ptr<ZUNUIWebView> webView_;
};

// Shows another screen as its only child, filling it; closes the keyboard
// when it goes away. Nothing in the app creates it yet.
class ZUNLoginRegisterNewUserViewController : public ZUNUIViewController {
public:
    explicit ZUNLoginRegisterNewUserViewController(std::shared_ptr<UIViewController> childViewController);
    ~ZUNLoginRegisterNewUserViewController() override;

    const std::shared_ptr<UIViewController>& childViewController() const { return childViewController_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    std::shared_ptr<UIViewController> childViewController_;
};
