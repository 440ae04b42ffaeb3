#include "Sections/Recruitment/ViewController/LockpipBindingVC.h"

#include <cctype>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Network/HRRequestManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Whether the query holds the parameter name=value.
bool queryHas(const std::optional<std::string>& query, const std::string& name, const std::string& value) {
    if (!query) return false;
    const std::string wanted = name + "=" + value;
    size_t start = 0;
    while (start <= query->size()) {
        const size_t end = query->find('&', start);
        const std::string part = query->substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == wanted) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool LockpipBindingVC::isBindingResult(const NSURL& url) {
    const auto scheme = url.scheme();
    const auto host = url.host();
    return scheme && equalsIgnoringCase(*scheme, kScheme) && host && equalsIgnoringCase(*host, kResultHost);
}

std::optional<std::int32_t> LockpipBindingVC::bindingStateOfResult(const NSURL& url) {
    if (!isBindingResult(url)) return std::nullopt;
    if (queryHas(url.query(), "bindingresult", "1")) return AppInfo::kBound;
    if (queryHas(url.query(), "unbindresult", "1")) return AppInfo::kNotBound;
    return std::nullopt;
}

void LockpipBindingVC::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    BaseVC::viewDidLoad();
    const auto info = AppInfo::share();
    setTitle(info->lockpipBindingState() == AppInfo::kBound ? "解绑通行证" : "绑定通行证");
    webView_ = std::make_shared<UIWebView>(CGRectZero);
    webView_->setDelegate(NSObject::self<LockpipBindingVC>());
    view()->addSubview(webView_);

    ZUNProgressHUD::show();
    const std::string address = info->host() + "/lockpipLogin/login";
    const auto url = NSURL::URLWithString(address);
    if (!url || !HRRequestManager::isPermittedURL(address)) {
        ZUNProgressHUD::dismiss();
        return;
    }
    NSURLRequest request(*url);
    for (const auto& [name, value] : HRIdentityHeaders(*info, NSDate::date(), false)) request.setValue(value, name);
    webView_->loadRequest(request);
}

void LockpipBindingVC::viewDidLayoutSubviews() {
    BaseVC::viewDidLayoutSubviews();
    if (webView_) webView_->setFrame(view()->bounds());
}

bool LockpipBindingVC::shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request, UIWebViewNavigationType) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!request.URL() || !isBindingResult(*request.URL())) return true;
    if (const auto state = bindingStateOfResult(*request.URL())) AppInfo::share()->setLockpipBindingState(*state);
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
    return true;
}

void LockpipBindingVC::webViewDidFinishLoad(UIWebView&) {
    if (ZUNProgressHUD::isVisible()) ZUNProgressHUD::dismiss();
}

void LockpipBindingVC::didFailLoadWithError(UIWebView&, const NSErrorPtr&) {
    if (ZUNProgressHUD::isVisible()) ZUNProgressHUD::dismiss();
}
