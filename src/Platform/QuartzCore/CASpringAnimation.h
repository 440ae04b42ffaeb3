#pragma once
#include "Platform/QuartzCore/CABasicAnimation.h"

// A basic animation that moves like a mass on a damped spring from its from
// value to its to value. initialVelocity is in units of the whole change per
// second (positive: towards the to value).
class CASpringAnimation : public CABasicAnimation {
public:
    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    double initialVelocity = 0;

    static std::shared_ptr<CASpringAnimation> animationWithKeyPath(const std::string& path);
    std::shared_ptr<CAAnimation> copy() const override;

    // Seconds until the spring stays within 0.1 % of the change from its rest.
    double settlingDuration() const;
    // Fraction of the change reached t seconds after the start (1 at rest;
    // above 1 while overshooting).
    double fractionAtTime(double t) const;

protected:
    void copyFrom(const CASpringAnimation& other);
};
