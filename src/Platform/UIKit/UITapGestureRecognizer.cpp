#include "Platform/UIKit/UITapGestureRecognizer.h"

#include <cmath>

#include "Platform/UIKit/UITouch.h"

void UITapGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                                          const std::shared_ptr<UIEvent>& event) {
    UIGestureRecognizer::touchesBegan(touches, event);
    timer_.cancel();
    if (numberOfTouches() == touches.size()) maxTouches_ = 0;  // a new tap
    maxTouches_ = std::max(maxTouches_, numberOfTouches());
    if (maxTouches_ > touchesRequired_) {
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    if (maxTouches_ == touches.size()) start_ = locationInView(nullptr);
}

void UITapGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>&,
                                          const std::shared_ptr<UIEvent>&) {
    for (const auto& touch : trackedTouches()) {
        CGPoint p = touch->locationInView(nullptr);
        if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement) {
            setState(UIGestureRecognizerStateFailed);
            return;
        }
    }
}

void UITapGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&,
                                          const std::shared_ptr<UIEvent>&) {
    if (state() != UIGestureRecognizerStatePossible || numberOfTouches() > 0) return;
    if (maxTouches_ != touchesRequired_) {
        setState(UIGestureRecognizerStateFailed);
        return;
    }
    if (++taps_ >= tapsRequired_) {
        setState(UIGestureRecognizerStateRecognized);
        return;
    }
    timer_.schedule(kMaximumTapInterval, self<NSObject>(), [this] {
        if (state() == UIGestureRecognizerStatePossible) {
            setState(UIGestureRecognizerStateFailed);
            reset();
        }
    });
}

void UITapGestureRecognizer::reset() {
    UIGestureRecognizer::reset();
    taps_ = 0;
    maxTouches_ = 0;
    timer_.cancel();
}
