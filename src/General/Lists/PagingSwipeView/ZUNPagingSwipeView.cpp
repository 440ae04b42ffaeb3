/*
 * Keeps at most one repeating timer, which scrolls the view on by one item each time it fires.
 * Entering a window, setting a long enough interval and ending a drag create it; leaving the
 * window, starting a drag and setting a short interval drop it. The timer's block owns the view,
 * so dropping the timer is also what releases that hold.
 */
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNPagingSwipeView::ZUNPagingSwipeView(CGRect frame) : SwipeView(frame) {
    setupForPaging();
}

ZUNPagingSwipeView::~ZUNPagingSwipeView() {
    if (pagingAutoscrollTimer_) pagingAutoscrollTimer_->invalidate();
}

void ZUNPagingSwipeView::setupForPaging() {
    setPagingEnabled(true);
    setWrapEnabled(true);
}

void ZUNPagingSwipeView::setPagingAutoscroll(double interval) {
    ZUN_ASSERT_MAIN_THREAD();
    if (interval == pagingAutoscroll_) return;
    pagingAutoscroll_ = interval;
    if (interval < kMinimumAutoscrollInterval)
        invalidPagingAutoscrollTimer();
    else if (displaying_)
        setupPagingAutoscrollTimer();
}

void ZUNPagingSwipeView::willMoveToWindow(UIWindow* newWindow) {
    SwipeView::willMoveToWindow(newWindow);
    if (newWindow) {
        displaying_ = true;
        if (pagingAutoscroll_ >= kMinimumAutoscrollInterval) setupPagingAutoscrollTimer();
    } else {
        displaying_ = false;
        invalidPagingAutoscrollTimer();
    }
}

void ZUNPagingSwipeView::setupPagingAutoscrollTimer() {
    // Makes repeated calls harmless: moving straight from one window to another does not stack a
    // second timer.
    if (pagingAutoscrollTimer_) return;
    auto self = this->self<ZUNPagingSwipeView>();
    pagingAutoscrollTimer_ = NSTimer::scheduledTimerWithTimeInterval(pagingAutoscroll_, true,
                                                                     [self](NSTimer&) { self->scrollToNextItem(); });
}

void ZUNPagingSwipeView::invalidPagingAutoscrollTimer() {
    if (!pagingAutoscrollTimer_) return;
    // The timer's block holds this view: let go of the timer before it goes.
    auto timer = std::move(pagingAutoscrollTimer_);
    pagingAutoscrollTimer_.reset();
    timer->invalidate();
}

void ZUNPagingSwipeView::scrollToNextItem() {
    ZUN_ASSERT_MAIN_THREAD();
    scrollByNumberOfItems(1, kAutoscrollStepDuration);
    // Touches stay off until the delayed block below turns them on again. Its delay equals the
    // scroll duration, so the delegate hears of the end as the movement stops. The weak reference
    // lets the view go in the meantime; the block then does nothing.
    setUserInteractionEnabled(false);
    std::weak_ptr<ZUNPagingSwipeView> weakSelf = self<ZUNPagingSwipeView>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kAutoscrollStepDuration * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weakSelf] {
                       auto self = weakSelf.lock();
                       if (!self) return;
                       self->setUserInteractionEnabled(true);
                       if (auto delegate = self->delegate()) delegate->swipeViewDidEndDecelerating(*self);
                   });
}

void ZUNPagingSwipeView::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    SwipeView::scrollViewWillBeginDragging(scrollView);
    invalidPagingAutoscrollTimer();
}

void ZUNPagingSwipeView::scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {
    SwipeView::scrollViewDidEndDragging(scrollView, willDecelerate);
    // Both conditions are checked again because the interval may have changed, or the view left
    // its window, during the drag.
    if (pagingAutoscroll_ >= kMinimumAutoscrollInterval && displaying_) setupPagingAutoscrollTimer();
}
