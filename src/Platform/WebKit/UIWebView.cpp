#include "Platform/WebKit/UIWebView.h"

#include <algorithm>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/WebKit/PlatformHTMLRenderer.h"
#include "Platform/WebKit/PlatformWebOrigin.h"
#include "Platform/WebKit/PlatformWebPage.h"
#include "Platform/WebKit/PlatformWebResources.h"

struct UIWebView::Load {
    NSURLRequest request;
    UIWebViewNavigationType type = UIWebViewNavigationType::Other;
    std::optional<std::string> html;
    long historyTarget = -1;  // the history entry it returns to; -1 for a new one
    bool started = false;
    std::shared_ptr<NSURLSessionTask> task;
    std::shared_ptr<PlatformWebPage> page;
    std::size_t nextScript = 0;

    // A load can end on a loader thread (its task's handler is let go there); its page may only be closed
    // on the main thread, so it is let go there.
    ~Load() {
        if (page && !NSThread::isMainThread()) dispatch_async(dispatch_get_main_queue(), [page = std::move(page)] {});
    }
};

// The document laid out last, with what it was laid out from.
struct UIWebView::Rendered {
    std::string markup;
    std::uint64_t arrivals = 0;
    std::optional<CGSize> viewport;
    std::unique_ptr<PlatformHTMLRenderer> renderer;
};

UIWebView::UIWebView() : UIWebView(CGRectZero) {}

UIWebView::UIWebView(CGRect frame) : UIView(frame) {
    // Opaque, as on the device: the page is drawn over white.
    setOpaque(true);
    scrollView_ = std::make_shared<UIScrollView>(bounds());
    scrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    addSubview(scrollView_);
    updateContentSize();
}

UIWebView::~UIWebView() {
    if (load_ && load_->task) load_->task->cancel();
    if (page_) page_->close();
    rendered_.reset();
}

void UIWebView::loadRequest(const NSURLRequest& request) {
    ZUN_ASSERT_MAIN_THREAD();
    navigate(request, UIWebViewNavigationType::Other, std::nullopt, -1);
}

void UIWebView::loadHTMLString(const std::string& html, const std::optional<NSURL>& baseURL) {
    ZUN_ASSERT_MAIN_THREAD();
    NSURL url = baseURL ? *baseURL : *NSURL::URLWithString("about:blank");
    navigate(NSURLRequest(url), UIWebViewNavigationType::Other, html, -1);
}

bool UIWebView::canGoBack() const {
    ZUN_ASSERT_MAIN_THREAD();
    return historyIndex_ > 0;
}

bool UIWebView::canGoForward() const {
    ZUN_ASSERT_MAIN_THREAD();
    return historyIndex_ >= 0 && historyIndex_ + 1 < static_cast<long>(history_.size());
}

void UIWebView::goBack() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!canGoBack()) return;
    const HistoryItem item = history_[historyIndex_ - 1];
    navigate(item.request, UIWebViewNavigationType::BackForward, item.html, historyIndex_ - 1);
}

void UIWebView::goForward() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!canGoForward()) return;
    const HistoryItem item = history_[historyIndex_ + 1];
    navigate(item.request, UIWebViewNavigationType::BackForward, item.html, historyIndex_ + 1);
}

void UIWebView::reload() {
    ZUN_ASSERT_MAIN_THREAD();
    if (historyIndex_ >= 0) {
        const HistoryItem item = history_[historyIndex_];
        navigate(item.request, UIWebViewNavigationType::Reload, item.html, historyIndex_);
    } else if (request_) {
        navigate(*request_, UIWebViewNavigationType::Reload, std::nullopt, -1);
    }
}

void UIWebView::stopLoading() {
    ZUN_ASSERT_MAIN_THREAD();
    auto load = load_;
    if (!load) return;
    if (load->task) load->task->cancel();
    load_ = nullptr;
    if (load->started) {
        if (auto delegate = this->delegate())
            delegate->didFailLoadWithError(*this, PlatformURLErrors::error(NSURLErrorCancelled, load->request.URL()));
    }
}

bool UIWebView::isLoading() const {
    ZUN_ASSERT_MAIN_THREAD();
    return load_ != nullptr;
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = page_;
    return page ? page->evaluate(script) : std::string();
}

bool UIWebView::callFunction(const std::vector<std::string>& path, const std::vector<std::string>& jsonArguments) {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = page_;
    return page && page->callFunction(path, jsonArguments);
}

void UIWebView::setDefaultBodyHeight(double height) {
    ZUN_ASSERT_MAIN_THREAD();
    defaultBodyHeight_ = std::max(0.0, height);
    updateContentSize();
}

std::string UIWebView::documentTitle() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = page_;
    return page ? page->title() : std::string();
}

std::optional<NSURL> UIWebView::documentURL() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = page_;
    if (!page) return std::nullopt;
    return page->documentURL();
}

double UIWebView::documentBodyHeight() const {
    ZUN_ASSERT_MAIN_THREAD();
    return page_ && page_->bodyHeight() ? *page_->bodyHeight() : defaultBodyHeight_;
}

std::size_t UIWebView::resourcesLoading() const {
    ZUN_ASSERT_MAIN_THREAD();
    return resources_ ? resources_->loading() : 0;
}

void UIWebView::drawRect(CGRect rect) {
    UIView::drawRect(rect);
    const auto page = page_;
    if (!page || page->isClosed() || !resources_) return;
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    const CGRect area = bounds();
    if (isOpaque()) {
        CGContextSetFillColorWithColor(context, UIColor::whiteColor()->CGColor());
        CGContextFillRect(context, area);
    }
    std::string markup = page->documentMarkup();
    if (!rendered_ || !rendered_->renderer || rendered_->markup != markup ||
        rendered_->arrivals != resources_->arrivals()) {
        rendered_.reset();
        rendered_ = std::make_unique<Rendered>();
        rendered_->renderer = std::make_unique<PlatformHTMLRenderer>(markup, page->documentURL(), *resources_);
        rendered_->markup = std::move(markup);
        // Made after the renderer asked for what it names.
        rendered_->arrivals = resources_->arrivals();
    }
    if (!rendered_->viewport || rendered_->viewport->width != area.size.width ||
        rendered_->viewport->height != area.size.height) {
        rendered_->renderer->layout(area.size);
        rendered_->viewport = area.size;
    }
    const CGPoint offset = scrollView_->contentOffset();
    rendered_->renderer->draw(context, CGPointMake(area.origin.x - offset.x, area.origin.y - offset.y),
                              CGRectMake(offset.x, offset.y, area.size.width, area.size.height));
}

void UIWebView::layoutSubviews() {
    UIView::layoutSubviews();
    scrollView_->setFrame(bounds());
    updateContentSize();
}

void UIWebView::updateContentSize() {
    const CGRect area = bounds();
    const double height = std::max(documentBodyHeight(), area.size.height);
    const CGSize size{area.size.width, height};
    if (scrollView_->contentSize().width != size.width || scrollView_->contentSize().height != size.height)
        scrollView_->setContentSize(size);
}

bool UIWebView::navigate(const NSURLRequest& asked, UIWebViewNavigationType type, std::optional<std::string> html,
                         long historyTarget) {
    auto keepAlive = self<UIWebView>();
    // A main-frame request is its own main document.
    NSURLRequest request = asked;
    request.setMainDocumentURL(request.URL());
    if (auto delegate = this->delegate()) {
        if (!delegate->shouldStartLoadWithRequest(*this, request, type)) return false;
    }
    stopLoading();
    auto load = std::make_shared<Load>();
    load->request = request;
    load->type = type;
    load->html = std::move(html);
    load->historyTarget = historyTarget;
    load_ = load;
    request_ = request;
    std::weak_ptr<UIWebView> weak = keepAlive;
    dispatch_async(dispatch_get_main_queue(), [weak, load] {
        auto view = weak.lock();
        if (view && view->load_ == load) view->startLoad(load);
    });
    return true;
}

void UIWebView::navigateSubFrame(const NSURLRequest& asked, UIWebViewNavigationType type, const NSURL& mainDocument) {
    auto keepAlive = self<UIWebView>();
    // A sub-frame belongs to the document that holds it, not to whatever
    // main-frame load was asked for last; a remote document's frame never
    // shows a local file.
    if (!asked.URL() || !PlatformWebOrigin::mayNavigate(mainDocument, *asked.URL())) return;
    NSURLRequest request = asked;
    request.setMainDocumentURL(mainDocument);
    if (auto delegate = this->delegate()) delegate->shouldStartLoadWithRequest(*this, request, type);
}

void UIWebView::startLoad(const std::shared_ptr<Load>& load) {
    load->started = true;
    if (auto delegate = this->delegate()) delegate->webViewDidStartLoad(*this);
    if (load_ != load) return;
    const std::optional<NSURL>& url = load->request.URL();
    if (!url) {
        finishLoad(load, PlatformURLErrors::error(NSURLErrorBadURL, std::nullopt));
        return;
    }
    if (load->html) {
        documentArrived(load, *load->html, *url);
        return;
    }
    std::weak_ptr<UIWebView> weak = self<UIWebView>();
    load->task = NSURLSession::sharedSession()->dataTaskWithRequest(
        load->request,
        // The answer comes on a loader thread: the load (and through it the page, which only the main
        // thread may close) moves on to the main queue, so its last reference is never dropped there.
        [weak, load](std::optional<NSData> data, std::shared_ptr<NSURLResponse> response, NSErrorPtr error) mutable {
            dispatch_async(
                dispatch_get_main_queue(), [weak = std::move(weak), load = std::move(load), data = std::move(data),
                                            response = std::move(response), error = std::move(error)] {
                    auto view = weak.lock();
                    if (!view || view->load_ != load) return;
                    if (error || !data) {
                        view->finishLoad(
                            load, error ? error : PlatformURLErrors::error(NSURLErrorUnknown, load->request.URL()));
                        return;
                    }
                    const NSURL documentURL = response && response->URL() ? *response->URL() : *load->request.URL();
                    view->documentArrived(load, std::string(data->begin(), data->end()), documentURL);
                });
        });
    load->task->resume();
}

void UIWebView::documentArrived(const std::shared_ptr<Load>& load, std::string html, NSURL documentURL) {
    if (page_) page_->close();
    page_ = PlatformWebPage::make(self<UIWebView>(), std::move(documentURL), html);
    ++documentNumber_;
    load->page = page_;
    // The page's images and style sheets load with it, as the markup names them.
    rendered_.reset();
    resources_ = PlatformWebResources::make(page_->documentURL());
    for (const auto& resource : page_->resources()) resources_->load(resource.url);
    // The document is committed: it becomes the current history entry.
    HistoryItem item{load->request, load->html};
    if (load->historyTarget >= 0 && load->historyTarget < static_cast<long>(history_.size())) {
        historyIndex_ = load->historyTarget;
        history_[historyIndex_] = std::move(item);
    } else {
        history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
        history_.push_back(std::move(item));
        historyIndex_ = static_cast<long>(history_.size()) - 1;
    }
    updateContentSize();
    const auto page = page_;
    for (const NSURL& frame : page->frameSources()) {
        if (load_ != load) return;
        navigateSubFrame(NSURLRequest(frame), UIWebViewNavigationType::Other, page->documentURL());
    }
    runNextScript(load);
}

void UIWebView::runNextScript(const std::shared_ptr<Load>& load) {
    const auto page = load->page;
    while (load_ == load && !page->isClosed() && load->nextScript < page->scripts().size()) {
        const PlatformWebPage::Script& script = page->scripts()[load->nextScript++];
        if (script.source) {
            page->runScript(*script.source);
            continue;
        }
        // A linked script: loaded like the document, run when it arrives; one
        // that fails to load is left out, as a browser does, and so is one at
        // an address the document may not reach (a file named by a remote
        // page), never loaded.
        if (!PlatformWebOrigin::maySubresourceLoad(page->documentURL(), *script.url)) continue;
        std::weak_ptr<UIWebView> weak = self<UIWebView>();
        load->task = NSURLSession::sharedSession()->dataTaskWithRequest(
            NSURLRequest(*script.url),
            [weak, load](std::optional<NSData> data, std::shared_ptr<NSURLResponse>, NSErrorPtr error) mutable {
                dispatch_async(dispatch_get_main_queue(),
                               [weak = std::move(weak), load = std::move(load), data = std::move(data), error] {
                                   auto view = weak.lock();
                                   if (!view || view->load_ != load) return;
                                   load->task = nullptr;
                                   if (!error && data) load->page->runScript(std::string(data->begin(), data->end()));
                                   view->runNextScript(load);
                               });
            });
        load->task->resume();
        return;
    }
    if (load_ == load) finishLoad(load, nullptr);
}

void UIWebView::finishLoad(const std::shared_ptr<Load>& load, const NSErrorPtr& error) {
    if (load_ != load) return;
    load_ = nullptr;
    load->task = nullptr;
    auto keepAlive = self<UIWebView>();
    auto delegate = this->delegate();
    if (!delegate) return;
    if (error) {
        delegate->didFailLoadWithError(*this, error);
    } else {
        delegate->webViewDidFinishLoad(*this);
    }
}
