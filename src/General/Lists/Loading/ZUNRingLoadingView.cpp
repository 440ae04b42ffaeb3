/*
 * Wraps a circular progress view as a busy indicator: the fixed progress draws the coloured arc,
 * and a layer rotation makes it turn. Both constructors end in one default setup that creates the
 * ring, so the setters can use it without a null check. Each of those setters stores its value,
 * passes it to the ring and asks for a redraw.
 */
#include "General/Lists/Loading/ZUNRingLoadingView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Support/Indicators/CircularProgressView.h"

namespace {
// Shared by start and stop, so that stop removes just the animation that start added.
const char kRingLoadingRotationKey[] = "rotationAnimation";
}

ZUNRingLoadingView::ZUNRingLoadingView() : ZUNRingLoadingView(CGRectZero) {}

ZUNRingLoadingView::ZUNRingLoadingView(CGRect frame) : UIView(frame) {
    setDefaultValueWithFrame(frame);
}

void ZUNRingLoadingView::setDefaultValueWithFrame(CGRect frame) {
    // One zero side is enough for the default: 0 × 50 gives 20, while 30 × 50 gives 50.
    viewWH_ = (frame.size.width == 0 || frame.size.height == 0) ? 20 : std::max(frame.size.width, frame.size.height);
    circleWidth_ = 3;
    colorPercent_ = 0.3;
    circleColor_ = UIColor::purpleColor();
    indicatorColor_ = UIColor::greenColor();
    roundDuration_ = 0.5;
    ringView_ = std::make_shared<CircularProgressView>(CGRectMake(0, 0, viewWH_, viewWH_));
    ringView_->setThicknessRatio(circleWidth_ / viewWH_);
    ringView_->setTrackTintColor(circleColor_);
    ringView_->setProgressTintColor(indicatorColor_);
    ringView_->setProgress(colorPercent_);
    addSubview(ringView_);
    setNeedsDisplay();
}

void ZUNRingLoadingView::setRingFrame(CGRect frame) {
    viewWH_ = std::max(frame.size.width, frame.size.height);
    ringView_->setFrame(CGRectMake(0, 0, viewWH_, viewWH_));
    setNeedsDisplay();
}

void ZUNRingLoadingView::setCircleWidth(double width) {
    circleWidth_ = width;
    ringView_->setThicknessRatio(std::min(2 * width / viewWH_, 1.0));
    setNeedsDisplay();
}

void ZUNRingLoadingView::setColorPercent(double percent) {
    colorPercent_ = percent;
    ringView_->setProgress(percent);
    setNeedsDisplay();
}

void ZUNRingLoadingView::setCircleColor(std::shared_ptr<UIColor> color) {
    circleColor_ = std::move(color);
    ringView_->setTrackTintColor(circleColor_);
    setNeedsDisplay();
}

void ZUNRingLoadingView::setIndicatorColor(std::shared_ptr<UIColor> color) {
    indicatorColor_ = std::move(color);
    ringView_->setProgressTintColor(indicatorColor_);
    setNeedsDisplay();
}

// Needs ringView_ to exist, so the default setup calls it only after creating the ring.
void ZUNRingLoadingView::setNeedsDisplay() {
    UIView::setNeedsDisplay();
    ringView_->setNeedsDisplay();
}

void ZUNRingLoadingView::startAnimation() {
    auto rotation = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    // With no fromValue the turn starts from the layer's current angle; cumulative makes each
    // repeat go on from the end of the last. At 0.5 s a turn, 32767 turns last about 4.5 hours.
    rotation->toValue = static_cast<float>(2 * M_PI);
    rotation->duration = roundDuration_;
    rotation->cumulative = true;
    rotation->repeatCount = 32767;
    ringView_->layer()->addAnimation(rotation, kRingLoadingRotationKey);
}

void ZUNRingLoadingView::stopAnimation() {
    ringView_->layer()->removeAnimationForKey(kRingLoadingRotationKey);
}
