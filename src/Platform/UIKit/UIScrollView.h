#pragma once
#include <functional>
#include <memory>

#include "Platform/CoreGraphics/UIGeometry.h"
#include "Platform/UIKit/UIView.h"

class NSTimer;
class UIPanGestureRecognizer;
class UIScrollView;

// What a scroll view tells its delegate. Every method is optional; the
// defaults do nothing (viewForZoomingInScrollView answers none,
// scrollViewShouldScrollToTop answers yes).
//
// Order of a drag: WillBeginDragging, DidScroll for each move,
// WillEndDragging (the delegate may change *targetContentOffset),
// DidEndDragging (willDecelerate), then, when it decelerates or bounces back,
// WillBeginDecelerating, DidScroll for each frame, DidEndDecelerating.
class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView&) {}
    virtual void scrollViewWillBeginDragging(UIScrollView&) {}
    // velocity in points per millisecond of the content offset.
    virtual void scrollViewWillEndDragging(UIScrollView&, CGPoint /*velocity*/, CGPoint* /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(UIScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(UIScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView&) {}
    virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) { return nullptr; }
    // Zooming (UIScrollView+Zooming): before a pinch, after every change of
    // the zoom scale, and when a pinch or an animated zoom has ended.
    virtual void scrollViewWillBeginZooming(UIScrollView&, UIView* /*view*/) {}
    virtual void scrollViewDidZoom(UIScrollView&) {}
    virtual void scrollViewDidEndZooming(UIScrollView&, UIView* /*view*/, double /*scale*/) {}
};

// Hears of a finger's drag of a scroll view before the scroll view's own
// delegate does: a refresh control among its subviews.
class PlatformScrollViewDragObserver {
public:
    virtual ~PlatformScrollViewDragObserver() = default;
    // After each move of the drag (the offset is already the new one).
    virtual void scrollViewDidDrag(UIScrollView&) {}
    // The finger lifts, before the scroll view decides where to come to rest
    // (an inset changed here is where a bounce back ends).
    virtual void scrollViewWillEndDragging(UIScrollView&) {}
};

// The device's deceleration rates: the velocity is multiplied by the rate
// every millisecond.
inline constexpr double UIScrollViewDecelerationRateNormal = 0.998;
inline constexpr double UIScrollViewDecelerationRateFast = 0.99;

// A view whose bounds origin is the scroll offset over a content of
// contentSize, padded by contentInset.
//
// The offset ranges from (-inset.left, -inset.top) to
// (contentSize + inset.right/bottom - bounds size), never below the minimum.
// setContentOffset moves there unclamped (as on the device); the animated form
// runs 0.3 s with an ease-out curve on a 60 Hz timer of the main run loop (in
// the common modes), calling scrollViewDidScroll each frame and
// scrollViewDidEndScrollingAnimation at the end. A new offset stops a running
// animation or deceleration.
//
// Drags come from a finger through panGestureRecognizer (installed when the
// view enters a window; PlatformTouchSimulator) or from
// PlatformScrollDragSimulator, both through the dragging entry points below.
// The pan: touching down stops a running deceleration or animation; it
// begins only while scrolling is enabled and the content can move along the
// finger's main direction, and not when the finger went down in a content
// view that may not be taken over (touchesShouldCancelInContentView, or any
// control when canCancelContentTouches is off); each move drags, lifting
// releases with the finger's velocity (deceleration, bounce or paging).
//
// Auto Layout: to the views inside it, a scroll view's leading and top edges
// are its content's origin, its trailing and bottom edges and its centre
// those of its content, and its width and height its frame's; on an axis
// where such constraints fix the content's far edge, the layout sets
// contentSize (platformContentSizeFollowsConstraints; lists and text views,
// which size their own content, answer no and are seen by their frame).
//
// Observable keys: "contentOffset" (CGPoint), "contentSize" (CGSize),
// "contentInset" (UIEdgeInsets), besides UIView's.
class UIScrollView : public UIView {
public:
    UIScrollView();
    explicit UIScrollView(CGRect frame);
    ~UIScrollView() override;

    CGPoint contentOffset() const;
    void setContentOffset(CGPoint offset);
    void setContentOffset(CGPoint offset, bool animated);
    CGSize contentSize() const { return contentSize_; }
    virtual void setContentSize(CGSize size);
    // Whether constraints of the views inside it tie to its content area
    // and give it its content size (see the class comment).
    virtual bool platformContentSizeFollowsConstraints() const { return true; }
    UIEdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(UIEdgeInsets inset);
    UIEdgeInsets scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
    void setScrollIndicatorInsets(UIEdgeInsets inset) { scrollIndicatorInsets_ = inset; }

    // Where the offset may rest.
    CGPoint minimumContentOffset() const;
    CGPoint maximumContentOffset() const;
    // The offset moved into the resting range.
    CGPoint clampedContentOffset(CGPoint offset) const;

    // Scrolls the least needed to show rect (content coordinates) within the
    // part the content insets leave visible; nothing when it shows already.
    void scrollRectToVisible(CGRect rect, bool animated);
    // The status-bar tap: asks scrollViewShouldScrollToTop, scrolls to the
    // top (animated) and tells scrollViewDidScrollToTop at the end. Answers
    // whether it scrolled.
    bool scrollToTop();

    // Flags (data unless stated).
    bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
    // Shows the scroll indicators for a moment, as the device does to tell
    // that there is more to scroll to. Nothing is drawn here: the flashes
    // are counted (platformScrollIndicatorFlashCount).
    void flashScrollIndicators() { ++scrollIndicatorFlashes_; }
    unsigned long platformScrollIndicatorFlashCount() const { return scrollIndicatorFlashes_; }
    // Without bounces a drag stops at the edges.
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    // A drag along an axis whose content fits moves only with these (and bounces).
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    // Paging: a drag ends on a multiple of the bounds size.
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    // Off: drags do not move the view (programmatic offsets still do).
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool cancels) { canCancelContentTouches_ = cancels; }
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    double zoomScale() const { return zoomScale_; }
    // Zooming (UIScrollViewZooming.cpp). The delegate's
    // viewForZoomingInScrollView is the zooming view; without one a zoom only
    // stores the scale. A zoom limits the scale to the minimum and maximum,
    // gives the zooming view the transform of that scale with its frame at
    // the content's origin, makes its frame size the content size, moves the
    // offset (keeping the visible centre, or the zoomed rectangle's centre,
    // in place, within the resting range) and tells scrollViewDidZoom. An
    // animated zoom lands at once and tells scrollViewDidEndZooming 0.3 s
    // later on the clock (there are no pixels to animate).
    void setZoomScale(double scale);
    void setZoomScale(double scale, bool animated);
    // The scale that fits rect (zooming-view coordinates) into the bounds,
    // with the rectangle's centre in the middle.
    void zoomToRect(CGRect rect, bool animated);
    // A pinch is under way.
    bool isZooming() const { return zooming_; }
    // Entry points of a two-finger pinch (tests): begin, scale changes around
    // a point of the zooming view (kept where it is on screen), end.
    void platformBeginPinch();
    void platformPinchTo(double scale, CGPoint anchorInZoomingView);
    void platformEndPinch();

    // State: a finger is down (tracking), it has moved the content
    // (dragging), the content moves on after the finger left (decelerating).
    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    // Moving on its own: a scroll animation, a deceleration or a scroll to
    // the top under way on the clock.
    bool platformIsMoving() const { return motion_.kind != 0; }

    std::shared_ptr<UIScrollViewDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly.
    void setDelegate(const std::shared_ptr<UIScrollViewDelegate>& delegate) { delegate_ = delegate; }

    // The scroll view's own pan; made on first use.
    std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer();
    // Whether a drag that began in view (a content view) may scroll instead
    // of leaving the touches to it. Default: yes, unless view is a control.
    virtual bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view);
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override;
    void didMoveToWindow() override;

    // Entry points of the drag simulator (the pan gesture's work).
    // The finger touches down: stops any animation or deceleration.
    void platformBeginTracking();
    // The finger moved by translation (screen direction: moving down pulls
    // the content down, so the offset decreases). The first move starts the
    // drag (scrollViewWillBeginDragging). Past an edge the move counts half
    // (with bounces) or stops at the edge (without).
    void platformDragBy(CGVector translation);
    // The finger leaves with velocity (points per second, finger direction).
    void platformEndTracking(CGVector velocity);
    // One observer (held weakly) hears of drags before anyone else.
    void platformSetDragObserver(const std::shared_ptr<PlatformScrollViewDragObserver>& observer) {
        dragObserver_ = observer;
    }

    std::any observedValue(const std::string& key) const override;

protected:
    // Called after every change of the offset (before scrollViewDidScroll):
    // lists lay out their visible cells here.
    virtual void contentOffsetDidChange();
    // Called before every change of the offset, while bounds() still has the
    // old one.
    virtual void contentOffsetWillChange(CGPoint newOffset);
    // Where a drag released with velocity (points per millisecond) should
    // come to rest, given where it would (not asked when bouncing back from
    // past an edge); before the delegate's scrollViewWillEndDragging, which
    // may still change it. Default: the proposed offset.
    virtual CGPoint targetContentOffsetForDrag(CGPoint proposedContentOffset, CGPoint velocity);

private:
    void stopScrolling();
    void applyContentOffset(CGPoint offset);
    // Runs curve(t), t from 0 to 1 over duration, on the clock.
    void startMotion(int kind, double duration, std::function<CGPoint(double)> curve);
    void animationFrame();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    CGSize contentSize_{};
    UIEdgeInsets contentInset_{};
    UIEdgeInsets scrollIndicatorInsets_{};
    bool showsHorizontalScrollIndicator_ = true;
    bool showsVerticalScrollIndicator_ = true;
    unsigned long scrollIndicatorFlashes_ = 0;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool scrollsToTop_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    double decelerationRate_ = UIScrollViewDecelerationRateNormal;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    bool zooming_ = false;
    void applyZoom(double scale, CGPoint anchorInZoomingView, CGPoint anchorInBounds);
    void zoomToRect(CGRect rect, bool animated, double scale);
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    std::weak_ptr<UIScrollViewDelegate> delegate_;
    std::weak_ptr<PlatformScrollViewDragObserver> dragObserver_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;

    // The running animation (kind: 0 none, 1 scroll animation, 2
    // deceleration, 3 scroll to top).
    struct Motion {
        int kind = 0;
        double start = 0;
        double duration = 0;
        std::function<CGPoint(double)> curve;
    };
    Motion motion_;
    std::shared_ptr<NSTimer> timer_;
};
