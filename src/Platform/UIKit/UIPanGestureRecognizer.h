#pragma once
#include <limits>

#include "Platform/UIKit/UIGestureRecognizer.h"

// Continuous: begins once the fingers' centroid moved kHysteresis points
// from where they went down; every later move is Changed; lifting the last
// finger ends it. The translation counts from the touch-down point (so it
// includes the hysteresis) until setTranslation moves the base.
class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
    static constexpr CGFloat kHysteresis = 10;

    using UIGestureRecognizer::UIGestureRecognizer;

    unsigned long minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(unsigned long touches) { minimumTouches_ = touches; }
    unsigned long maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(unsigned long touches) { maximumTouches_ = touches; }

    // In the view's coordinates (a null view: the window's).
    CGPoint translationInView(const std::shared_ptr<const UIView>& view) const;
    void setTranslation(CGPoint translation, const std::shared_ptr<const UIView>& view);
    // Points per second, from the last move.
    CGPoint velocityInView(const std::shared_ptr<const UIView>& view) const;

    void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                      const std::shared_ptr<UIEvent>& event) override;
    void reset() override;

protected:
    // Whether a pan may begin from where the touches went down.
    virtual bool acceptsStart(CGPoint) const { return true; }
    CGPoint start() const { return start_; }

private:
    CGPoint vectorInView(CGPoint windowVector, const std::shared_ptr<const UIView>& view) const;

    unsigned long minimumTouches_ = 1;
    unsigned long maximumTouches_ = std::numeric_limits<unsigned long>::max();
    CGPoint start_ = CGPointZero;  // window coordinates
    CGPoint base_ = CGPointZero;   // translation zero, window coordinates
    CGPoint last_ = CGPointZero;
    CGPoint velocity_ = CGPointZero;  // window points per second
    double lastTime_ = 0;
};
