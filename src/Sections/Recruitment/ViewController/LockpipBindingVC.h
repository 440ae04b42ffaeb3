#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "Platform/WebKit/UIWebView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

class NSURL;

// Binding or unbinding the token-app account through the recruitment
// server's own page ("<AppInfo host>/lockpipLogin/login", loaded with the
// passport headers "appName", "passportTime", "passportKey" and
// "passportName"; titled "解绑通行证" while bound, else "绑定通行证"). The page
// ends its dialogue by navigating to the sub-app's scheme:
// "recruitement://returnfromLockpipBinding" with "bindingresult=1" (bound:
// state 2), "unbindresult=1" (unbound: state 1) or neither (no change); the
// screen then pops. Only a navigation to that scheme and host counts: the
// same text inside another address (a parameter of another page, say) is
// an ordinary navigation. The page is loaded only from an address the
// sub-app's requests may go to (https, or http on loopback), so the identity
// headers go nowhere else. The HUD shows until the first load ends. Main
// thread only.
class LockpipBindingVC : public BaseVC, public UIWebViewDelegate {
public:
    static constexpr const char* kScheme = "recruitement";
    static constexpr const char* kResultHost = "returnfromLockpipBinding";

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }

    // The binding state a result address brings (none: no result, or not a
    // result address at all); isBindingResult tells the two apart.
    static bool isBindingResult(const NSURL& url);
    static std::optional<std::int32_t> bindingStateOfResult(const NSURL& url);

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) override;

private:
    std::shared_ptr<UIWebView> webView_;
};
