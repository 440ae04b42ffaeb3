#include "Platform/QuartzCore/CASpringAnimation.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<CASpringAnimation> CASpringAnimation::animationWithKeyPath(const std::string& path) {
    auto result = std::make_shared<CASpringAnimation>();
    result->keyPath = path;
    return result;
}

std::shared_ptr<CAAnimation> CASpringAnimation::copy() const {
    auto result = std::make_shared<CASpringAnimation>();
    result->copyFrom(*this);
    return result;
}

void CASpringAnimation::copyFrom(const CASpringAnimation& other) {
    CABasicAnimation::copyFrom(other);
    mass = other.mass;
    stiffness = other.stiffness;
    damping = other.damping;
    initialVelocity = other.initialVelocity;
}

double CASpringAnimation::fractionAtTime(double t) const {
    if (t <= 0) return 0;
    const double m = mass > 0 ? mass : 1;
    const double k = stiffness > 0 ? stiffness : 1;
    const double c = std::max(0.0, damping);
    const double w0 = std::sqrt(k / m);
    const double zeta = c / (2 * std::sqrt(k * m));
    // x is the remaining share of the change: x(0) = 1, x'(0) = −v0.
    const double v0 = initialVelocity;
    double x;
    if (zeta < 1 - 1e-9) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double b = (zeta * w0 - v0) / wd;
        x = std::exp(-zeta * w0 * t) * (std::cos(wd * t) + b * std::sin(wd * t));
    } else if (zeta > 1 + 1e-9) {
        const double root = std::sqrt(zeta * zeta - 1);
        const double r1 = -w0 * (zeta - root), r2 = -w0 * (zeta + root);
        const double c2 = (-v0 - r1) / (r2 - r1);
        const double c1 = 1 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    } else {
        x = std::exp(-w0 * t) * (1 + (w0 - v0) * t);
    }
    return 1 - x;
}

double CASpringAnimation::settlingDuration() const {
    // Walk forward in small steps; the settling time is the last moment the
    // spring was more than 0.1 % away from rest.
    const double step = 1.0 / 240;
    double last = 0;
    for (double t = step; t < 60; t += step) {
        if (std::fabs(1 - fractionAtTime(t)) > 0.001) last = t;
        if (t - last > 1.0) break;
    }
    return last + step;
}
