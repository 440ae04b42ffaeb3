#include "Platform/UIKit/UILongPressGestureRecognizer.h"

#include <cmath>

void UILongPressGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                                                const std::shared_ptr<UIEvent>& event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    if (state() != UIGestureRecognizerStatePossible) return;
    if (numberOfTouches() > touchesRequired_) {
        timer_.cancel();
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    start_ = locationInView(nullptr);
    if (numberOfTouches() == touchesRequired_) {
        timer_.schedule(minimumPressDuration_, self<NSObject>(), [this] {
            if (state() == UIGestureRecognizerStatePossible && numberOfTouches() == touchesRequired_)
                setState(UIGestureRecognizerStateBegan);
        });
    }
}

void UILongPressGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>&,
                                                const std::shared_ptr<UIEvent>&) {
    if (isActive()) {
        setState(UIGestureRecognizerStateChanged);
        return;
    }
    if (state() != UIGestureRecognizerStatePossible) return;
    CGPoint p = locationInView(nullptr);
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_) {
        timer_.cancel();
        setState(UIGestureRecognizerStateFailed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&,
                                                const std::shared_ptr<UIEvent>&) {
    if (numberOfTouches() > 0) return;
    timer_.cancel();
    if (isActive())
        setState(UIGestureRecognizerStateEnded);
    else if (state() == UIGestureRecognizerStatePossible)
        setState(UIGestureRecognizerStateFailed);
}

void UILongPressGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    timer_.cancel();
}
