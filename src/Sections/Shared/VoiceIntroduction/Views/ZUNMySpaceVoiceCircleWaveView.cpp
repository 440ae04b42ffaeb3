#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceCircleWaveView.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIBezierPath.h"

namespace {

// The grow animation's delegate: hands the ring back to the wave view when
// the animation stops, while the view lives.
class RingAnimationDelegate : public CAAnimationDelegate {
public:
    RingAnimationDelegate(std::weak_ptr<ZUNMySpaceVoiceCircleWaveView> owner, std::weak_ptr<CAShapeLayer> ring)
        : owner_(std::move(owner)), ring_(std::move(ring)) {}
    void animationDidStop(const std::shared_ptr<CAAnimation>&, bool) override {
        auto owner = owner_.lock();
        auto ring = ring_.lock();
        if (owner && ring) {
            owner->ringAnimationDidStop(ring);
        }
    }

private:
    std::weak_ptr<ZUNMySpaceVoiceCircleWaveView> owner_;
    std::weak_ptr<CAShapeLayer> ring_;
};

CGPath circlePath(CGPoint centre, CGFloat radius) {
    return UIBezierPath::bezierPathWithOvalInRect(
               CGRectMake(centre.x - radius, centre.y - radius, radius * 2, radius * 2))
        ->CGPath();
}

}  // namespace

void ZUNMySpaceVoiceCircleWaveViewTimerTarget::timerFired(CADisplayLink& link) {
    if (owner) {
        owner->timerFired(link);
    }
}

ZUNMySpaceVoiceCircleWaveView::ZUNMySpaceVoiceCircleWaveView() {
    createComponents();
}

ZUNMySpaceVoiceCircleWaveView::ZUNMySpaceVoiceCircleWaveView(CGRect frame) : UIView(frame) {
    createComponents();
}

ZUNMySpaceVoiceCircleWaveView::~ZUNMySpaceVoiceCircleWaveView() {
    timerTarget_->owner = nullptr;
    timer_->invalidate();
}

void ZUNMySpaceVoiceCircleWaveView::createComponents() {
    beginRadius_ = 20;
    endRadius_ = 50;
    spreadSpeed_ = 30;
    strokeColor_ = UIColor::lightGrayColor();
    minimumFrequency_ = 0.7;
    maximumFrequency_ = 3.5;
    frequency_ = minimumFrequency_;
    layerPool_.reserve(4);
    timerTarget_ = std::make_shared<ZUNMySpaceVoiceCircleWaveViewTimerTarget>();
    timerTarget_->owner = this;
    timer_ = CADisplayLink::displayLinkWithTarget(timerTarget_, &ZUNMySpaceVoiceCircleWaveViewTimerTarget::timerFired);
    timer_->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    timer_->setPaused(true);
    timeFromLastEmit_ = 0;
}

void ZUNMySpaceVoiceCircleWaveView::timerFired(CADisplayLink& link) {
    timeFromLastEmit_ += link.duration();
    if (timeFromLastEmit_ > 1.0 / frequency_) {
        timeFromLastEmit_ = 0;
        emit();
    }
}

void ZUNMySpaceVoiceCircleWaveView::beginAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    clear();
    emit();
    timeFromLastEmit_ = 0;
    timer_->setPaused(false);
}

void ZUNMySpaceVoiceCircleWaveView::endAnimation() {
    ZUN_ASSERT_MAIN_THREAD();
    timeFromLastEmit_ = 0;
    timer_->setPaused(true);
}

CGFloat ZUNMySpaceVoiceCircleWaveView::frequencyRatio() const {
    return (frequency_ - minimumFrequency_) / (maximumFrequency_ - minimumFrequency_);
}

void ZUNMySpaceVoiceCircleWaveView::setFrequencyRatio(CGFloat ratio) {
    const CGFloat clamped = std::clamp<CGFloat>(ratio, 0, 1);
    frequency_ = minimumFrequency_ + clamped * (maximumFrequency_ - minimumFrequency_);
}

void ZUNMySpaceVoiceCircleWaveView::setStrokeColor(std::shared_ptr<UIColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    strokeColor_ = std::move(color);
    updateLayers();
}

void ZUNMySpaceVoiceCircleWaveView::emit() {
    auto ring = dequeueLayer();
    if (!ring->superlayer()) {
        layer()->addSublayer(ring);
    }
    const CGRect bounds = layer()->bounds();
    const CGPoint centre = CGPointMake(bounds.size.width / 2, bounds.size.height / 2);
    const CGPath inner = circlePath(centre, beginRadius_);
    const CGPath outer = circlePath(centre, endRadius_);
    // The model keeps the end values; the two animations below show the way
    // there, so the model change itself is not animated.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    ring->setFrame(bounds);
    ring->setPath(outer);
    ring->setOpacity(0);
    CATransaction::commit();

    const double duration = (endRadius_ - beginRadius_) / spreadSpeed_;
    auto grow = CABasicAnimation::animationWithKeyPath("path");
    grow->fromValue = inner;
    grow->toValue = outer;
    grow->duration = duration;
    grow->removedOnCompletion = true;
    grow->delegate = std::make_shared<RingAnimationDelegate>(
        std::static_pointer_cast<ZUNMySpaceVoiceCircleWaveView>(shared_from_this()), ring);
    ring->addAnimation(grow, "emit");

    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.0;
    fade->duration = duration;
    fade->removedOnCompletion = true;
    ring->addAnimation(fade, "emit-opacity");
}

std::shared_ptr<CAShapeLayer> ZUNMySpaceVoiceCircleWaveView::dequeueLayer() {
    std::shared_ptr<CAShapeLayer> ring;
    if (!layerPool_.empty()) {
        ring = *layerPool_.begin();
        layerPool_.erase(layerPool_.begin());
    } else {
        ring = CAShapeLayer::layer();
        ring->setStrokeColor(strokeColor_->CGColor());
        ring->setFillColor(UIColor::clearColor()->CGColor());
    }
    ring->setHidden(false);
    return ring;
}

void ZUNMySpaceVoiceCircleWaveView::enqueueLayer(const std::shared_ptr<CAShapeLayer>& ring) {
    ring->setHidden(true);
    ring->removeAllAnimations();
    layerPool_.insert(ring);
}

void ZUNMySpaceVoiceCircleWaveView::ringAnimationDidStop(const std::shared_ptr<CAShapeLayer>& ring) {
    enqueueLayer(ring);
}

void ZUNMySpaceVoiceCircleWaveView::clear() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto sublayers = layer()->sublayers();
    for (const auto& sublayer : sublayers) {
        if (auto ring = std::dynamic_pointer_cast<CAShapeLayer>(sublayer)) {
            enqueueLayer(ring);
        }
    }
}

void ZUNMySpaceVoiceCircleWaveView::updateLayers() {
    for (const auto& sublayer : layer()->sublayers()) {
        if (auto ring = std::dynamic_pointer_cast<CAShapeLayer>(sublayer)) {
            ring->setStrokeColor(strokeColor_->CGColor());
        }
    }
}
