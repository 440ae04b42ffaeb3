#pragma once
#include "Platform/UIKit/UIGestureRecognizer.h"

using UISwipeGestureRecognizerDirection = unsigned long;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionRight = 1 << 0;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionLeft = 1 << 1;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionUp = 1 << 2;
inline constexpr UISwipeGestureRecognizerDirection UISwipeGestureRecognizerDirectionDown = 1 << 3;

// Discrete: recognised once the fingers moved kMinimumDistance points in one
// of its directions, with the sideways drift at most half of that movement.
// Moving that far another way, or lifting first, fails.
class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kMinimumDistance = 30;

    using UIGestureRecognizer::UIGestureRecognizer;

    UISwipeGestureRecognizerDirection direction() const { return direction_; }
    void setDirection(UISwipeGestureRecognizerDirection direction) { direction_ = direction; }
    unsigned long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(unsigned long touches) { touchesRequired_ = touches == 0 ? 1 : touches; }

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;

private:
    UISwipeGestureRecognizerDirection direction_ = UISwipeGestureRecognizerDirectionRight;
    unsigned long touchesRequired_ = 1;
    CGPoint start_ = CGPointZero;
};
