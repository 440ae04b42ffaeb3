#pragma once
#include <memory>

class CALayer;

// A sideways shake of a layer (a wrong input, an unavailable choice). Both
// kinds run under the key "ZUNShakeAnimationKey", so a new shake of the same
// kind replaces a running one. Main thread only.

inline constexpr const char* kZUNShakeAnimationKey = "ZUNShakeAnimationKey";

// A spring of the horizontal translation back to 0 (bounciness 4, speed 20,
// mass 1, friction 20) that starts moving left at velocity points per second,
// on the property-animation engine.
void zun_shakeWithVelocity(const std::shared_ptr<CALayer>& layer, double velocity);
// zun_shakeWithVelocity with 1000.
void zun_shake(const std::shared_ptr<CALayer>& layer);

// A key-frame animation of "transform.translation.x" over duration seconds:
// five swings out to −offset, 0.7 offset, −0.49 offset … and back to 0, each
// swing 1.1 times as long as the one before (ease-out going out, ease-in
// coming back).
void zun_inflexibleShakeWithDuration(const std::shared_ptr<CALayer>& layer, double duration, double offset);
// 0.5 s, 30 points.
void zun_inflexibleShake(const std::shared_ptr<CALayer>& layer);
