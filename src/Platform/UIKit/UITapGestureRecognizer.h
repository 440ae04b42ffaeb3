#pragma once
#include "Platform/UIKit/PlatformGestureTimer.h"
#include "Platform/UIKit/UIGestureRecognizer.h"

// Discrete: recognised when the required number of taps, each with the
// required number of fingers, ends. A finger moving more than kAllowableMovement
// points, too many fingers, or no next tap within kMaximumTapInterval fails.
class UITapGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kAllowableMovement = 10;
    static constexpr double kMaximumTapInterval = 0.35;

    using UIGestureRecognizer::UIGestureRecognizer;

    unsigned long numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(unsigned long taps) { tapsRequired_ = taps == 0 ? 1 : taps; }
    unsigned long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned long touches) { touchesRequired_ = touches == 0 ? 1 : touches; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

private:
    unsigned long tapsRequired_ = 1;
    unsigned long touchesRequired_ = 1;
    unsigned long taps_ = 0;
    size_t maxTouches_ = 0;
    CGPoint start_ = CGPointZero;
    PlatformGestureTimer timer_;
};
