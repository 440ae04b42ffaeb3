#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/UIKit/UIView.h"

class UIScrollView;
class UIWebView;
class PlatformWebPage;
class PlatformWebResources;
class NSURLSessionTask;

enum class UIWebViewNavigationType : long {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5,
};
using enum UIWebViewNavigationType;

// What a web view asks and tells its delegate. Every method is optional: a
// delegate that does not decide lets every navigation go on.
//
// shouldStartLoadWithRequest is asked before every navigation of the main
// frame and of sub-frames, whoever starts it: loadRequest, history moves,
// reload, links, scripts assigning location, and iframes given a source. A
// sub-frame's request is never loaded here (the page model has no frames of
// its own); asking is all that happens to it, as pages use it to call the
// app. Each request names its mainDocumentURL: its own URL for the main
// frame; for a sub-frame, the address of the document that holds the frame
// (the page on screen, never a main-frame load still pending or one that
// failed).
class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(UIWebView& /*webView*/, const NSURLRequest& /*request*/,
                                            UIWebViewNavigationType /*navigationType*/) {
        return true;
    }
    virtual void webViewDidStartLoad(UIWebView& /*webView*/) {}
    virtual void webViewDidFinishLoad(UIWebView& /*webView*/) {}
    virtual void didFailLoadWithError(UIWebView& /*webView*/, const NSErrorPtr& /*error*/) {}
};

// A headless web view: a page model (HTML parsed into a small document,
// scripts run in an embedded JavaScript engine) inside a view with its
// scroll view.
//
// Loading: a main-frame load goes through the platform's URL loading (the
// shared session, so registered URL protocols serve local schemes
// in-process). didStartLoad comes on a later run-loop turn than the call that
// started the load, the document arrives asynchronously, the page's scripts
// (inline, and linked ones loaded the same way, in document order) run, and
// didFinishLoad (or didFailLoadWithError) follows; each on the main thread.
// A new navigation cancels the one in progress, which then fails with
// NSURLErrorCancelled once it had reported didStartLoad.
//
// History: every finished main-frame load that was not a history move or a
// reload is pushed after the current entry (dropping forward entries).
//
// The page's document height (the body's "height" style in pixels, or
// defaultBodyHeight) sets the scroll view's content size: the view's width by
// the larger of that height and the view's height.
//
// Drawing: the document as it stands (after what its scripts changed) is
// laid out at the view's width by the HTML renderer (PlatformHTMLRenderer)
// and drawn when a picture is taken, scrolled by the scroll view's content
// offset, over white when the view is opaque (a web view is, until set
// otherwise, as on the device). The images and style sheets
// the markup names load with the document (resourcesLoading); others when
// a picture first asks for them. A layout is kept while the markup, the
// view's size and the resources that arrived stay the same.
//
// Main thread only.
class UIWebView : public UIView {
public:
    UIWebView();
    explicit UIWebView(CGRect frame);
    ~UIWebView() override;

    std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly.
    void setDelegate(const std::shared_ptr<UIWebViewDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

    void loadRequest(const NSURLRequest& request);
    // Shows the HTML at once as the document of baseURL (about:blank without
    // one); relative links and scripts resolve against baseURL.
    void loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL);

    // The request of the current main-frame document (the latest one asked
    // for while it loads); none before the first load.
    const std::optional<NSURLRequest>& request() const { return request_; }
    // The address of the document on screen (its response's, after
    // redirects), which a navigation the page starts comes from; none before
    // the first document arrived. Unlike request(), it does not change while
    // the next document is still loading.
    std::optional<NSURL> documentURL() const;

    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    void reload();
    // Ends the load in progress (it fails with NSURLErrorCancelled).
    void stopLoading();
    bool isLoading() const;

    // Evaluates the script in the current page, synchronously; the result as
    // text ("" for undefined, null, an error or no page).
    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    // Our addition, as a web view's call of a page function with arguments
    // passed as values: calls the function of the current page at that path
    // of property names ({"ns", "onLogin"} for ns.onLogin), each argument a
    // JSON text handed over as a value, synchronously; nothing is evaluated
    // as script. False when it called nothing (no page, no such function, an
    // argument that is not JSON) or the call threw (PlatformWebPage::callFunction).
    bool callFunction(const std::vector<std::string>& path, const std::vector<std::string>& jsonArguments);
    // Our addition: the number of the document on screen, a new one for every
    // document the view shows (a reload or a history move brings a new
    // document, the same address too); 0 before the first.
    std::uint64_t documentNumber() const { return documentNumber_; }

    // The document height used when the page sets none (points). 0 by default.
    double defaultBodyHeight() const { return defaultBodyHeight_; }
    void setDefaultBodyHeight(double height);

    // Our addition for tests: the title and the document height of the current
    // page; the page's images and style sheets still on their way.
    std::string documentTitle() const;
    double documentBodyHeight() const;
    std::size_t resourcesLoading() const;

    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

private:
    friend class PlatformWebPage;
    struct Load;
    struct HistoryItem {
        NSURLRequest request;
        std::optional<std::string> html;  // for loadHTMLString pages
    };

    // Entry point of every main-frame navigation. Answers false when the
    // delegate refused it.
    bool navigate(const NSURLRequest& request, UIWebViewNavigationType type, std::optional<std::string> html,
                  long historyTarget);
    // Asks the delegate about a sub-frame request of the document at
    // mainDocument (the page that holds the frame).
    void navigateSubFrame(const NSURLRequest& request, UIWebViewNavigationType type, const NSURL& mainDocument);
    void startLoad(const std::shared_ptr<Load>& load);
    void documentArrived(const std::shared_ptr<Load>& load, std::string html, NSURL documentURL);
    void runNextScript(const std::shared_ptr<Load>& load);
    void finishLoad(const std::shared_ptr<Load>& load, const NSErrorPtr& error);
    void updateContentSize();

    std::weak_ptr<UIWebViewDelegate> delegate_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::optional<NSURLRequest> request_;
    std::shared_ptr<PlatformWebPage> page_;
    // The page's images and style sheets, and the layout of its markup
    // drawn last (the renderer goes before the resources it reads).
    std::shared_ptr<PlatformWebResources> resources_;
    struct Rendered;
    std::unique_ptr<Rendered> rendered_;
    std::shared_ptr<Load> load_;
    std::vector<HistoryItem> history_;
    long historyIndex_ = -1;
    std::uint64_t documentNumber_ = 0;
    double defaultBodyHeight_ = 0;
};
