/*
 * Draws a face circle, an open arc and a tick as three stacked layers and plays them as timed
 * steps. The public start and end calls only list their steps; runSequence spaces them out, and
 * small private methods each change one layer or two. Steps that reveal a layer raise its own
 * opacity first, while steps that hide one leave that value alone and rely on an animation that
 * stays in place after it ends. Removing the animations from a layer would therefore bring back
 * what had been hidden.
 */
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"

#include <cmath>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/QuartzCore/CAAnimationGroup.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIBezierPath.h"

namespace {

// Both the length of a step's animation and the spacing of the steps, so one movement ends as the
// next begins.
constexpr double kSpinningStepDuration = 0.2;

// With kept set, the layer goes on showing the end value after the animation finishes. That takes
// both settings: the fill mode holds the last value, and removedOnCompletion = false keeps the
// animation there to hold it. Without kept, the layer falls back to its own value, which the
// caller must already have set to the end state.
std::shared_ptr<CABasicAnimation> spinningStepAnimation(const std::string& keyPath, PlatformAnimationValue from,
                                                        PlatformAnimationValue to, bool kept) {
    auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    animation->duration = kSpinningStepDuration;
    if (kept) {
        animation->removedOnCompletion = false;
        animation->fillMode = kCAFillModeForwards;
    }
    return animation;
}

// Core Animation ignores removedOnCompletion on animations inside a group, so the steps are made
// with kept false and the group itself holds the end state.
std::shared_ptr<CAAnimationGroup> spinningScaleAndFade(double from, double to) {
    auto group = std::make_shared<CAAnimationGroup>();
    group->animations = {spinningStepAnimation("transform.scale", from, to, false),
                         spinningStepAnimation("opacity", from, to, false)};
    group->duration = kSpinningStepDuration;
    group->removedOnCompletion = false;
    group->fillMode = kCAFillModeForwards;
    return group;
}

// For bounds of 100 × 40 at the origin and side 27, the square starts at (36.5, 6.5).
CGRect spinningCentredSquare(CGRect bounds, double side) {
    return CGRectMake(CGRectGetMidX(bounds) - side / 2, CGRectGetMidY(bounds) - side / 2, side, side);
}

}  // namespace

ZUNSpinningAnimationView::ZUNSpinningAnimationView(CGRect frame, std::shared_ptr<UIColor> foregroundColor,
                                                   std::shared_ptr<UIColor> backgroundColor,
                                                   std::shared_ptr<UIColor> tickColor, unsigned style)
    : UIView(frame), style_(style) {
    const double w = frame.size.width, h = frame.size.height;
    const CGRect b = bounds();
    // The face circle reaches beyond the view's edges; clipping cuts it to the view's own shape.
    layer()->setMasksToBounds(true);
    setBackgroundColor(backgroundColor);
    // Nothing shows until showLayer or spin raises this opacity.
    layer()->setOpacity(0);

    // The diagonal is the smallest diameter that covers the corners too: a 30 × 40 view needs a
    // circle of 50.
    const double diameter = std::sqrt(w * w + h * h);
    outerCircleLayer_ = CALayer::layer();
    outerCircleLayer_->setFrame(spinningCentredSquare(b, diameter));
    outerCircleLayer_->setCornerRadius(diameter / 2);
    if (foregroundColor) outerCircleLayer_->setBackgroundColor(foregroundColor->CGColor());
    outerCircleLayer_->setOpacity(0);

    // Arc and tick scale with the height alone. For h = 40, s is 27 and t is 24, so the line width
    // is 1.5 and the stroke runs from 12.75 to 14.25 from the centre, just outside the tick's
    // square.
    const double s = 0.675 * h;
    const double t = 0.6 * h;
    spinLayer_ = CAShapeLayer::layer();
    spinLayer_->setFrame(spinningCentredSquare(b, s));
    auto arc = UIBezierPath::bezierPath();
    // This is the point at angle 0, where the arc begins, so no joining line is drawn. The arc
    // covers 324 of 360 degrees; the gap is what makes the turning visible.
    arc->moveToPoint(CGPointMake(s, s / 2));
    arc->addArcWithCenter(CGPointMake(s / 2, s / 2), s / 2, 0, 1.8 * M_PI, true);
    spinLayer_->setPath(arc->CGPath());
    spinLayer_->setLineWidth((s - t) / 2);
    if (foregroundColor) spinLayer_->setStrokeColor(foregroundColor->CGColor());
    // A shape layer fills its path with black by default, so the fill has to be cleared.
    spinLayer_->setFillColor(std::nullopt);
    spinLayer_->setBackgroundColor(UIColor::clearColor()->CGColor());
    spinLayer_->setOpacity(0);

    tickLayer_ = CAShapeLayer::layer();
    tickLayer_->setFrame(spinningCentredSquare(b, t));
    auto tick = UIBezierPath::bezierPath();
    // Fractions of the square with y pointing down: for t = 24 the stroke goes from (4.8, 12) down
    // to (9.6, 18) and up to (19.2, 4.8).
    tick->moveToPoint(CGPointMake(0.2 * t, 0.5 * t));
    tick->addLineToPoint(CGPointMake(0.4 * t, 0.75 * t));
    tick->addLineToPoint(CGPointMake(0.8 * t, 0.2 * t));
    tickLayer_->setPath(tick->CGPath());
    tickLayer_->setLineWidth(0.1 * t);
    if (tickColor) tickLayer_->setStrokeColor(tickColor->CGColor());
    tickLayer_->setFillColor(UIColor::clearColor()->CGColor());
    tickLayer_->setOpacity(0);

    // Later sublayers are drawn on top, so the face must come first or it would cover the arc and
    // the tick.
    layer()->addSublayer(outerCircleLayer_);
    layer()->addSublayer(spinLayer_);
    layer()->addSublayer(tickLayer_);
}

// In style 1 the tick is drawn over the face, which has the foreground colour, so a tick in that
// colour would not be seen.
ZUNSpinningAnimationView::ZUNSpinningAnimationView(CGRect frame, std::shared_ptr<UIColor> foregroundColor,
                                                   std::shared_ptr<UIColor> backgroundColor, unsigned style)
    : ZUNSpinningAnimationView(frame, foregroundColor, backgroundColor, style == 1 ? backgroundColor : foregroundColor,
                               style) {}

ZUNSpinningAnimationView::ZUNSpinningAnimationView(CGRect frame, std::shared_ptr<UIColor> foregroundColor,
                                                   std::shared_ptr<UIColor> backgroundColor)
    : ZUNSpinningAnimationView(frame, std::move(foregroundColor), std::move(backgroundColor), 1u) {}

// The first step runs before this returns. The later delays are all counted from this one call,
// not chained from step to step.
void ZUNSpinningAnimationView::runSequence(std::vector<Step> steps) {
    if (steps.empty()) return;
    auto self = this->self<ZUNSpinningAnimationView>();
    steps.front()(*self);
    // Step i runs i × 0.2 s after the call, holding the view until it has run.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const auto delay = static_cast<int64_t>(static_cast<double>(i) * kSpinningStepDuration * NSEC_PER_SEC);
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), dispatch_get_main_queue(),
                       [self, step = std::move(steps[i])] { step(*self); });
    }
}

namespace {
// A step that runs the completion (when there is one).
std::function<void(ZUNSpinningAnimationView&)> spinningCompletionStep(ZUNSpinningAnimationView::Completion completion) {
    // Callers may pass an empty completion; its step still takes its place in the sequence.
    return [completion = std::move(completion)](ZUNSpinningAnimationView&) {
        if (completion) completion();
    };
}
// Fills one step so that the finished tick stays in view for another 0.2 s.
void spinningNothing(ZUNSpinningAnimationView&) {}
}  // namespace

// Show at 0 s, shrink the face at 0.2, grow the arc at 0.4, rotate at 0.6, complete at 0.8.
// Without a face the second step does nothing but keeps its slot, so the timing is the same for
// every style.
void ZUNSpinningAnimationView::startSpinWithCompletionBlock(Completion completion) {
    runSequence({[](ZUNSpinningAnimationView& v) { v.showLayer(); },
                 [](ZUNSpinningAnimationView& v) {
                     if (v.hasFace()) v.shrinkCircle();
                 },
                 [](ZUNSpinningAnimationView& v) { v.expandSpin(); },
                 [](ZUNSpinningAnimationView& v) { v.startRotating(); },
                 spinningCompletionStep(std::move(completion))});
}

void ZUNSpinningAnimationView::spin() {
    layer()->setOpacity(1);
    spinLayer_->setOpacity(1);
    if (hasFace()) {
        // The face is made opaque but scaled to nothing, the state a normal start leaves it in, so
        // that a later end sequence can grow it back.
        outerCircleLayer_->setOpacity(1);
        outerCircleLayer_->setAffineTransform(CGAffineTransformMakeScale(0, 0));
    }
    startRotating();
}

// The fade starts at 0.4 s and the completion comes at 0.6 s, when the fade has had its full
// length.
void ZUNSpinningAnimationView::endSpinWithCompletionBlock(Completion completion) {
    runSequence({[](ZUNSpinningAnimationView& v) { v.shrinkSpin(); },
                 [](ZUNSpinningAnimationView& v) {
                     if (v.hasFace()) v.expandCircle();
                 },
                 [](ZUNSpinningAnimationView& v) { v.hideLayer(); }, spinningCompletionStep(std::move(completion))});
}

void ZUNSpinningAnimationView::endSpinShowTickWithCompletionBlock(Completion completion) {
    runSequence({[](ZUNSpinningAnimationView& v) { v.shrinkSpin(); },
                 [](ZUNSpinningAnimationView& v) {
                     if (v.hasFace()) v.expandCircle();
                 },
                 [](ZUNSpinningAnimationView& v) { v.showTick(); }, spinningNothing,
                 spinningCompletionStep(std::move(completion))});
}

void ZUNSpinningAnimationView::endSpinShowTickThenHideWithCompletionBlock(Completion completion) {
    runSequence({[](ZUNSpinningAnimationView& v) { v.shrinkSpin(); },
                 [](ZUNSpinningAnimationView& v) {
                     if (v.hasFace()) v.expandCircle();
                 },
                 [](ZUNSpinningAnimationView& v) { v.showTick(); }, spinningNothing,
                 [](ZUNSpinningAnimationView& v) {
                     // Tick and view fade in the same step, at 0.8 s.
                     v.hideTick();
                     v.hideLayer();
                 },
                 spinningCompletionStep(std::move(completion))});
}

void ZUNSpinningAnimationView::showLayer() {
    layer()->setOpacity(1);
    layer()->addAnimation(spinningStepAnimation("opacity", 0.0, 1.0, false));
    if (hasFace()) {
        outerCircleLayer_->setOpacity(1);
        outerCircleLayer_->addAnimation(spinningStepAnimation("opacity", 0.0, 1.0, false));
    }
}

void ZUNSpinningAnimationView::hideLayer() {
    layer()->addAnimation(spinningStepAnimation("opacity", 1.0, 0.0, true));
    if (hasFace()) outerCircleLayer_->addAnimation(spinningStepAnimation("opacity", 1.0, 0.0, true));
}

void ZUNSpinningAnimationView::shrinkCircle() {
    outerCircleLayer_->addAnimation(spinningStepAnimation("transform.scale", 1.0, 0.0, true));
}

void ZUNSpinningAnimationView::expandCircle() {
    // Undoes the zero scale set by spin, which would otherwise remain the layer's own transform.
    outerCircleLayer_->setAffineTransform(CGAffineTransformIdentity);
    outerCircleLayer_->addAnimation(spinningStepAnimation("transform.scale", 0.0, 1.0, true));
}

void ZUNSpinningAnimationView::expandSpin() {
    spinLayer_->setOpacity(1);
    spinLayer_->addAnimation(spinningScaleAndFade(0, 1));
}

// One turn takes 0.8 s and repeats without end. No step removes the rotation; since it drives a
// different part of the transform from the scale, the arc keeps turning while shrinkSpin makes it
// smaller.
void ZUNSpinningAnimationView::startRotating() {
    auto rotation = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    rotation->fromValue = 0.0;
    rotation->toValue = 2 * M_PI;
    rotation->duration = 0.8;
    rotation->repeatCount = HUGE_VALF;
    rotation->removedOnCompletion = false;
    spinLayer_->addAnimation(rotation);
}

void ZUNSpinningAnimationView::shrinkSpin() {
    spinLayer_->addAnimation(spinningScaleAndFade(1, 0));
}

// Growing strokeEnd draws the tick from its left end. The layer's own strokeEnd is 1 by default,
// so the full tick remains when the animation drops off.
void ZUNSpinningAnimationView::showTick() {
    tickLayer_->setOpacity(1);
    tickLayer_->addAnimation(spinningStepAnimation("strokeEnd", 0.0, 1.0, false));
}

void ZUNSpinningAnimationView::hideTick() {
    tickLayer_->addAnimation(spinningStepAnimation("opacity", 1.0, 0.0, true));
}
