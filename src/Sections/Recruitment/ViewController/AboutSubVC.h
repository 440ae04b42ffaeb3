#pragma once
#include <memory>
#include <string>

#include "Platform/WebKit/UIWebView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"

// A recruitment screen showing one web page over the whole screen. The opener
// sets url (and a title if it wants one) before the view loads. Loading the
// view shows the progress HUD and loads the page; the end of every load, a
// failed one too, dismisses a visible HUD (a failure shows no message).
// Every navigation inside the page is allowed. Main thread only.
class AboutSubVC : public BaseVC, public UIWebViewDelegate {
public:
    std::string url;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }

    void webViewDidFinishLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) override;

private:
    std::shared_ptr<UIWebView> webView_;
};
