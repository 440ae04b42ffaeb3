/*
 * Keeps one pull-to-refresh header per scroll view, stored as an associated object under a single
 * key. The other category functions find it through pullToRefreshView, so they hold no state of
 * their own and, with no header, do nothing or report false or none. The installed style is not
 * stored but read from the header's concrete class.
 */
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"

#include <any>

#include "General/Lists/Loading/ZUNPullToRefreshGIFProgressView.h"
#include "General/Lists/Loading/ZUNPullToRefreshImageProgressView.h"
#include "Platform/UIKit/UIScrollView.h"

namespace {
// The associated-object key of the header on its scroll view.
const char kPullToRefreshViewKey[] = "ZUNScrollViewPullToRefreshView";
}  // namespace

void ZUNPullToRefreshView::runPullToRefreshActionHandler() const {
    if (!handler_) return;
    // The copy keeps the callable alive while it runs, even if it installs a new handler and so
    // overwrites handler_.
    auto handler = handler_;
    handler();
}

std::shared_ptr<ZUNPullToRefreshView> pullToRefreshView(const UIScrollView& scrollView) {
    const std::any stored = scrollView.associatedObject(kPullToRefreshViewKey);
    // The cast matches only the exact stored type, so the header must be stored as a pointer to
    // the base class; an empty value gives null.
    const auto* header = std::any_cast<std::shared_ptr<ZUNPullToRefreshView>>(&stored);
    return header ? *header : nullptr;
}

void zun_addPullToRefreshHandler(UIScrollView& scrollView, std::function<void()> handler, int style) {
    const int installed = pullToRefreshStyle(scrollView);
    if (installed != ZUNPullToRefreshStyleNone && installed != style) return;
    auto header = pullToRefreshView(scrollView);
    // A second call with style 1 on a GIF header skips this block and only replaces the handler
    // and enables again.
    if (!header) {
        if (style == ZUNPullToRefreshStyleImageProgress)
            header = std::make_shared<ZUNPullToRefreshImageProgressView>(CGRectZero);
        else if (style == ZUNPullToRefreshStyleGIF)
            header = std::make_shared<ZUNPullToRefreshGIFProgressView>(CGRectZero);
        else
            return;
        header->setScrollView(scrollView.self<UIScrollView>());
        scrollView.setAssociatedObject(kPullToRefreshViewKey, header);
    }
    header->setEnabled(true);
    header->setPullToRefreshActionHandler(std::move(handler));
    setZun_pullToRefreshEnabled(scrollView, true);
}

void zun_stopRefreshing(UIScrollView& scrollView) {
    if (auto header = pullToRefreshView(scrollView)) header->setState(ZUNPullToRefreshView::Idle);
}

bool zun_pullToRefreshEnabled(const UIScrollView& scrollView) {
    auto header = pullToRefreshView(scrollView);
    return header && header->enabled();
}

void setZun_pullToRefreshEnabled(UIScrollView& scrollView, bool enabled) {
    if (auto header = pullToRefreshView(scrollView)) header->setEnabled(enabled);
}

int pullToRefreshStyle(const UIScrollView& scrollView) {
    auto header = pullToRefreshView(scrollView);
    // Casting a null header gives null, so without one both tests fail and the result is 0.
    if (std::dynamic_pointer_cast<ZUNPullToRefreshGIFProgressView>(header)) return ZUNPullToRefreshStyleGIF;
    if (std::dynamic_pointer_cast<ZUNPullToRefreshImageProgressView>(header)) return ZUNPullToRefreshStyleImageProgress;
    return ZUNPullToRefreshStyleNone;
}
