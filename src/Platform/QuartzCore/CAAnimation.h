#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class CAAnimation;
class CAMediaTimingFunction;

// How an animation acts outside its active time.
inline constexpr const char* kCAFillModeRemoved = "removed";
inline constexpr const char* kCAFillModeForwards = "forwards";
inline constexpr const char* kCAFillModeBackwards = "backwards";
inline constexpr const char* kCAFillModeBoth = "both";

// Seconds on the animation clock (the platform's monotonic clock).
double CACurrentMediaTime();

// Told when an animation added to a layer starts and stops. Both calls come
// from the main run loop, never from inside addAnimation or a removal: start
// at the animation's begin time, stop at its end (finished) or on the turn
// after it was removed or replaced, or its layer went away (not finished).
// The animation passed is the copy the layer runs.
class CAAnimationDelegate {
public:
    virtual ~CAAnimationDelegate() = default;
    virtual void animationDidStart(const std::shared_ptr<CAAnimation>& anim);
    virtual void animationDidStop(const std::shared_ptr<CAAnimation>& anim, bool finished);
};

// Base of the animations layers run. A layer runs a copy of what is added
// (copy()), so changing an animation after adding it changes nothing.
//
// Timing: the animation starts at beginTime (0: when added) and lasts
// duration seconds (0: 0.25 s), played speed times as fast from timeOffset;
// one cycle is the duration, twice it with autoreverses; it runs
// repeatDuration seconds when that is above 0, else repeatCount cycles (at
// least one; fractions allowed; HUGE_VALF: without end). fillMode says whether
// it acts before its start (backwards) and after its end (forwards: only while
// it stays on the layer, with removedOnCompletion false).
class CAAnimation : public NSObject {
public:
    double beginTime = 0;
    double duration = 0;
    double speed = 1;
    double timeOffset = 0;
    double repeatCount = 0;
    double repeatDuration = 0;
    bool autoreverses = false;
    std::string fillMode = kCAFillModeRemoved;

    // Null: linear.
    std::shared_ptr<CAMediaTimingFunction> timingFunction;
    // Held strongly, as the device does, until the animation is gone.
    std::shared_ptr<CAAnimationDelegate> delegate;
    bool removedOnCompletion = true;

    static std::shared_ptr<CAAnimation> animation();

    // A new animation of the same kind with the same settings.
    virtual std::shared_ptr<CAAnimation> copy() const;

    // The duration in effect (0.25 for 0).
    double effectiveDuration() const;
    // Seconds from the start to the end of the active time, in the
    // animation's own time (infinite for endless repeats).
    double activeDuration() const;

protected:
    void copyFrom(const CAAnimation& other);
};
