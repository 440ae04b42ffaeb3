#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailPassmereMobileSecurityWebViewController.h"

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"
#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailUtils.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailResource.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailScheduler.h"

namespace {

constexpr std::string_view kSecurityWebWindowClose = "coinrailjs://mobile/windowClose";
constexpr std::string_view kSecurityWebMobileChanged = "coinrailjs://mobile/mobileChanged";

std::optional<std::string> securityWebScript() {
    const auto bundle = CorvaneCoinrailResource::frameworkBundle();
    if (!bundle) return std::nullopt;
    const auto path = bundle->pathForResource("mobile_security", "js");
    if (!path) return std::nullopt;
    const auto data = dataWithContentsOfFile(*path);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

}  // namespace

bool CorvaneCoinrailPassmereMobileSecurityWebViewController::dispatchURLRequest(const NSURLRequest& request) {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string raw = request.URL() ? request.URL()->absoluteString() : "";
    const std::string url = stringByRemovingPercentEncoding(raw).value_or(raw);
    if (url == kSecurityWebWindowClose) {
        close();
        return false;
    }
    if (url.rfind(kSecurityWebMobileChanged, 0) == 0) {
        const auto query = CorvaneCoinrailUtils::parseQueryURLString(url);
        const auto mobile = query.find("mobile");
        if (mobile == query.end()) return false;
        changedMobile_ = mobile->second;
        // The account now answers to the new number: the mobile screens go
        // on with it, not with the number the page was opened for.
        if (CorvaneCoinrailUtils::checkPhoneNumber(mobile->second))
            CorvaneCoinrailScheduler::sharedInstance()->setCurrentOperatingPhoneNumber(mobile->second);
        else
            CorvaneCoinrailLog::debug("security page reported a number that is not a phone number");
        close();
        return false;
    }
    return true;
}

void CorvaneCoinrailPassmereMobileSecurityWebViewController::webViewDidFinishLoad(UIWebView& webView) {
    if (const auto script = securityWebScript())
        webView.stringByEvaluatingJavaScriptFromString(*script);
    else
        CorvaneCoinrailLog::debug("the SDK bundle holds no mobile_security.js");
    setTitle(webView.documentTitle());
    if (const auto& spinner = indicator()) {
        spinner->stopAnimating();
        spinner->setHidden(true);
    }
}
