#pragma once
#include <memory>
#include <unordered_set>

#include "Platform/QuartzCore/CAAnimation.h"
#include "Platform/UIKit/UIView.h"

class CADisplayLink;
class CAShapeLayer;
class UIColor;
class ZUNMySpaceVoiceCircleWaveView;

// The display link's target: passes each frame on to the wave view while
// the view lives. The link holds this target, never the view; the view
// clears owner when it goes away.
class ZUNMySpaceVoiceCircleWaveViewTimerTarget : public NSObject {
public:
    ZUNMySpaceVoiceCircleWaveView* owner = nullptr;
    void timerFired(CADisplayLink& link);
};

// Rings that spread out of the record button while a voice introduction is
// recorded. Each ring grows from beginRadius to endRadius at spreadSpeed
// points per second and fades out; new rings start at `frequency` per second,
// which the recorder moves between the two limits with the microphone level.
// Rings are layers reused from a pool: one stays a sublayer of the view for
// the view's life and is hidden while pooled. A display link paces the
// emission. Main thread only.
class ZUNMySpaceVoiceCircleWaveView : public UIView {
public:
    ZUNMySpaceVoiceCircleWaveView();
    explicit ZUNMySpaceVoiceCircleWaveView(CGRect frame);
    ~ZUNMySpaceVoiceCircleWaveView() override;

    // Returns every ring to the pool, sends one at once and starts the link.
    void beginAnimation();
    // Stops sending; rings already out grow and fade to their end.
    void endAnimation();
    // Every ring back to the pool at once, hidden and without animations.
    void clear();

    CGFloat beginRadius() const { return beginRadius_; }
    void setBeginRadius(CGFloat radius) { beginRadius_ = radius; }
    CGFloat endRadius() const { return endRadius_; }
    void setEndRadius(CGFloat radius) { endRadius_ = radius; }
    CGFloat spreadSpeed() const { return spreadSpeed_; }
    void setSpreadSpeed(CGFloat speed) { spreadSpeed_ = speed; }
    const std::shared_ptr<UIColor>& strokeColor() const { return strokeColor_; }
    // Recolours rings already out as well as later ones.
    void setStrokeColor(std::shared_ptr<UIColor> color);
    CGFloat minimumFrequency() const { return minimumFrequency_; }
    void setMinimumFrequency(CGFloat frequency) { minimumFrequency_ = frequency; }
    CGFloat maximumFrequency() const { return maximumFrequency_; }
    void setMaximumFrequency(CGFloat frequency) { maximumFrequency_ = frequency; }
    CGFloat frequency() const { return frequency_; }
    void setFrequency(CGFloat frequency) { frequency_ = frequency; }
    // The rate as a fraction between the limits; set values are clamped to
    // 0…1. Read again on every frame.
    CGFloat frequencyRatio() const;
    void setFrequencyRatio(CGFloat ratio);

    double timeFromLastEmit() const { return timeFromLastEmit_; }
    const std::unordered_set<std::shared_ptr<CAShapeLayer>>& layerPool() const { return layerPool_; }
    const std::shared_ptr<CADisplayLink>& timer() const { return timer_; }
    const std::shared_ptr<ZUNMySpaceVoiceCircleWaveViewTimerTarget>& timerTarget() const { return timerTarget_; }

    // One display frame: counts the time and sends a ring when 1 / frequency
    // has passed.
    void timerFired(CADisplayLink& link);
    // A ring's grow animation stopped (finished or not): the ring goes back
    // to the pool.
    void ringAnimationDidStop(const std::shared_ptr<CAShapeLayer>& ring);

private:
    void createComponents();
    void emit();
    std::shared_ptr<CAShapeLayer> dequeueLayer();
    void enqueueLayer(const std::shared_ptr<CAShapeLayer>& ring);
    void updateLayers();

    CGFloat beginRadius_ = 20;
    CGFloat endRadius_ = 50;
    CGFloat spreadSpeed_ = 30;
    std::shared_ptr<UIColor> strokeColor_;
    CGFloat minimumFrequency_ = 0.7;
    CGFloat maximumFrequency_ = 3.5;
    CGFloat frequency_ = 0.7;
    double timeFromLastEmit_ = 0;
    std::unordered_set<std::shared_ptr<CAShapeLayer>> layerPool_;
    std::shared_ptr<CADisplayLink> timer_;
    std::shared_ptr<ZUNMySpaceVoiceCircleWaveViewTimerTarget> timerTarget_;
};
