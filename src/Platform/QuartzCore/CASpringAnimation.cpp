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
    const double m = mass > 0 ? mass : 1;
    const double k = stiffness > 0 ? stiffness : 1;
    const double c = std::max(0.0, damping);
    const double w0 = std::sqrt(k / m);
    const double zeta = std::max(c / (2 * std::sqrt(k * m)), 1e-6);
    const double v0 = initialVelocity;
    if (zeta < 1 - 1e-9) {
        // Under-damped: the swing stays inside A·e^(−ζω₀t); settled when that
        // envelope is below 0.1 %.
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double b = (zeta * w0 - v0) / wd;
        const double amplitude = std::sqrt(1 + b * b);
        return std::max(0.0, std::log(1000 * amplitude) / (zeta * w0));
    }
    // Critically or over-damped: walk forward in hundredths of 1/ω₀ until the
    // slow decay is far below the threshold; the settling time is the last
    // moment the spring was more than 0.1 % away from rest.
    const double slowRate = zeta > 1 + 1e-9 ? w0 * (zeta - std::sqrt(zeta * zeta - 1)) : w0;
    const double limit = (std::log(1e4 * (1 + std::fabs(v0) / w0)) + 10) / slowRate;
    const double step = 0.01 / w0;
    double last = 0;
    for (double t = step; t < limit; t += step) {
        if (std::fabs(1 - fractionAtTime(t)) > 0.001) last = t;
    }
    return last + step;
}
