#include "Platform/UIKit/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"

namespace {

constexpr double kAnimationDuration = 0.3;
constexpr double kFrameInterval = 1.0 / 60.0;
// Below this speed (points per millisecond) a deceleration has come to rest.
constexpr double kRestingSpeed = 0.001;

enum MotionKind { kNone = 0, kScrollAnimation = 1, kDeceleration = 2, kScrollToTop = 3 };

double easeOut(double t) {
    const double u = 1 - t;
    return 1 - u * u * u;
}

// Finger space: inside the range the offset follows the finger, past an edge
// it moves half as far.
double toFinger(double offset, double lo, double hi) {
    const double c = std::clamp(offset, lo, hi);
    return c + 2 * (offset - c);
}
double fromFinger(double finger, double lo, double hi) {
    const double c = std::clamp(finger, lo, hi);
    return c + (finger - c) / 2;
}

// One axis of a free deceleration: where it rests (clamped to [lo, hi]) and
// after how many milliseconds.
struct AxisDecay {
    double from = 0, velocity = 0, rest = 0, durationMs = 0;
};
AxisDecay decayAxis(double from, double velocity, double rate, double lo, double hi) {
    AxisDecay a{from, velocity, from, 0};
    const double speed = std::fabs(velocity);
    if (speed <= kRestingSpeed || rate <= 0 || rate >= 1) return a;
    const double lnr = std::log(rate);
    const double free = from - velocity / lnr;
    a.durationMs = std::log(kRestingSpeed / speed) / lnr;
    a.rest = std::clamp(free, lo, hi);
    if (a.rest != free) {
        // Stops at the edge when it gets there.
        const double x = 1 + (a.rest - from) * lnr / velocity;
        a.durationMs = x > 0 ? std::min(a.durationMs, std::log(x) / lnr) : 0;
    }
    return a;
}
double decayAt(const AxisDecay& a, double rate, double ms) {
    if (ms >= a.durationMs) return a.rest;
    return a.from + a.velocity * (std::pow(rate, ms) - 1) / std::log(rate);
}

}  // namespace

namespace {
// The scroll view's pan: keeps the scroll view informed of the finger going
// down and up even when no pan begins.
class ScrollViewPanRecognizer : public UIPanGestureRecognizer {
public:
    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override {
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view()); scroll && numberOfTouches() == 0)
            scroll->platformBeginTracking();
        UIPanGestureRecognizer::touchesBegan(touches, event);
    }
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override {
        UIPanGestureRecognizer::touchesEnded(touches, event);
        letGo();
    }
    void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches,
                          const std::shared_ptr<UIEvent>& event) override {
        UIPanGestureRecognizer::touchesCancelled(touches, event);
        letGo();
    }
    // A refused or failed pan hears nothing more of its touches; the
    // sequence's end still lifts the finger off the scroll view.
    void reset() override {
        UIPanGestureRecognizer::reset();
        letGo();
    }
    // The views the touches went down in.
    std::vector<std::shared_ptr<UIView>> touchedViews() const {
        std::vector<std::shared_ptr<UIView>> views;
        for (const auto& touch : trackedTouches())
            if (auto v = touch->view()) views.push_back(v);
        return views;
    }
    CGPoint movedSoFar() const { return translationInView(nullptr); }

private:
    void letGo() {
        auto scroll = std::dynamic_pointer_cast<UIScrollView>(view());
        if (scroll && numberOfTouches() == 0 && scroll->isTracking() && !isActive()) scroll->platformEndTracking({});
    }
};

void scrollViewPanChanged(UIScrollView& scroll, UIPanGestureRecognizer& pan) {
    switch (pan.state()) {
        case UIGestureRecognizerStateBegan: {
            // The first 10 points (the hysteresis) are not scrolled; the rest of
            // the move that began the pan is.
            CGPoint t = pan.translationInView(nullptr);
            pan.setTranslation(CGPointZero, nullptr);
            const double length = std::hypot(t.x, t.y);
            const double beyond = length > UIPanGestureRecognizer::kHysteresis
                                      ? (length - UIPanGestureRecognizer::kHysteresis) / length
                                      : 0;
            scroll.platformDragBy(CGVectorMake(t.x * beyond, t.y * beyond));
            break;
        }
        case UIGestureRecognizerStateChanged: {
            CGPoint t = pan.translationInView(nullptr);
            pan.setTranslation(CGPointZero, nullptr);
            scroll.platformDragBy(CGVectorMake(t.x, t.y));
            break;
        }
        case UIGestureRecognizerStateEnded: {
            CGPoint v = pan.velocityInView(nullptr);
            scroll.platformEndTracking(CGVectorMake(v.x, v.y));
            break;
        }
        case UIGestureRecognizerStateCancelled:
            scroll.platformEndTracking({});
            break;
        default:
            break;
    }
}
}  // namespace

UIScrollView::UIScrollView() : UIScrollView(CGRectZero) {}

UIScrollView::UIScrollView(CGRect frame) : UIView(frame) {
    setClipsToBounds(true);
}

UIScrollView::~UIScrollView() {
    if (timer_) timer_->invalidate();
}

CGPoint UIScrollView::contentOffset() const {
    return bounds().origin;
}

void UIScrollView::setContentOffset(CGPoint offset) {
    stopScrolling();
    applyContentOffset(offset);
}

void UIScrollView::applyContentOffset(CGPoint offset) {
    contentOffsetWillChange(offset);
    CGRect b = bounds();
    observedSet("contentOffset", b.origin, [&] {
        b.origin = offset;
        setBounds(b);
    });
    contentOffsetDidChange();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
}

void UIScrollView::setContentOffset(CGPoint offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    stopScrolling();
    const CGPoint from = contentOffset();
    if (from == offset) return;
    startMotion(kScrollAnimation, kAnimationDuration, [from, offset](double t) {
        const double e = easeOut(t);
        return CGPointMake(from.x + (offset.x - from.x) * e, from.y + (offset.y - from.y) * e);
    });
}

void UIScrollView::setContentSize(CGSize size) {
    observedSet("contentSize", contentSize_, [&] { contentSize_ = size; });
}

void UIScrollView::setContentInset(UIEdgeInsets inset) {
    observedSet("contentInset", contentInset_, [&] { contentInset_ = inset; });
}

CGPoint UIScrollView::minimumContentOffset() const {
    return CGPointMake(-contentInset_.left, -contentInset_.top);
}

CGPoint UIScrollView::maximumContentOffset() const {
    const CGSize size = bounds().size;
    const CGPoint lo = minimumContentOffset();
    return CGPointMake(std::max(lo.x, contentSize_.width + contentInset_.right - size.width),
                       std::max(lo.y, contentSize_.height + contentInset_.bottom - size.height));
}

CGPoint UIScrollView::clampedContentOffset(CGPoint offset) const {
    const CGPoint lo = minimumContentOffset();
    const CGPoint hi = maximumContentOffset();
    return CGPointMake(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

void UIScrollView::scrollRectToVisible(CGRect rect, bool animated) {
    // What shows is the bounds less the content insets (bars, a keyboard, a
    // floating label over the edges).
    const UIEdgeInsets inset = contentInset_;
    const CGRect b = bounds();
    CGRect visible = CGRectMake(b.origin.x + inset.left, b.origin.y + inset.top,
                                std::max<CGFloat>(0, b.size.width - inset.left - inset.right),
                                std::max<CGFloat>(0, b.size.height - inset.top - inset.bottom));
    CGPoint target = visible.origin;
    auto axis = [](double& origin, double length, double rMin, double rLength) {
        if (rMin < origin || rLength > length)
            origin = rMin;
        else if (rMin + rLength > origin + length)
            origin = rMin + rLength - length;
    };
    axis(target.x, visible.size.width, rect.origin.x, rect.size.width);
    axis(target.y, visible.size.height, rect.origin.y, rect.size.height);
    target = clampedContentOffset(CGPointMake(target.x - inset.left, target.y - inset.top));
    if (target != b.origin) setContentOffset(target, animated);
}

bool UIScrollView::scrollToTop() {
    if (!scrollsToTop_) return false;
    if (auto d = delegate(); d && !d->scrollViewShouldScrollToTop(*this)) return false;
    stopScrolling();
    const CGPoint from = contentOffset();
    const CGPoint to = CGPointMake(from.x, minimumContentOffset().y);
    if (from == to) {
        if (auto d = delegate()) d->scrollViewDidScrollToTop(*this);
        return true;
    }
    startMotion(kScrollToTop, kAnimationDuration,
                [from, to](double t) { return CGPointMake(from.x, from.y + (to.y - from.y) * easeOut(t)); });
    return true;
}

bool UIScrollView::canScrollHorizontally() const {
    const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return hi.x > lo.x || (bounces_ && alwaysBounceHorizontal_);
}

bool UIScrollView::canScrollVertically() const {
    const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    return hi.y > lo.y || (bounces_ && alwaysBounceVertical_);
}

std::shared_ptr<UIPanGestureRecognizer> UIScrollView::panGestureRecognizer() {
    if (!pan_) {
        pan_ = std::make_shared<ScrollViewPanRecognizer>();
        std::weak_ptr<UIScrollView> weak = self<UIScrollView>();
        pan_->addTarget(nullptr, [weak](const std::shared_ptr<UIGestureRecognizer>& sender) {
            auto scroll = weak.lock();
            auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(sender);
            if (scroll && pan) scrollViewPanChanged(*scroll, *pan);
        });
        addGestureRecognizer(pan_);
    }
    return pan_;
}

void UIScrollView::didMoveToWindow() {
    UIView::didMoveToWindow();
    if (window()) panGestureRecognizer();
}

bool UIScrollView::touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) {
    return !std::dynamic_pointer_cast<UIControl>(view);
}

bool UIScrollView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer || recognizer != pan_) return UIView::gestureRecognizerShouldBegin(recognizer);
    auto pan = std::static_pointer_cast<ScrollViewPanRecognizer>(pan_);
    if (!scrollEnabled_) return false;
    const CGPoint moved = pan->movedSoFar();
    const bool mainlyHorizontal = std::abs(moved.x) > std::abs(moved.y);
    if (mainlyHorizontal ? !canScrollHorizontally() : !canScrollVertically()) return false;
    for (const auto& touched : pan->touchedViews()) {
        if (touched.get() == this || !touched->isDescendantOfView(self<UIView>())) continue;
        // The content view that tracks the touch: the nearest control, else the view hit.
        std::shared_ptr<UIView> content = touched;
        for (auto v = touched; v && v.get() != this; v = v->superview()) {
            if (std::dynamic_pointer_cast<UIControl>(v)) {
                content = v;
                break;
            }
        }
        const bool isControl = std::dynamic_pointer_cast<UIControl>(content) != nullptr;
        if (!canCancelContentTouches_ && isControl) return false;
        if (!touchesShouldCancelInContentView(content)) return false;
    }
    return true;
}

void UIScrollView::platformBeginTracking() {
    stopScrolling();
    tracking_ = true;
}

void UIScrollView::platformDragBy(CGVector translation) {
    if (!scrollEnabled_ || !tracking_) return;
    if (!dragging_) {
        dragging_ = true;
        if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    }
    const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    CGPoint offset = contentOffset();
    auto move = [this](double cur, double delta, double l, double h) {
        if (!bounces_) return std::clamp(cur - delta, l, h);
        return fromFinger(toFinger(cur, l, h) - delta, l, h);
    };
    if (canScrollHorizontally()) offset.x = move(offset.x, translation.dx, lo.x, hi.x);
    if (canScrollVertically()) offset.y = move(offset.y, translation.dy, lo.y, hi.y);
    applyContentOffset(offset);
    if (auto observer = dragObserver_.lock()) observer->scrollViewDidDrag(*this);
}

void UIScrollView::platformEndTracking(CGVector fingerVelocity) {
    if (!tracking_) return;
    tracking_ = false;
    if (!dragging_) return;
    if (auto observer = dragObserver_.lock()) observer->scrollViewWillEndDragging(*this);
    const CGPoint from = contentOffset();
    const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
    // Content velocity in points per millisecond.
    CGPoint velocity = CGPointMake(canScrollHorizontally() ? -fingerVelocity.dx / 1000 : 0,
                                   canScrollVertically() ? -fingerVelocity.dy / 1000 : 0);
    const bool outside = clampedContentOffset(from) != from;
    const double rate = decelerationRate_;
    AxisDecay ax{}, ay{};
    CGPoint target;
    if (outside) {
        target = clampedContentOffset(from);
    } else if (pagingEnabled_) {
        const CGSize page = bounds().size;
        auto pageAxis = [](double cur, double v, double length, double l, double h) {
            if (length <= 0) return cur;
            double index = std::round(cur / length);
            if (v > kRestingSpeed) index = std::ceil(cur / length);
            if (v < -kRestingSpeed) index = std::floor(cur / length);
            return std::clamp(index * length, l, h);
        };
        target = CGPointMake(pageAxis(from.x, velocity.x, page.width, lo.x, hi.x),
                             pageAxis(from.y, velocity.y, page.height, lo.y, hi.y));
    } else {
        ax = decayAxis(from.x, velocity.x, rate, lo.x, hi.x);
        ay = decayAxis(from.y, velocity.y, rate, lo.y, hi.y);
        target = CGPointMake(ax.rest, ay.rest);
    }
    const CGPoint proposed = target;
    if (!outside) target = targetContentOffsetForDrag(target, velocity);
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, &target);
    const bool willDecelerate = target != from;
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, willDecelerate);
    dragging_ = false;
    if (!willDecelerate || tracking_) return;
    decelerating_ = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    if (!decelerating_) return;  // the delegate moved the offset itself
    const bool freeDecay = !outside && !pagingEnabled_ && target == proposed;
    if (freeDecay) {
        const double durationMs = std::max(ax.durationMs, ay.durationMs);
        startMotion(kDeceleration, durationMs / 1000, [ax, ay, rate, durationMs](double t) {
            const double ms = t * durationMs;
            return CGPointMake(decayAt(ax, rate, ms), decayAt(ay, rate, ms));
        });
    } else if (outside && target == proposed) {
        // Bounce back: an ease-out to the nearest edge of the range in force at
        // each frame, so an inset changed meanwhile (a refresh header that
        // makes room for itself) is where the content comes to rest.
        startMotion(kDeceleration, kAnimationDuration, [this, from](double t) {
            const CGPoint edge = clampedContentOffset(from);
            const double e = easeOut(t);
            return CGPointMake(from.x + (edge.x - from.x) * e, from.y + (edge.y - from.y) * e);
        });
    } else {
        // Paging or a target of the delegate's: an ease-out to the target,
        // taking at least 0.3 s.
        const AxisDecay fx = decayAxis(from.x, velocity.x, rate, -1e18, 1e18);
        const AxisDecay fy = decayAxis(from.y, velocity.y, rate, -1e18, 1e18);
        double duration = kAnimationDuration;
        if (!outside && !pagingEnabled_) duration = std::max(duration, std::max(fx.durationMs, fy.durationMs) / 1000);
        startMotion(kDeceleration, duration, [from, target](double t) {
            const double e = easeOut(t);
            return CGPointMake(from.x + (target.x - from.x) * e, from.y + (target.y - from.y) * e);
        });
    }
}

void UIScrollView::startMotion(int kind, double duration, std::function<CGPoint(double)> curve) {
    motion_.kind = kind;
    motion_.start = PlatformClock::now();
    motion_.duration = duration;
    motion_.curve = std::move(curve);
    if (duration <= 0) {
        animationFrame();
        return;
    }
    std::weak_ptr<NSObject> weak = weak_from_this();
    timer_ = NSTimer::timerWithTimeInterval(kFrameInterval, true, [weak](NSTimer&) {
        if (auto self = std::static_pointer_cast<UIScrollView>(weak.lock())) self->animationFrame();
    });
    NSRunLoop::mainRunLoop()->addTimer(timer_, NSRunLoopCommonModes);
}

void UIScrollView::animationFrame() {
    if (motion_.kind == kNone) return;
    const double elapsed = PlatformClock::now() - motion_.start;
    const bool done = motion_.duration <= 0 || elapsed >= motion_.duration - PlatformClock::kTolerance;
    const double t = done ? 1.0 : elapsed / motion_.duration;
    const auto curve = motion_.curve;
    const int kind = motion_.kind;
    if (done) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        motion_ = Motion{};
    }
    applyContentOffset(curve(t));
    if (!done) return;
    auto d = delegate();
    switch (kind) {
        case kDeceleration:
            decelerating_ = false;
            if (d) d->scrollViewDidEndDecelerating(*this);
            break;
        case kScrollAnimation:
            if (d) d->scrollViewDidEndScrollingAnimation(*this);
            break;
        case kScrollToTop:
            if (d) d->scrollViewDidScrollToTop(*this);
            break;
        default:
            break;
    }
}

void UIScrollView::stopScrolling() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    motion_ = Motion{};
    decelerating_ = false;
}

void UIScrollView::contentOffsetWillChange(CGPoint) {}

void UIScrollView::contentOffsetDidChange() {}

CGPoint UIScrollView::targetContentOffsetForDrag(CGPoint proposedContentOffset, CGPoint) {
    return proposedContentOffset;
}

std::any UIScrollView::observedValue(const std::string& key) const {
    if (key == "contentOffset") return contentOffset();
    if (key == "contentSize") return contentSize_;
    if (key == "contentInset") return contentInset_;
    return UIView::observedValue(key);
}
