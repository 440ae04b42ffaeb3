#include "Platform/UIKit/UIPanGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIView.h"

CGPoint UIPanGestureRecognizer::vectorInView(CGPoint v, const std::shared_ptr<const UIView>& view) const {
    if (!view) return v;
    CGPoint origin = view->convertPointFrom(CGPointZero, nullptr);
    CGPoint end = view->convertPointFrom(v, nullptr);
    return CGPointMake(end.x - origin.x, end.y - origin.y);
}

CGPoint UIPanGestureRecognizer::translationInView(const std::shared_ptr<const UIView>& view) const {
    return vectorInView(CGPointMake(last_.x - base_.x, last_.y - base_.y), view);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const std::shared_ptr<const UIView>& view) {
    CGPoint inWindow = translation;
    if (view) {
        CGPoint origin = view->convertPoint(CGPointZero, nullptr);
        CGPoint end = view->convertPoint(translation, nullptr);
        inWindow = CGPointMake(end.x - origin.x, end.y - origin.y);
    }
    base_ = CGPointMake(last_.x - inWindow.x, last_.y - inWindow.y);
}

CGPoint UIPanGestureRecognizer::velocityInView(const std::shared_ptr<const UIView>& view) const {
    return vectorInView(velocity_, view);
}

void UIPanGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                                          const std::shared_ptr<UIEvent>& event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    if (state() != UIGestureRecognizerStatePossible) return;
    if (numberOfTouches() > maximumTouches_) {
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    start_ = base_ = last_ = locationInView(nullptr);
    lastTime_ = touches.empty() ? 0 : touches.front()->timestamp();
    velocity_ = CGPointZero;
    if (!acceptsStart(start_)) setState(UIGestureRecognizerStateFailed);
}

void UIPanGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                                          const std::shared_ptr<UIEvent>&) {
    if (isFinished()) return;
    CGPoint now = locationInView(nullptr);
    double time = touches.empty() ? lastTime_ : touches.front()->timestamp();
    double dt = time - lastTime_;
    velocity_ = dt > 0 ? CGPointMake((now.x - last_.x) / dt, (now.y - last_.y) / dt) : CGPointZero;
    last_ = now;
    lastTime_ = time;
    if (isActive()) {
        setState(UIGestureRecognizerStateChanged);
    } else if (std::hypot(now.x - start_.x, now.y - start_.y) >= kHysteresis && numberOfTouches() >= minimumTouches_) {
        setState(UIGestureRecognizerStateBegan);
    }
}

void UIPanGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&,
                                          const std::shared_ptr<UIEvent>&) {
    if (numberOfTouches() > 0) return;
    if (isActive())
        setState(UIGestureRecognizerStateEnded);
    else if (state() == UIGestureRecognizerStatePossible)
        setState(UIGestureRecognizerStateFailed);
}

void UIPanGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    start_ = base_ = last_ = velocity_ = CGPointZero;
    lastTime_ = 0;
}
