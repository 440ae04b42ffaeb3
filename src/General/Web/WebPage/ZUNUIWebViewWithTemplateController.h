#pragma once
#include <functional>
#include <memory>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/WebKit/UIWebView.h"

class ZUNUIWebView;

// One local template filled by a script, as a screen of its own or as a
// panel embedded in another screen's view. The web view stays transparent
// while the template loads; after every finished load scriptToRun is
// evaluated and the page fades in over 0.3 s, so the template is never seen
// without its data. Subclasses add bridge commands with
// webView()->realDelegate()->addAction(...) in their viewDidLoad, after the
// base. Main thread only.
class ZUNUIWebViewWithTemplateController : public ZUNUIViewController, public UIWebViewDelegate {
public:
    using ShouldStartLoad =
        std::function<bool(UIWebView& webView, const NSURLRequest& request, UIWebViewNavigationType type)>;

    ZUNUIWebViewWithTemplateController();
    ~ZUNUIWebViewWithTemplateController() override;

    // Created when the view loads (200 by 200, edges pinned to the view's).
    const std::shared_ptr<ZUNUIWebView>& webView() const { return webView_; }
    // The owner's decision on page loads; none: every page load is allowed
    // (the bridge delegate has already refused other schemes).
    const ShouldStartLoad& shouldStartLoadWithRequest() const { return shouldStartLoad_; }
    void setShouldStartLoadWithRequest(ShouldStartLoad decision) { shouldStartLoad_ = std::move(decision); }
    const std::string& scriptToRun() const { return scriptToRun_; }
    void setScriptToRun(std::string script) { scriptToRun_ = std::move(script); }

    void viewDidLoad() override;

    // An empty address changes nothing (the script neither). Otherwise the
    // web view turns transparent, loads the address and keeps the script for
    // every later finished load.
    void loadTemplate(const std::string& url, const std::string& scriptToRunWhenLoaded);

    // Moves the view into the host, edges pinned inset by the margin, and
    // asks the host to lay out. Making this controller a child of the host's
    // controller is the caller's business.
    void embeddedInView(const std::shared_ptr<UIView>& host, UIEdgeInsets margin);
    void embeddedInView(const std::shared_ptr<UIView>& host) { embeddedInView(host, UIEdgeInsets{0, 0, 0, 0}); }

    bool shouldStartLoadWithRequest(UIWebView& webView, const NSURLRequest& request,
                                    UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

private:
    std::shared_ptr<ZUNUIWebView> webView_;
    ShouldStartLoad shouldStartLoad_;
    std::string scriptToRun_;
};
