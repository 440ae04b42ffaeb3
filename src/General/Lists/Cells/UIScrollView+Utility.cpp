#include "General/Lists/Cells/UIScrollView+Utility.h"

#include <algorithm>

#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIScrollView.h"

CGFloat minimumXContentOffset(const UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    return -scrollView.contentInset().left;
}

CGFloat maximumXContentOffset(const UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::max(minimumXContentOffset(scrollView),
                    scrollView.contentSize().width + scrollView.contentInset().right - scrollView.frame().size.width);
}

CGFloat minimumYContentOffset(const UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    return -scrollView.contentInset().top;
}

CGFloat maximumYContentOffset(const UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::max(
        minimumYContentOffset(scrollView),
        scrollView.contentSize().height + scrollView.contentInset().bottom - scrollView.frame().size.height);
}

UIEdgeInsets intrinsicContentInset(const UIScrollView& scrollView) {
    ZUN_ASSERT_MAIN_THREAD();
    return zun_infiniteScrollingOriginalContentInset(scrollView);
}

void adjustTopContentInset(UIScrollView& scrollView, CGFloat top) {
    ZUN_ASSERT_MAIN_THREAD();
    const UIEdgeInsets intrinsic = intrinsicContentInset(scrollView);
    const CGPoint offset = scrollView.contentOffset();
    scrollView.setContentInset(UIEdgeInsetsMake(top, intrinsic.left, intrinsic.bottom, intrinsic.right));
    if (scrollView.isDragging() || scrollView.isTracking() || top == intrinsic.top || scrollView.isDecelerating())
        return;
    CGFloat y = intrinsic.top + offset.y - top;
    y = std::min(y, maximumYContentOffset(scrollView));
    y = std::max(y, minimumYContentOffset(scrollView));
    scrollView.setContentOffset(CGPointMake(offset.x, y));
}

void scrollToTopAnimated(UIScrollView& scrollView, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    scrollView.setContentOffset(CGPointMake(scrollView.contentOffset().x, -scrollView.contentInset().top), animated);
}
