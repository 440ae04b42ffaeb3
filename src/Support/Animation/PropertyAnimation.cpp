#include "Support/Animation/PropertyAnimation.h"

#include <algorithm>
#include <cmath>

#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Support/Animation/AnimatableProperty.h"

namespace {

std::vector<double> sizedTo(const PropertyAnimationValue& value, const std::vector<double>& like) {
    std::vector<double> result = value.empty() ? like : value.components;
    result.resize(like.size(), 0.0);
    return result;
}

// One component of a damped spring (displacement d from the target, velocity
// v) advanced by dt in closed form, so any frame length stays exact.
void springStep(double& d, double& v, double mass, double tension, double friction, double dt) {
    const double w0 = std::sqrt(tension / mass);
    const double zeta = friction / (2 * std::sqrt(tension * mass));
    if (zeta < 1 - 1e-6) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double a = d, b = (v + zeta * w0 * d) / wd;
        const double e = std::exp(-zeta * w0 * dt), c = std::cos(wd * dt), s = std::sin(wd * dt);
        d = e * (a * c + b * s);
        v = e * (-zeta * w0 * (a * c + b * s) + (-a * wd * s + b * wd * c));
    } else if (zeta > 1 + 1e-6) {
        const double root = std::sqrt(zeta * zeta - 1);
        const double r1 = -w0 * (zeta - root), r2 = -w0 * (zeta + root);
        const double c2 = (v - r1 * d) / (r2 - r1), c1 = d - c2;
        const double e1 = std::exp(r1 * dt), e2 = std::exp(r2 * dt);
        d = c1 * e1 + c2 * e2;
        v = c1 * r1 * e1 + c2 * r2 * e2;
    } else {
        const double a = d, b = v + w0 * d, e = std::exp(-w0 * dt);
        d = e * (a + b * dt);
        v = e * (b - w0 * (a + b * dt));
    }
}

}  // namespace

double PropertyAnimation::threshold() const {
    return property ? property->threshold() : 0.01;
}

// MARK: Basic

std::shared_ptr<BasicPropertyAnimation> BasicPropertyAnimation::animation() {
    return std::make_shared<BasicPropertyAnimation>();
}

std::shared_ptr<BasicPropertyAnimation> BasicPropertyAnimation::linearAnimation() {
    auto a = animation();
    a->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    return a;
}

std::shared_ptr<BasicPropertyAnimation> BasicPropertyAnimation::easeInAnimation() {
    auto a = animation();
    a->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn);
    return a;
}

std::shared_ptr<BasicPropertyAnimation> BasicPropertyAnimation::easeOutAnimation() {
    auto a = animation();
    a->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
    return a;
}

std::shared_ptr<BasicPropertyAnimation> BasicPropertyAnimation::easeInEaseOutAnimation() {
    auto a = animation();
    a->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    return a;
}

std::shared_ptr<BasicPropertyAnimation> BasicPropertyAnimation::animationWithDuration(double duration) {
    auto a = animation();
    a->duration = duration;
    return a;
}

void BasicPropertyAnimation::begin(const std::vector<double>& current) {
    from_ = sizedTo(fromValue, current);
    elapsed_ = 0;
}

bool BasicPropertyAnimation::step(double dt, std::vector<double>& current) {
    elapsed_ += std::max(dt, 0.0);
    // Frame times add up with rounding errors: within a nanosecond of the end is the end.
    const double p = duration > 0 && elapsed_ + 1e-9 < duration ? elapsed_ / duration : 1.0;
    static const auto defaultCurve = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionDefault);
    const double f = p >= 1 ? 1 : (timingFunction ? timingFunction : defaultCurve)->solve(p);
    const std::vector<double> to = sizedTo(toValue, from_);
    if (p >= 1) {
        current = to;
        return true;
    }
    current.resize(from_.size());
    for (size_t i = 0; i < current.size(); ++i) current[i] = from_[i] + (to[i] - from_[i]) * f;
    return false;
}

// MARK: Spring

SpringPropertyAnimation::SpringPropertyAnimation() {
    updateTensionAndFriction();
}

std::shared_ptr<SpringPropertyAnimation> SpringPropertyAnimation::animation() {
    return std::make_shared<SpringPropertyAnimation>();
}

void SpringPropertyAnimation::setBounciness(double bounciness) {
    bounciness_ = bounciness;
    updateTensionAndFriction();
}

void SpringPropertyAnimation::setSpeed(double speed) {
    speed_ = speed;
    updateTensionAndFriction();
}

void SpringPropertyAnimation::updateTensionAndFriction() {
    // Our mapping (for a mass of 1): bounciness 0…20 lowers the damping ratio
    // from 1 (no overshoot) to 0.15; speed 0…20 raises the natural frequency
    // from 6 to 36 radians per second.
    const double b = std::clamp(bounciness_, 0.0, 20.0) / 20;
    const double s = std::clamp(speed_, 0.0, 20.0) / 20;
    const double zeta = 1 - 0.85 * b;
    const double w0 = 6 + 30 * s;
    tension_ = w0 * w0;
    friction_ = 2 * zeta * w0;
}

void SpringPropertyAnimation::begin(const std::vector<double>& current) {
    velocity_ = sizedTo(velocity.empty() ? PropertyAnimationValue(std::vector<double>(current.size(), 0.0)) : velocity,
                        current);
}

bool SpringPropertyAnimation::step(double dt, std::vector<double>& current) {
    const std::vector<double> to = sizedTo(toValue, current);
    const double m = mass > 0 ? mass : 1;
    if (tension_ <= 0 || friction_ < 0) {
        current = to;
        return true;
    }
    const double limit = threshold();
    bool resting = true;
    for (size_t i = 0; i < current.size(); ++i) {
        double d = current[i] - to[i];
        double& v = velocity_[i];
        springStep(d, v, m, tension_, friction_, std::max(dt, 0.0));
        current[i] = to[i] + d;
        // At rest: close to the target and moving less than the threshold a frame.
        if (std::fabs(d) >= limit || std::fabs(v) >= limit * 60) resting = false;
    }
    if (resting) {
        current = to;
        std::fill(velocity_.begin(), velocity_.end(), 0.0);
    }
    return resting;
}

// MARK: Decay

std::shared_ptr<DecayPropertyAnimation> DecayPropertyAnimation::animation() {
    return std::make_shared<DecayPropertyAnimation>();
}

std::shared_ptr<DecayPropertyAnimation> DecayPropertyAnimation::animationWithVelocity(PropertyAnimationValue velocity) {
    auto a = animation();
    a->velocity = std::move(velocity);
    return a;
}

PropertyAnimationValue DecayPropertyAnimation::restingValue(const PropertyAnimationValue& from) const {
    const double k = deceleration > 0 && deceleration < 1 ? 1000 * std::log(deceleration) : -INFINITY;
    std::vector<double> result = from.components;
    result.resize(std::max(from.size(), velocity.size()), 0.0);
    for (size_t i = 0; i < result.size(); ++i) result[i] -= velocity[i] / k;
    return PropertyAnimationValue(result);
}

void DecayPropertyAnimation::begin(const std::vector<double>& current) {
    velocity_ = sizedTo(velocity, current);
    if (velocity.empty()) std::fill(velocity_.begin(), velocity_.end(), 0.0);
}

bool DecayPropertyAnimation::step(double dt, std::vector<double>& current) {
    dt = std::max(dt, 0.0);
    if (!(deceleration > 0 && deceleration < 1)) return true;
    const double k = 1000 * std::log(deceleration);  // negative
    const double factor = std::exp(k * dt);          // deceleration^(1000 dt)
    const double limit = threshold();
    bool resting = true;
    for (size_t i = 0; i < current.size(); ++i) {
        current[i] += velocity_[i] * (factor - 1) / k;
        velocity_[i] *= factor;
        if (std::fabs(velocity_[i]) >= limit * 60) resting = false;
    }
    return resting;
}
