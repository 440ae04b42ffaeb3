#pragma once
#include <memory>

#include "Support/SwipeView/SwipeView.h"

class NSTimer;

// A swipe view that pages one item at a time, wraps around, and moves on by
// itself every pagingAutoscroll seconds while it is in a window. A drag stops
// the automatic paging until the finger is lifted; the next automatic step
// comes one full interval after that. Each automatic step scrolls over 0.5 s,
// ignores touches meanwhile and then tells the delegate
// swipeViewDidEndDecelerating, as after a swipe by hand.
//
// The running timer holds the view; leaving the window ends it. Main thread
// only.
class ZUNPagingSwipeView : public SwipeView {
public:
    static constexpr double kMinimumAutoscrollInterval = 0.1;
    static constexpr double kAutoscrollStepDuration = 0.5;

    explicit ZUNPagingSwipeView(CGRect frame = CGRectZero);
    ~ZUNPagingSwipeView() override;

    double pagingAutoscroll() const { return pagingAutoscroll_; }
    // Below kMinimumAutoscrollInterval automatic paging is off. A running
    // timer keeps its interval; a new one takes effect when the timer is next
    // made (after a drag, or when the view enters a window again).
    void setPagingAutoscroll(double interval);
    const std::shared_ptr<NSTimer>& pagingAutoscrollTimer() const { return pagingAutoscrollTimer_; }
    bool displaying() const { return displaying_; }

    void setupForPaging();
    void setupPagingAutoscrollTimer();
    void invalidPagingAutoscrollTimer();
    void scrollToNextItem();

    void willMoveToWindow(UIWindow* newWindow) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
    double pagingAutoscroll_ = 0;
    std::shared_ptr<NSTimer> pagingAutoscrollTimer_;
    bool displaying_ = false;
};
