#include "Platform/UIKit/UIRefreshControl.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

UIRefreshControl::UIRefreshControl() : UIControl(CGRectMake(0, -kHeight, 320, kHeight)) {
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
}

std::shared_ptr<UIScrollView> UIRefreshControl::scrollView() const {
    return std::dynamic_pointer_cast<UIScrollView>(superview());
}

void UIRefreshControl::didMoveToSuperview() {
    UIControl::didMoveToSuperview();
    auto scroll = scrollView();
    if (!scroll) return;
    setFrame(CGRectMake(0, -kHeight, scroll->bounds().size.width, kHeight));
    scroll->platformSetDragObserver(std::static_pointer_cast<PlatformScrollViewDragObserver>(self<UIRefreshControl>()));
}

CGFloat UIRefreshControl::restingTopInset(const UIScrollView& scrollView) const {
    return scrollView.contentInset().top - (insetAdded_ ? kHeight : 0);
}

void UIRefreshControl::addInset(UIScrollView& scrollView) {
    if (insetAdded_) return;
    UIEdgeInsets inset = scrollView.contentInset();
    inset.top += kHeight;
    insetAdded_ = true;
    scrollView.setContentInset(inset);
}

void UIRefreshControl::beginRefreshing() {
    ZUN_ASSERT_MAIN_THREAD();
    if (refreshing_) return;
    refreshing_ = true;
    if (auto scroll = scrollView()) addInset(*scroll);
}

void UIRefreshControl::endRefreshing() {
    ZUN_ASSERT_MAIN_THREAD();
    refreshing_ = false;
    auto scroll = scrollView();
    if (!scroll || !insetAdded_) {
        insetAdded_ = false;
        return;
    }
    UIEdgeInsets inset = scroll->contentInset();
    inset.top -= kHeight;
    insetAdded_ = false;
    scroll->setContentInset(inset);
    // Content resting with the control in view slides back to the top edge;
    // a finger still on it keeps it where it is.
    const CGPoint offset = scroll->contentOffset();
    if (!scroll->isTracking() && offset.y < -inset.top)
        scroll->setContentOffset(CGPointMake(offset.x, -inset.top), true);
}

void UIRefreshControl::scrollViewDidDrag(UIScrollView& scrollView) {
    if (refreshing_ || firedThisDrag_ || !isEnabled() || isHidden()) return;
    const CGFloat pulled = -(scrollView.contentOffset().y + restingTopInset(scrollView));
    if (pulled < kTriggerDistance) return;
    firedThisDrag_ = true;
    refreshing_ = true;
    auto keep = self<UIRefreshControl>();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIRefreshControl::scrollViewWillEndDragging(UIScrollView& scrollView) {
    firedThisDrag_ = false;
    if (refreshing_) addInset(scrollView);
}
