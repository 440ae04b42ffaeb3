#pragma once
#include <optional>
#include <string>

#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailWebViewController.h"

// The account system's security-centre pages of a mobile account (unlock,
// appeal, password recovery, number change, real-name verification) inside
// the SDK. After every load the page gets the bundle's "mobile_security.js",
// which turns the centre's own close and number-change actions into the
// callbacks "coinrailjs://mobile/windowClose" and
// "coinrailjs://mobile/mobileChanged?mobile=<number>".
//
// A number change makes the new number the one the mobile screens act on
// (the scheduler's number in operation) and closes the page. Callbacks are
// consumed, never loaded.
//
// Main thread only.
class CorvaneCoinrailPassmereMobileSecurityWebViewController : public CorvaneCoinrailWebViewController {
public:
    static constexpr const char* kScriptName = "mobile_security.js";

    // The number the page last reported as changed.
    const std::optional<std::string>& changedMobile() const { return changedMobile_; }

    bool dispatchURLRequest(const NSURLRequest& request) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

private:
    std::optional<std::string> changedMobile_;
};
