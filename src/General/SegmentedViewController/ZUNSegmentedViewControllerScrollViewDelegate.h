#pragma once

#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIScrollView.h"

class ZUNSegmentedViewController;

// Stands between a scroll view and the delegate it had before: watches the
// scrolling to collapse or expand the owner page's bars, and passes every
// scroll-view message on to the wrapped delegate. Holds both weakly (the page
// keeps the wrapper). Main thread.
class ZUNSegmentedViewControllerScrollViewDelegate : public NSObject, public UIScrollViewDelegate {
public:
    static constexpr double kCollapseThreshold = 100;

    ZUNSegmentedViewControllerScrollViewDelegate(const std::shared_ptr<UIScrollViewDelegate>& internalDelegate,
                                                 const std::shared_ptr<ZUNSegmentedViewController>& owner);

    std::shared_ptr<UIScrollViewDelegate> internalDelegate() const { return internalDelegate_.lock(); }
    std::shared_ptr<ZUNSegmentedViewController> ownerViewController() const { return owner_.lock(); }
    // The net distance scrolled toward the other state since the last reset
    // (positive: the content moved up).
    double currentScrollOffset() const { return currentScrollOffset_; }
    double lastScrollOffset() const { return lastScrollOffset_; }
    double collapseThreshold() const { return collapseThreshold_; }

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity, CGPoint* targetContentOffset) override;
    // Passed on as they are.
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) override;
    bool scrollViewShouldScrollToTop(UIScrollView& scrollView) override;
    void scrollViewDidScrollToTop(UIScrollView& scrollView) override;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) override;

private:
    std::weak_ptr<UIScrollViewDelegate> internalDelegate_;
    std::weak_ptr<ZUNSegmentedViewController> owner_;
    double currentScrollOffset_ = 0;
    double lastScrollOffset_ = 0;
    double collapseThreshold_ = kCollapseThreshold;
};
