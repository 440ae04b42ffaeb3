#pragma once
#include "Platform/UIKit/PlatformGestureTimer.h"
#include "Platform/UIKit/UIGestureRecognizer.h"

// Continuous: begins when the fingers stayed down (within allowableMovement)
// for minimumPressDuration on the platform clock; moves are Changed; lifting
// ends it. Lifting or moving too far before then fails.
class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
    using UIGestureRecognizer::UIGestureRecognizer;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double duration) { minimumPressDuration_ = duration; }
    unsigned long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned long touches) { touchesRequired_ = touches == 0 ? 1 : touches; }
    CGFloat allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(CGFloat movement) { allowableMovement_ = movement; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    double minimumPressDuration_ = 0.5;
    unsigned long touchesRequired_ = 1;
    CGFloat allowableMovement_ = 10;
    CGPoint start_ = CGPointZero;
    PlatformGestureTimer timer_;
};
