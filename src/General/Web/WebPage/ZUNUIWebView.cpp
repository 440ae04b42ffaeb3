#include "General/Web/WebPage/ZUNUIWebView.h"

#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNUIWebView::ZUNUIWebView() {
    setup();
}

ZUNUIWebView::ZUNUIWebView(CGRect frame) : UIWebView(frame) {
    setup();
}

ZUNUIWebView::~ZUNUIWebView() = default;

void ZUNUIWebView::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    setBackgroundColor(UIColor::clearColor());
}

void ZUNUIWebView::setDelegate(const std::shared_ptr<UIWebViewDelegate>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    realDelegate_ = ZUNUIWebViewDelegate::initWithDelegate(owner, self<UIWebView>());
    UIWebView::setDelegate(realDelegate_);
}

std::optional<NSURL> ZUNUIWebView::URL() const {
    ZUN_ASSERT_MAIN_THREAD();
    return request() ? request()->URL() : std::nullopt;
}

void ZUNUIWebView::evaluateJavaScript(const std::string& script, const CompletionHandler& completionHandler) {
    ZUN_ASSERT_MAIN_THREAD();
    std::string result = stringByEvaluatingJavaScriptFromString(script);
    if (completionHandler) completionHandler(result, nullptr);
}
