#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"
#include "Support/Animation/PropertyAnimationValue.h"

class AnimatableProperty;
class CAMediaTimingFunction;

// An animation of the property-animation engine: it drives one property of
// one object frame by frame (60 frames a second, on the main run loop's
// display link) and writes each value through the property's write step.
// Added to an object under a key (see NSObject+PropertyAnimation.h).
class PropertyAnimation : public NSObject {
public:
    using CompletionBlock = std::function<void(const std::shared_ptr<PropertyAnimation>& animation, bool finished)>;

    std::shared_ptr<AnimatableProperty> property;
    // Empty: the property's value when the animation starts.
    PropertyAnimationValue fromValue;
    PropertyAnimationValue toValue;
    // Seconds in the object's time (a layer's own time, which its speed and
    // its superlayers' speeds set; the platform clock otherwise); 0: when added.
    double beginTime = 0;
    bool removedOnCompletion = true;
    std::string name;
    // Called once: finished true when the animation reached its end, false
    // when it was removed, replaced under its key, or its object went away.
    CompletionBlock completionBlock;

    // Engine side. begin is called at the first frame at or after beginTime
    // with the property's current value; step advances by dt seconds,
    // updates current and answers true when the animation is done.
    virtual void begin(const std::vector<double>& current) = 0;
    virtual bool step(double dt, std::vector<double>& current) = 0;
    // The property's threshold (for springs and decays).
    double threshold() const;

    // Platform-internal state of a running animation.
    bool started = false;
    double lastTime = 0;
};

// A value moving along a timing curve over a duration.
class BasicPropertyAnimation : public PropertyAnimation {
public:
    double duration = 0.4;
    // Null: the default curve (0.25, 0.1, 0.25, 1).
    std::shared_ptr<CAMediaTimingFunction> timingFunction;

    static std::shared_ptr<BasicPropertyAnimation> animation();  // default curve
    static std::shared_ptr<BasicPropertyAnimation> linearAnimation();
    static std::shared_ptr<BasicPropertyAnimation> easeInAnimation();
    static std::shared_ptr<BasicPropertyAnimation> easeOutAnimation();
    static std::shared_ptr<BasicPropertyAnimation> easeInEaseOutAnimation();
    static std::shared_ptr<BasicPropertyAnimation> animationWithDuration(double duration);

    void begin(const std::vector<double>& current) override;
    bool step(double dt, std::vector<double>& current) override;

private:
    std::vector<double> from_;
    double elapsed_ = 0;
};

// A value pulled to its target by a damped spring. bounciness (0…20, more
// overshoot) and speed (0…20, faster) set the tension and friction for a
// mass of 1; tension and friction can also be set directly (the last setting
// wins). A heavier mass swings slower and bouncier. velocity is in units per
// second (one value per component; empty: at rest).
class SpringPropertyAnimation : public PropertyAnimation {
public:
    SpringPropertyAnimation();
    static std::shared_ptr<SpringPropertyAnimation> animation();

    double bounciness() const { return bounciness_; }
    void setBounciness(double bounciness);
    double speed() const { return speed_; }
    void setSpeed(double speed);
    double tension() const { return tension_; }
    void setTension(double tension) { tension_ = tension; }
    double friction() const { return friction_; }
    void setFriction(double friction) { friction_ = friction; }
    double mass = 1;
    PropertyAnimationValue velocity;

    void begin(const std::vector<double>& current) override;
    bool step(double dt, std::vector<double>& current) override;
    // The current velocity of each component.
    const std::vector<double>& currentVelocity() const { return velocity_; }

private:
    void updateTensionAndFriction();
    double bounciness_ = 4;
    double speed_ = 12;
    double tension_ = 0;
    double friction_ = 0;
    std::vector<double> velocity_;
};

// A value thrown with a velocity that slows down: velocity (units per
// second) multiplied by deceleration every millisecond (0.998, as scroll
// views decelerate). It stops where it comes to rest.
class DecayPropertyAnimation : public PropertyAnimation {
public:
    static std::shared_ptr<DecayPropertyAnimation> animation();
    static std::shared_ptr<DecayPropertyAnimation> animationWithVelocity(PropertyAnimationValue velocity);

    PropertyAnimationValue velocity;
    double deceleration = 0.998;
    // Where a value starting at from comes to rest.
    PropertyAnimationValue restingValue(const PropertyAnimationValue& from) const;

    void begin(const std::vector<double>& current) override;
    bool step(double dt, std::vector<double>& current) override;

private:
    std::vector<double> velocity_;
};
