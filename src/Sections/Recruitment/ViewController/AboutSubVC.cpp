#include "Sections/Recruitment/ViewController/AboutSubVC.h"

#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/HUD/ZUNProgressHUD.h"

void AboutSubVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    webView_ = std::make_shared<UIWebView>(CGRectZero);
    webView_->setDelegate(NSObject::self<AboutSubVC>());
    view()->addSubview(webView_);
    ZUNProgressHUD::show();
    // An address that does not parse loads nothing; the HUD then waits for no
    // load, so it goes at once.
    const auto address = NSURL::URLWithString(url);
    if (!address) {
        ZUNProgressHUD::dismiss();
        return;
    }
    webView_->loadRequest(NSURLRequest(*address));
}

void AboutSubVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (webView_) webView_->setFrame(view()->bounds());
}

void AboutSubVC::webViewDidFinishLoad(UIWebView&) {
    if (ZUNProgressHUD::isVisible()) ZUNProgressHUD::dismiss();
}

void AboutSubVC::didFailLoadWithError(UIWebView&, const NSErrorPtr&) {
    if (ZUNProgressHUD::isVisible()) ZUNProgressHUD::dismiss();
}
