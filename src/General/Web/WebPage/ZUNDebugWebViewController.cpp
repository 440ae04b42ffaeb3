#include "General/Web/WebPage/ZUNDebugWebViewController.h"

#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr double kDebugWebBarHeight = 44;

bool debugWebIsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string::npos;
}

}  // namespace

void ZUNDebugWebViewController::viewDidLoad() {
    ZUNWebViewController::viewDidLoad();
    // No placeholder on this screen.
    loadingView()->hide();
    auto root = view();
    auto web = webView();
    // The address bar and the button bar.
    auto addressBar = std::make_shared<UIView>();
    auto buttonBar = std::make_shared<UIView>();
    root->addSubview(addressBar);
    root->addSubview(buttonBar);
    textField_ = std::make_shared<UITextField>();
    goButton_ = UIButton::buttonWithType(UIButtonType::System);
    goButton_->setTitle(std::string("Go"), UIControlStateNormal);
    addressBar->addSubview(textField_);
    addressBar->addSubview(goButton_);
    std::weak_ptr<ZUNDebugWebViewController> weak = self<ZUNDebugWebViewController>();
    goButton_->addTarget(self<ZUNDebugWebViewController>(), bindWeak(weak, &ZUNDebugWebViewController::go),
                         UIControlEventTouchUpInside, "go");
    auto item = [&](const char* title, void (ZUNDebugWebViewController::*action)()) {
        return UIBarButtonItem::initWithTitle(title, UIBarButtonItemStylePlain, self<ZUNDebugWebViewController>(),
                                              [weak, action](const std::shared_ptr<UIBarButtonItem>&) {
                                                  if (auto controller = weak.lock()) ((*controller).*action)();
                                              });
    };
    backButton_ = item("<", &ZUNDebugWebViewController::back);
    stopRefreshButton_ = item("R", &ZUNDebugWebViewController::stopRefresh);
    forwardButton_ = item(">", &ZUNDebugWebViewController::forward);

    ConstraintBuilder::make(addressBar, [&](ConstraintMaker& make) {
        make.left().right().top().equalTo(root);
        make.height().equalTo(kDebugWebBarHeight);
    });
    ConstraintBuilder::make(buttonBar, [&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        make.height().equalTo(kDebugWebBarHeight);
    });
    ConstraintBuilder::make(goButton_, [&](ConstraintMaker& make) {
        make.top().bottom().right().equalTo(addressBar);
        make.width().equalTo(kDebugWebBarHeight);
    });
    ConstraintBuilder::make(textField_, [&](ConstraintMaker& make) {
        make.top().bottom().left().equalTo(addressBar);
        make.right().equalTo(ViewAttribute::left(goButton_));
    });
    ConstraintBuilder::make(web, [&](ConstraintMaker& make) {
        make.edges().equalTo(root).insets(UIEdgeInsets{kDebugWebBarHeight, 0, kDebugWebBarHeight, 0});
    });
    if (auto start = NSURL::URLWithString(kStartPage)) web->loadRequest(NSURLRequest(*start));
}

void ZUNDebugWebViewController::go() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!textField_ || debugWebIsBlank(textField_->text())) return;
    // As typed; an address that does not form a URL loads nothing.
    if (auto url = NSURL::URLWithString(textField_->text())) webView()->loadRequest(NSURLRequest(*url));
}

void ZUNDebugWebViewController::back() {
    ZUN_ASSERT_MAIN_THREAD();
    webView()->goBack();
}

void ZUNDebugWebViewController::stopRefresh() {
    ZUN_ASSERT_MAIN_THREAD();
    if (webView()->isLoading()) {
        webView()->stopLoading();
    } else {
        webView()->reload();
    }
}

void ZUNDebugWebViewController::forward() {
    ZUN_ASSERT_MAIN_THREAD();
    webView()->goForward();
}

void ZUNDebugWebViewController::gotoHome() {
    ZUN_ASSERT_MAIN_THREAD();
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    auto tabs = std::make_shared<ZUNUITabbarController>();
    (void)tabs->view();
    window->setRootViewController(tabs);
}

void ZUNDebugWebViewController::webViewDidStartLoad(UIWebView&) {
    if (stopRefreshButton_) stopRefreshButton_->setTitle(std::string("X"));
    if (textField_)
        textField_->setText(webView()->URL() ? std::optional(webView()->URL()->absoluteString()) : std::nullopt);
}

void ZUNDebugWebViewController::didFailLoadWithError(UIWebView&, const NSErrorPtr&) {
    if (stopRefreshButton_) stopRefreshButton_->setTitle(std::string("R"));
}

void ZUNDebugWebViewController::webViewDidFinishLoad(UIWebView&) {
    if (stopRefreshButton_) stopRefreshButton_->setTitle(std::string("R"));
}
