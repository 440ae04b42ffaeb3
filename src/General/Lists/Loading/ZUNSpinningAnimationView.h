#pragma once

#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"

class CALayer;
class CAShapeLayer;
class UIColor;

// Turns a button into a spinner while a request runs, ending with or without
// a tick. A screen lays a fresh view over the button, starts the spin and
// removes the view in the completion of an end sequence; the end animations
// stay on the layers, so a view serves one start and one end.
//
// Style 1: the button face (a circle in the foreground colour covering the
// view) shrinks away at the start and grows back at the end; any other style
// shows only the spinner and the tick. Every step of a sequence is scheduled
// on the main queue 0.2 s after the one before, holding the view and the
// completion until it has run. Main thread.
class ZUNSpinningAnimationView : public UIView {
public:
    using Completion = std::function<void()>;

    ZUNSpinningAnimationView(CGRect frame, std::shared_ptr<UIColor> foregroundColor,
                             std::shared_ptr<UIColor> backgroundColor, std::shared_ptr<UIColor> tickColor,
                             unsigned style);
    // The tick in the background colour for style 1, else in the foreground.
    ZUNSpinningAnimationView(CGRect frame, std::shared_ptr<UIColor> foregroundColor,
                             std::shared_ptr<UIColor> backgroundColor, unsigned style);
    // Style 1.
    ZUNSpinningAnimationView(CGRect frame, std::shared_ptr<UIColor> foregroundColor,
                             std::shared_ptr<UIColor> backgroundColor);

    unsigned style() const { return style_; }
    const std::shared_ptr<CALayer>& outerCircleLayer() const { return outerCircleLayer_; }
    const std::shared_ptr<CAShapeLayer>& spinLayer() const { return spinLayer_; }
    const std::shared_ptr<CAShapeLayer>& tickLayer() const { return tickLayer_; }

    // The completion runs 0.8 s after the call.
    void startSpinWithCompletionBlock(Completion completion);
    // A running spinner at once (a reused cell whose request still runs).
    void spin();
    // The completion runs 0.6 s after the call.
    void endSpinWithCompletionBlock(Completion completion);
    // The tick stays; the completion runs after 0.8 s.
    void endSpinShowTickWithCompletionBlock(Completion completion);
    // The tick, then the whole view fades; the completion runs after 1.0 s.
    void endSpinShowTickThenHideWithCompletionBlock(Completion completion);

private:
    using Step = std::function<void(ZUNSpinningAnimationView&)>;
    // Runs steps[0] now and each later one 0.2 s after the one before.
    void runSequence(std::vector<Step> steps);
    bool hasFace() const { return style_ == 1; }
    void showLayer();
    void hideLayer();
    void shrinkCircle();
    void expandCircle();
    void expandSpin();
    void startRotating();
    void shrinkSpin();
    void showTick();
    void hideTick();

    unsigned style_ = 1;
    std::shared_ptr<CALayer> outerCircleLayer_;
    std::shared_ptr<CAShapeLayer> spinLayer_;
    std::shared_ptr<CAShapeLayer> tickLayer_;
};
