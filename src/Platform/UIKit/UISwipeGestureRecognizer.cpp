#include "Platform/UIKit/UISwipeGestureRecognizer.h"

#include <cmath>

void UISwipeGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                                            const std::shared_ptr<UIEvent>& event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    if (state() != UIGestureRecognizerStatePossible) return;
    if (numberOfTouches() > touchesRequired_)
        setState(UIGestureRecognizerStateFailed);
    else
        start_ = locationInView(nullptr);
}

void UISwipeGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>&,
                                            const std::shared_ptr<UIEvent>&) {
    if (state() != UIGestureRecognizerStatePossible) return;
    CGPoint p = locationInView(nullptr);
    CGFloat dx = p.x - start_.x, dy = p.y - start_.y;
    if (std::max(std::fabs(dx), std::fabs(dy)) < kMinimumDistance) return;
    bool horizontal = std::fabs(dx) >= std::fabs(dy);
    CGFloat along = horizontal ? std::fabs(dx) : std::fabs(dy);
    CGFloat across = horizontal ? std::fabs(dy) : std::fabs(dx);
    UISwipeGestureRecognizerDirection moved =
        horizontal ? (dx > 0 ? UISwipeGestureRecognizerDirectionRight : UISwipeGestureRecognizerDirectionLeft)
                   : (dy > 0 ? UISwipeGestureRecognizerDirectionDown : UISwipeGestureRecognizerDirectionUp);
    bool ok = (direction_ & moved) && across <= along / 2 && numberOfTouches() == touchesRequired_;
    setState(ok ? UIGestureRecognizerStateRecognized : UIGestureRecognizerStateFailed);
}

void UISwipeGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&,
                                            const std::shared_ptr<UIEvent>&) {
    if (numberOfTouches() == 0 && state() == UIGestureRecognizerStatePossible) setState(UIGestureRecognizerStateFailed);
}
