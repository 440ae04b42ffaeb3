#include "General/Web/WebPage/ZUNUIWebViewWithTemplateController.h"

#include "General/Web/WebPage/ZUNUIWebView.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNUIWebViewWithTemplateController::ZUNUIWebViewWithTemplateController() = default;
ZUNUIWebViewWithTemplateController::~ZUNUIWebViewWithTemplateController() = default;

void ZUNUIWebViewWithTemplateController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto root = view();
    webView_ = std::make_shared<ZUNUIWebView>(CGRect{{0, 0}, {200, 200}});
    webView_->setDelegate(self<ZUNUIWebViewWithTemplateController>());
    root->addSubview(webView_);
    ConstraintBuilder::make(webView_, [&](ConstraintMaker& make) { make.edges().equalTo(root); });
}

void ZUNUIWebViewWithTemplateController::loadTemplate(const std::string& url,
                                                      const std::string& scriptToRunWhenLoaded) {
    ZUN_ASSERT_MAIN_THREAD();
    if (url.empty()) return;
    view();
    webView_->setAlpha(0);
    // An address that does not form a URL loads nothing.
    if (auto address = NSURL::URLWithString(url)) webView_->loadRequest(NSURLRequest(*address));
    scriptToRun_ = scriptToRunWhenLoaded;
}

void ZUNUIWebViewWithTemplateController::embeddedInView(const std::shared_ptr<UIView>& host, UIEdgeInsets margin) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!host) return;
    auto own = view();
    own->removeFromSuperview();
    host->addSubview(own);
    ConstraintBuilder::make(own, [&](ConstraintMaker& make) { make.edges().equalTo(host).insets(margin); });
    host->setNeedsLayout();
}

bool ZUNUIWebViewWithTemplateController::shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                                                    UIWebViewNavigationType navigationType) {
    return shouldStartLoad_ ? shouldStartLoad_(webView, request, navigationType) : true;
}

void ZUNUIWebViewWithTemplateController::webViewDidFinishLoad(UIWebView&) {
    if (scriptToRun_.empty() || !webView_) return;
    auto keepAlive = self<ZUNUIWebViewWithTemplateController>();
    webView_->evaluateJavaScript(scriptToRun_);
    std::weak_ptr<ZUNUIWebView> weak = webView_;
    UIView::animateWithDuration(0.3, bindWeak(weak, &ZUNUIWebView::setAlpha, 1));
}
