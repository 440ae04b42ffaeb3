/*
 * Turns the scroll offsets of one scroll view into collapse and expand calls on the owner page,
 * then hands each message to the wrapped delegate. Each scroll step is added to a running net
 * distance, which must pass the threshold in the direction that would flip the current state. Both
 * the owner and the wrapped delegate may be gone at any time, so they are locked anew on each
 * message.
 */
#include "General/SegmentedViewController/ZUNSegmentedViewControllerScrollViewDelegate.h"

#include <cmath>

#include "General/SegmentedViewController/ZUNSegmentedViewController.h"

ZUNSegmentedViewControllerScrollViewDelegate::ZUNSegmentedViewControllerScrollViewDelegate(
    const std::shared_ptr<UIScrollViewDelegate>& internalDelegate,
    const std::shared_ptr<ZUNSegmentedViewController>& owner)
    : internalDelegate_(internalDelegate), owner_(owner) {}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewDidScroll(UIScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    auto owner = ownerViewController();
    // Read once, before any change, so the whole step is judged against one state; with no owner
    // it counts as expanded.
    const bool collapsed = owner && owner->isCollapsed();
    // In this range the bars come back at once, without waiting for the threshold.
    if (y <= scrollView.contentInset().bottom) {
        lastScrollOffset_ = y;
        currentScrollOffset_ = 0;
        if (collapsed) owner->expand(true);
    } else {
        // Example while expanded: from 200 to 260 gives 60, on to 310 gives 110, which exceeds 100
        // and collapses the bars.
        currentScrollOffset_ += y - lastScrollOffset_;
        lastScrollOffset_ = y;
        // Net movement away from a flip is dropped, not saved up: while expanded, 60 down and then
        // 70 back gives -10, reset to 0.
        if ((!collapsed && currentScrollOffset_ <= 0) || (collapsed && currentScrollOffset_ >= 0)) {
            currentScrollOffset_ = 0;
        } else if (std::fabs(currentScrollOffset_) > collapseThreshold_) {
            if (owner) {
                if (collapsed)
                    owner->expand(true);
                else
                    owner->collapse(true);
            }
            currentScrollOffset_ = 0;
        }
    }
    if (auto inner = internalDelegate()) inner->scrollViewDidScroll(scrollView);
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    // Rebases the offset, so that a list already standing at 500 doesn't count those 500 points as
    // scrolled by the first drag.
    lastScrollOffset_ = scrollView.contentOffset().y;
    if (auto inner = internalDelegate()) inner->scrollViewWillBeginDragging(scrollView);
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                                             CGPoint* targetContentOffset) {
    if (auto inner = internalDelegate()) inner->scrollViewWillEndDragging(scrollView, velocity, targetContentOffset);
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewDidEndDragging(UIScrollView& scrollView,
                                                                            bool willDecelerate) {
    if (auto inner = internalDelegate()) inner->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewWillBeginDecelerating(UIScrollView& scrollView) {
    if (auto inner = internalDelegate()) inner->scrollViewWillBeginDecelerating(scrollView);
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (auto inner = internalDelegate()) inner->scrollViewDidEndDecelerating(scrollView);
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) {
    if (auto inner = internalDelegate()) inner->scrollViewDidEndScrollingAnimation(scrollView);
}

bool ZUNSegmentedViewControllerScrollViewDelegate::scrollViewShouldScrollToTop(UIScrollView& scrollView) {
    auto inner = internalDelegate();
    // True is also what UIKit assumes when a delegate doesn't answer.
    return inner ? inner->scrollViewShouldScrollToTop(scrollView) : true;
}

void ZUNSegmentedViewControllerScrollViewDelegate::scrollViewDidScrollToTop(UIScrollView& scrollView) {
    if (auto inner = internalDelegate()) inner->scrollViewDidScrollToTop(scrollView);
}

std::shared_ptr<UIView> ZUNSegmentedViewControllerScrollViewDelegate::viewForZoomingInScrollView(
    UIScrollView& scrollView) {
    auto inner = internalDelegate();
    return inner ? inner->viewForZoomingInScrollView(scrollView) : nullptr;
}
