#include "Platform/QuartzCore/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace {
double bezier(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
double bezierSlope(double p1, double p2, double t) {
    const double u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
}  // namespace

CAMediaTimingFunction::CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y)
    : c1x_(std::clamp(c1x, 0.0, 1.0)), c1y_(c1y), c2x_(std::clamp(c2x, 0.0, 1.0)), c2y_(c2y) {}

std::shared_ptr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithName(const std::string& name) {
    if (name == kCAMediaTimingFunctionLinear) return functionWithControlPoints(0, 0, 1, 1);
    if (name == kCAMediaTimingFunctionEaseIn) return functionWithControlPoints(0.42, 0, 1, 1);
    if (name == kCAMediaTimingFunctionEaseOut) return functionWithControlPoints(0, 0, 0.58, 1);
    if (name == kCAMediaTimingFunctionEaseInEaseOut) return functionWithControlPoints(0.42, 0, 0.58, 1);
    if (name == kCAMediaTimingFunctionDefault) return functionWithControlPoints(0.25, 0.1, 0.25, 1);
    return nullptr;
}

std::shared_ptr<CAMediaTimingFunction> CAMediaTimingFunction::functionWithControlPoints(double c1x, double c1y,
                                                                                        double c2x, double c2y) {
    return std::make_shared<CAMediaTimingFunction>(c1x, c1y, c2x, c2y);
}

void CAMediaTimingFunction::getControlPointAtIndex(int index, double values[2]) const {
    switch (index) {
        case 0:
            values[0] = 0, values[1] = 0;
            break;
        case 1:
            values[0] = c1x_, values[1] = c1y_;
            break;
        case 2:
            values[0] = c2x_, values[1] = c2y_;
            break;
        default:
            values[0] = 1, values[1] = 1;
            break;
    }
}

double CAMediaTimingFunction::solve(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    if (x == 0 || x == 1) return x;
    // Find t with bezierX(t) = x: Newton steps, then bisection if they stall.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(c1x_, c2x_, t) - x;
        if (std::fabs(error) < 1e-12) return bezier(c1y_, c2y_, t);
        const double slope = bezierSlope(c1x_, c2x_, t);
        if (std::fabs(slope) < 1e-9) break;
        t -= error / slope;
        if (t < 0 || t > 1) break;
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 100; ++i) {
        const double value = bezier(c1x_, c2x_, t);
        if (std::fabs(value - x) < 1e-12) break;
        if (value < x) {
            lo = t;
        } else {
            hi = t;
        }
        t = (lo + hi) / 2;
    }
    return bezier(c1y_, c2y_, t);
}
