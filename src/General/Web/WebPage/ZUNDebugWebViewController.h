#pragma once
#include <memory>
#include <string>

#include "General/Web/WebPage/ZUNWebViewController.h"

class UIButton;
class UITextField;
class UIBarButtonItem;

// A developer's browser: a page screen with an address field and a go button
// in a 44-point bar above the page, and back, stop/reload ("X" while a load
// runs, "R" otherwise) and forward in a 44-point bar below it. It replaces the
// page screen's load callbacks: no placeholder, no setup script. Pages reach
// the bridge like any other (the white lists decide what they may call).
// Nothing in the app opens it; make it with make<ZUNDebugWebViewController>().
// Main thread only.
class ZUNDebugWebViewController : public ZUNWebViewController {
public:
    // The page shown first.
    static constexpr const char* kStartPage = "https://developer.mozilla.org/";

    const std::shared_ptr<UITextField>& textField() const { return textField_; }
    const std::shared_ptr<UIButton>& goButton() const { return goButton_; }
    const std::shared_ptr<UIBarButtonItem>& backButton() const { return backButton_; }
    const std::shared_ptr<UIBarButtonItem>& stopRefreshButton() const { return stopRefreshButton_; }
    const std::shared_ptr<UIBarButtonItem>& forwardButton() const { return forwardButton_; }

    void viewDidLoad() override;

    // Loads the field's text as typed when it is not blank.
    void go();
    void back();
    // Stops a running load, else reloads.
    void stopRefresh();
    void forward();
    // Starts the app over at a new root tab bar.
    void gotoHome();

    // The page's frame comes from this screen's layout (between the bars).
    void updateWebviewFrame(double) override {}

    void webViewDidStartLoad(UIWebView& webView) override;
    void didFailLoadWithError(UIWebView& webView, const NSErrorPtr& error) override;
    void webViewDidFinishLoad(UIWebView& webView) override;

private:
    std::shared_ptr<UITextField> textField_;
    std::shared_ptr<UIButton> goButton_;
    std::shared_ptr<UIBarButtonItem> backButton_;
    std::shared_ptr<UIBarButtonItem> stopRefreshButton_;
    std::shared_ptr<UIBarButtonItem> forwardButton_;
};
