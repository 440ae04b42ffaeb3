#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIScrollView;

// Header styles: 0 none installed, 1 the GIF header (the default), 2 the
// image-progress header.
inline constexpr int ZUNPullToRefreshStyleNone = 0;
inline constexpr int ZUNPullToRefreshStyleGIF = 1;
inline constexpr int ZUNPullToRefreshStyleImageProgress = 2;

// The base of the pull-to-refresh headers. States: 0 idle, 1 triggered
// (pulled past the trigger while the finger is down), 2 refreshing (the
// handler ran; until zun_stopRefreshing). The base accessors only store;
// the headers act in their overrides. While not enabled a header ignores
// every change of its scroll view. The scroll view owns its header (as an
// associated object and a subview); the header holds it weakly. Main thread.
class ZUNPullToRefreshView : public UIView {
public:
    enum State : unsigned { Idle = 0, Triggered = 1, Refreshing = 2 };

    explicit ZUNPullToRefreshView(CGRect frame) : UIView(frame) {}

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::function<void()>& pullToRefreshActionHandler() const { return handler_; }
    void setPullToRefreshActionHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    virtual void setScrollView(const std::shared_ptr<UIScrollView>& scrollView) { scrollView_ = scrollView; }
    unsigned state() const { return state_; }
    virtual void setState(unsigned state) { state_ = state; }

protected:
    // Runs the handler when there is one.
    void runPullToRefreshActionHandler() const;

private:
    bool enabled_ = false;
    std::function<void()> handler_;
    std::weak_ptr<UIScrollView> scrollView_;
    unsigned state_ = Idle;
};

// UIScrollView(ZUNPullToRefreshInternal): the installed header, or null.
std::shared_ptr<ZUNPullToRefreshView> pullToRefreshView(const UIScrollView& scrollView);

// UIScrollView(ZUNPullToRefresh).
// Installs a header of the style (1 or 2; others install nothing) or reuses
// the one there, enables it and gives it the handler. A header of another
// style stays as it is, with its old handler.
void zun_addPullToRefreshHandler(UIScrollView& scrollView, std::function<void()> handler,
                                 int style = ZUNPullToRefreshStyleGIF);
// Back to idle (nothing without a header or when idle).
void zun_stopRefreshing(UIScrollView& scrollView);
// The header's enabled flag; false without a header.
bool zun_pullToRefreshEnabled(const UIScrollView& scrollView);
void setZun_pullToRefreshEnabled(UIScrollView& scrollView, bool enabled);
// The installed header's style (the category's `style`).
int pullToRefreshStyle(const UIScrollView& scrollView);
