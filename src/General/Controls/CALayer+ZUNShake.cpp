/*
 * Builds two independent shakes of a layer's horizontal translation: a spring on the
 * property-animation engine and a fixed key-frame sequence on the layer itself. Both return to 0,
 * and a null layer is ignored. The short forms only fill in default strengths.
 */
#include "General/Controls/CALayer+ZUNShake.h"

#include <vector>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Support/Animation/AnimatableProperty.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"
#include "Support/Animation/PropertyAnimation.h"

namespace {

// The first swing's share of the whole duration: with each swing 1.1 times
// as long as the one before, two intervals per swing over five swings add
// up to 1.
constexpr double kShakeFirstSwingInterval = 0.08189872906086328;
// Tied to the first interval above: 2 × 0.0819 × (1 + 1.1 + 1.21 + 1.331 + 1.4641) is 1. Changing
// the count or the growth factor means working out that interval again.
constexpr int kShakeSwingCount = 5;

}  // namespace

void zun_shakeWithVelocity(const std::shared_ptr<CALayer>& layer, double velocity) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!layer) return;
    CATransaction::begin();
    auto spring = SpringPropertyAnimation::animation();
    spring->property = AnimatableProperty::propertyWithName(kPropertyLayerTranslationX);
    spring->toValue = 0.0;
    spring->setBounciness(4);
    spring->setSpeed(20);
    spring->mass = 1;
    spring->setFriction(20);
    // Negated so that a positive velocity starts to the left. The target is 0, so this initial
    // speed is what drives the swing.
    spring->velocity = -velocity;
    addPropertyAnimation(layer, spring, kZUNShakeAnimationKey);
    CATransaction::commit();
}

void zun_shake(const std::shared_ptr<CALayer>& layer) {
    zun_shakeWithVelocity(layer, 1000);
}

void zun_inflexibleShakeWithDuration(const std::shared_ptr<CALayer>& layer, double duration, double offset) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!layer) return;
    auto animation = CAKeyframeAnimation::animationWithKeyPath("transform.translation.x");
    animation->duration = duration;
    std::vector<PlatformAnimationValue> values{0.0};
    std::vector<double> keyTimes{0.0};
    std::vector<std::shared_ptr<CAMediaTimingFunction>> timing;
    double amplitude = -offset;
    double interval = kShakeFirstSwingInterval;
    double time = 0;
    // Each pass adds an outward and a homeward key frame, giving 11 values, 11 key times and 10
    // timing functions, one per gap. With offset 30 the peaks are −30, 21, −14.7, 10.29 and
    // −7.203, and the first two key times are about 0.082 and 0.164.
    for (int swing = 0; swing < kShakeSwingCount; ++swing) {
        values.emplace_back(amplitude);
        values.emplace_back(0.0);
        time += interval;
        keyTimes.push_back(time);
        time += interval;
        // The last key time is written as exactly 1, since the summed intervals may miss it by a
        // rounding error.
        keyTimes.push_back(swing + 1 == kShakeSwingCount ? 1.0 : time);
        timing.push_back(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut));
        timing.push_back(CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn));
        amplitude *= -0.7;
        interval *= 1.1;
    }
    animation->values = std::move(values);
    animation->keyTimes = std::move(keyTimes);
    animation->timingFunctions = std::move(timing);
    layer->addAnimation(animation, kZUNShakeAnimationKey);
}

void zun_inflexibleShake(const std::shared_ptr<CALayer>& layer) {
    zun_inflexibleShakeWithDuration(layer, 0.5, 30);
}
