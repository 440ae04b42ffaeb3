#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UIButton;
class UILabel;
class UIScrollView;

// The load-more footer of a paged list. It sits under the last row (or above
// the first one with atTop, for lists that load older items upward), shows a
// spinner while a page loads, a logo with "没有更多了" at the end, and a logo,
// a failure text and a retry button after a failed page.
//
// States: 0 normal, 1 triggered (the footer is in view), 2 loading (the
// handler has run), 3 no more data, 4 failed. Scrolling moves the state only
// among 0, 1 and 2: ahead of the end while the user drags (a screen height
// times automaticLoadMoreScreenRatio before it, once per content height), or
// when a fling carries the whole footer into view. States 2, 3 and 4 are left
// only through the category calls below or the retry button (4 → 2, 0.4 s
// after the press).
//
// The footer reserves its height below the content (or above it) while it
// loads, at the end and after a failure, on top of its base inset
// (originalContentInset). An inset set from outside becomes the new base and
// the footer adds its share to it again, so callers that move one edge pass
// the base inset of the others (zun_infiniteScrollingOriginalContentInset),
// never the applied one.
//
// The scroll view owns its footer (as an associated object and a subview);
// the footer holds the scroll view weakly. Main thread only; the handler runs
// synchronously inside the state change that starts loading.
class ZUNInfiniteScrollingView : public UIView {
public:
    enum State : unsigned { Normal = 0, Triggered = 1, Loading = 2, NoMoreData = 3, Failed = 4 };

    ZUNInfiniteScrollingView();
    explicit ZUNInfiniteScrollingView(CGRect frame);
    ~ZUNInfiniteScrollingView() override;

    bool atTop() const { return atTop_; }
    void setAtTop(bool atTop) { atTop_ = atTop; }
    unsigned state() const { return state_; }
    void setState(unsigned state);
    const std::function<void()>& infiniteScrollingHandler() const { return handler_; }
    void setInfiniteScrollingHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    bool hideInfiniteScrollingView() const { return hideInfiniteScrollingView_; }
    void setHideInfiniteScrollingView(bool hide) { hideInfiniteScrollingView_ = hide; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    double estimatedScreenHeightMutiplierPerBatch() const { return multiplier_; }
    void setEstimatedScreenHeightMutiplierPerBatch(double multiplier);
    double automaticLoadMoreScreenRatio() const { return automaticLoadMoreScreenRatio_; }
    double targetOffsetToLoadMore() const { return targetOffsetToLoadMore_; }
    bool canAutomaticallyLoadingMore() const { return canAutomaticallyLoadingMore_; }
    UIEdgeInsets originalContentInset() const { return originalContentInset_; }
    // Whether a drag ahead of the end fires (the multiplier is not 0).
    bool isAutomatic() const { return multiplier_ != 0; }
    void setTextForFailure(const std::optional<std::string>& text);
    // State 2.
    void retry();

    std::shared_ptr<UIScrollView> scrollView() const { return scrollView_.lock(); }
    // Attaches to the scroll view (see the class comment).
    void setScrollView(const std::shared_ptr<UIScrollView>& scrollView);

    const std::shared_ptr<UIActivityIndicatorView>& activityIndicatorView() const { return activityIndicatorView_; }
    const std::shared_ptr<UIView>& noMoreDataIndicatorView() const { return noMoreDataIndicatorView_; }
    const std::shared_ptr<UIView>& failureIndicatorView() const { return failureIndicatorView_; }
    const std::shared_ptr<UILabel>& failureLabel() const { return failureLabel_; }
    const std::shared_ptr<UIButton>& failureButton() const { return failureButton_; }

    // While failed, every touch in the footer goes to the retry button.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void willMoveToSuperview(UIView* newSuperview) override;
    // The spinner and the two groups centred, each group a row of its views
    // at their intrinsic sizes, 10 points apart, as tall as the tallest;
    // edges on the screen's pixels. Frames, not constraints: nothing but the
    // footer's own size and the failure text moves them, and a list would
    // otherwise add the footer's constraints to its window's layout.
    void layoutSubviews() override;

private:
    void createComponents();
    void placeFrame(UIScrollView& scrollView);
    void recomputeTargetOffset(UIScrollView& scrollView);
    void scrollViewDidScroll(UIScrollView& scrollView, CGPoint offset);
    void scrollViewContentSizeChanged(UIScrollView& scrollView, CGSize oldSize, CGSize newSize);
    void scrollViewContentInsetChanged(UIScrollView& scrollView, UIEdgeInsets oldInset, UIEdgeInsets newInset);
    void reserveSpace();
    void restoreSpace();
    void setContentInset(UIScrollView& scrollView, UIEdgeInsets inset);
    void updateLook(bool fade);
    void showSpinner();
    void showGroup(const std::shared_ptr<UIView>& group);
    void showNothing();
    void stopObserving();
    void onFailureButton();
    void attachFailureButtonAction();

    bool atTop_ = false;
    unsigned state_ = Normal;
    std::function<void()> handler_;
    std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_;
    bool hideInfiniteScrollingView_ = false;
    std::shared_ptr<UIView> noMoreDataIndicatorView_;
    std::shared_ptr<UIView> failureIndicatorView_;
    std::shared_ptr<UILabel> failureLabel_;
    std::shared_ptr<UIButton> failureButton_;
    std::weak_ptr<UIScrollView> scrollView_;
    UIEdgeInsets originalContentInset_{};
    bool changingContentInset_ = false;
    double targetOffsetToLoadMore_ = -1;
    double automaticLoadMoreScreenRatio_ = 1.0;
    bool canAutomaticallyLoadingMore_ = true;
    bool enabled_ = false;
    double multiplier_ = 3;
    bool observing_ = false;
    bool failureButtonAttached_ = false;
    PlatformObservation offsetObservation_;
    PlatformObservation sizeObservation_;
    PlatformObservation insetObservation_;
};

// UIScrollView(ZUNInfiniteScrollingInternal): the scroll view's footer, made
// and attached on first use.
std::shared_ptr<ZUNInfiniteScrollingView> infiniteScrollingView(UIScrollView& scrollView);

// UIScrollView(ZUNInfiniteScrolling). Every call but
// zun_infiniteScrollingOriginalContentInset installs the footer if needed.
void zun_addInfiniteScrollingHandler(UIScrollView& scrollView, std::function<void()> handler, bool atTop = false);
bool zun_infiniteScrollingEnabled(UIScrollView& scrollView);
void setZun_infiniteScrollingEnabled(UIScrollView& scrollView, bool enabled);
unsigned zun_infiniteScrollingState(UIScrollView& scrollView);
// A flag kept as a number: any non-zero value sets it; reads 1 or 0.
double zun_hideInfiniteScrollingView(UIScrollView& scrollView);
void setZun_hideInfiniteScrollingView(UIScrollView& scrollView, double hide);
double zun_estimatedScreenHeightMutiplierPerBatch(UIScrollView& scrollView);
void setZun_estimatedScreenHeightMutiplierPerBatch(UIScrollView& scrollView, double multiplier);
// The footer's base inset, or the scroll view's inset when it has no footer
// (never makes one).
UIEdgeInsets zun_infiniteScrollingOriginalContentInset(const UIScrollView& scrollView);
void zun_infiniteScrollingSetNormal(UIScrollView& scrollView);
void zun_infiniteScrollingReachEnd(UIScrollView& scrollView);
// Without a text, the reachability text of the moment: "网络不给力，请稍候"
// while the network is reachable, else "最遥远的距离，就是没有网络".
void zun_infiniteScrollingFailWithText(UIScrollView& scrollView, const std::optional<std::string>& text);
void zun_triggerInfiniteScrolling(UIScrollView& scrollView);
