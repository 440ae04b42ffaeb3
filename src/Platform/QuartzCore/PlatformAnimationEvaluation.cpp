#include "Platform/QuartzCore/PlatformAnimationEvaluation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CAAnimationGroup.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CASpringAnimation.h"
#include "Platform/QuartzCore/PlatformAnimationMath.h"

namespace PlatformAnimationEvaluation {
namespace {

using PlatformAnimationMath::interpolate;

double simpleDuration(const CAAnimation& a, double parentDuration) {
    if (a.duration > 0 && std::isfinite(a.duration)) return a.duration;
    return parentDuration > 0 ? parentDuration : 0.25;
}

double activeDuration(const CAAnimation& a, double d) {
    const double cycle = d * (a.autoreverses ? 2 : 1);
    if (a.repeatDuration > 0) return a.repeatDuration;
    if (a.repeatCount > 0) return std::isinf(a.repeatCount) ? INFINITY : cycle * a.repeatCount;
    return cycle;
}

bool fillsBackwards(const CAAnimation& a) {
    return a.fillMode == kCAFillModeBackwards || a.fillMode == kCAFillModeBoth;
}
bool fillsForwards(const CAAnimation& a) {
    return a.fillMode == kCAFillModeForwards || a.fillMode == kCAFillModeBoth;
}

Phase phaseInCycle(const CAAnimation& a, double d, double t) {
    const double cycle = d * (a.autoreverses ? 2 : 1);
    Phase phase;
    double iteration = std::floor(t / cycle);
    double within = t - iteration * cycle;
    if (within < 0) within = 0;
    phase.iteration = iteration;
    if (a.autoreverses && within > d) {
        phase.progress = 2 - within / d;
        phase.seconds = 2 * d - within;
    } else {
        phase.progress = within / d;
        phase.seconds = within;
    }
    phase.progress = std::clamp(phase.progress, 0.0, 1.0);
    return phase;
}

double eased(const CAAnimation& a, double p) {
    return a.timingFunction ? a.timingFunction->solve(p) : p;
}

// The vertices and segments of a key-frame path.
struct PathFrames {
    std::vector<CGPoint> vertices;
    std::vector<CGPathElement> segments;  // segment i runs from vertex i to vertex i + 1
};

PathFrames framesOfPath(const CGPath& path) {
    PathFrames frames;
    CGPoint start;
    for (const CGPathElement& e : path.elements()) {
        CGPathElement segment = e;
        CGPoint end;
        switch (e.type) {
            case kCGPathElementMoveToPoint:
                start = e.points[0];
                if (frames.vertices.empty()) {
                    frames.vertices.push_back(start);
                    continue;
                }
                end = start;  // a jump: a segment without travel in between
                break;
            case kCGPathElementAddLineToPoint:
                end = e.points[0];
                break;
            case kCGPathElementAddQuadCurveToPoint:
                end = e.points[1];
                break;
            case kCGPathElementAddCurveToPoint:
                end = e.points[2];
                break;
            case kCGPathElementCloseSubpath:
                end = start;
                segment.type = kCGPathElementAddLineToPoint;
                segment.points[0] = start;
                break;
        }
        frames.segments.push_back(segment);
        frames.vertices.push_back(end);
    }
    return frames;
}

CGPoint pointOnSegment(CGPoint from, const CGPathElement& segment, double t) {
    const double u = 1 - t;
    switch (segment.type) {
        case kCGPathElementAddQuadCurveToPoint: {
            const CGPoint c = segment.points[0], e = segment.points[1];
            return {u * u * from.x + 2 * u * t * c.x + t * t * e.x, u * u * from.y + 2 * u * t * c.y + t * t * e.y};
        }
        case kCGPathElementAddCurveToPoint: {
            const CGPoint c1 = segment.points[0], c2 = segment.points[1], e = segment.points[2];
            return {u * u * u * from.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
                    u * u * u * from.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y};
        }
        case kCGPathElementMoveToPoint:
            return t < 1 ? from : segment.points[0];
        default: {
            const CGPoint e = segment.points[0];
            return {from.x + (e.x - from.x) * t, from.y + (e.y - from.y) * t};
        }
    }
}

double distance(const PlatformAnimationValue& a, const PlatformAnimationValue& b) {
    if (a.holds<double>() && b.holds<double>()) return std::fabs(b.doubleValue() - a.doubleValue());
    if (a.holds<CGPoint>() && b.holds<CGPoint>()) {
        return std::hypot(b.get<CGPoint>()->x - a.get<CGPoint>()->x, b.get<CGPoint>()->y - a.get<CGPoint>()->y);
    }
    return 1;
}

std::vector<double> keyTimesFor(const CAKeyframeAnimation& a, const std::vector<PlatformAnimationValue>& values) {
    const size_t n = values.size();
    if (a.keyTimes.size() == n && n > 0) return a.keyTimes;
    std::vector<double> times(n, 0);
    if (n < 2) return times;
    const bool paced = a.calculationMode == kCAAnimationPaced || a.calculationMode == kCAAnimationCubicPaced;
    if (paced) {
        double total = 0;
        std::vector<double> lengths(n - 1);
        for (size_t i = 0; i + 1 < n; ++i) total += lengths[i] = distance(values[i], values[i + 1]);
        if (total > 0) {
            double run = 0;
            for (size_t i = 1; i < n; ++i) {
                run += lengths[i - 1];
                times[i] = run / total;
            }
            return times;
        }
    }
    for (size_t i = 0; i < n; ++i) times[i] = static_cast<double>(i) / static_cast<double>(n - 1);
    return times;
}

PlatformAnimationValue keyframeValue(const CAKeyframeAnimation& a, double p) {
    std::vector<PlatformAnimationValue> values;
    PathFrames frames;
    const bool usesPath = a.path.has_value() && !a.path->isEmpty();
    if (usesPath) {
        frames = framesOfPath(*a.path);
        for (CGPoint v : frames.vertices) values.emplace_back(v);
    } else {
        values = a.values;
    }
    if (values.empty()) return {};
    if (values.size() == 1) return values[0];
    const std::vector<double> times = keyTimesFor(a, values);
    if (a.calculationMode == kCAAnimationDiscrete) {
        size_t index = 0;
        for (size_t i = 0; i < times.size(); ++i) {
            if (times[i] <= p) index = i;
        }
        return values[index];
    }
    if (p <= times.front()) return values.front();
    if (p >= times.back()) return values.back();
    size_t i = 0;
    while (i + 2 < times.size() && p > times[i + 1]) ++i;
    const double span = times[i + 1] - times[i];
    double local = span > 0 ? (p - times[i]) / span : 1;
    if (i < a.timingFunctions.size() && a.timingFunctions[i]) local = a.timingFunctions[i]->solve(local);
    if (usesPath && i < frames.segments.size()) return pointOnSegment(frames.vertices[i], frames.segments[i], local);
    return interpolate(values[i], values[i + 1], local);
}

void applyBasic(const CABasicAnimation& a, const Phase& phase, CALayer& layer) {
    const PlatformAnimationValue base = layer.valueForKeyPath(a.keyPath);
    PlatformAnimationValue from, to;
    if (!a.fromValue.isNull()) {
        from = a.fromValue;
        if (!a.toValue.isNull()) {
            to = a.toValue;
        } else if (!a.byValue.isNull()) {
            to = PlatformAnimationMath::add(from, a.byValue);
        } else {
            to = base;
        }
    } else if (!a.toValue.isNull()) {
        to = a.toValue;
        from = !a.byValue.isNull() ? PlatformAnimationMath::subtract(to, a.byValue) : base;
    } else if (!a.byValue.isNull()) {
        from = base;
        to = PlatformAnimationMath::add(base, a.byValue);
    } else {
        from = to = base;
    }
    double fraction;
    if (const auto* spring = dynamic_cast<const CASpringAnimation*>(&a)) {
        fraction = spring->fractionAtTime(phase.seconds);
    } else {
        fraction = eased(a, phase.progress);
    }
    PlatformAnimationValue value = interpolate(from, to, fraction);
    if (a.cumulative && phase.iteration > 0) {
        value = PlatformAnimationMath::add(
            value, PlatformAnimationMath::multiply(PlatformAnimationMath::subtract(to, from), phase.iteration));
    }
    if (a.additive) value = PlatformAnimationMath::add(base, value);
    layer.setValueForKeyPath(a.keyPath, value);
}

void applyKeyframe(const CAKeyframeAnimation& a, const Phase& phase, CALayer& layer) {
    PlatformAnimationValue value = keyframeValue(a, eased(a, phase.progress));
    if (value.isNull()) return;
    if (a.cumulative && phase.iteration > 0) {
        const PlatformAnimationValue first = keyframeValue(a, 0), last = keyframeValue(a, 1);
        value = PlatformAnimationMath::add(
            value, PlatformAnimationMath::multiply(PlatformAnimationMath::subtract(last, first), phase.iteration));
    }
    if (a.additive) value = PlatformAnimationMath::add(layer.valueForKeyPath(a.keyPath), value);
    layer.setValueForKeyPath(a.keyPath, value);
}

}  // namespace

std::optional<Phase> phaseAt(const CAAnimation& a, double parentTime, double parentDuration) {
    const double d = simpleDuration(a, parentDuration);
    const double active = activeDuration(a, d);
    const double speed = a.speed;
    const double t = (parentTime - a.beginTime) * speed + a.timeOffset;
    if (t < 0 || (speed == 0 && parentTime < a.beginTime)) {
        if (!fillsBackwards(a)) return std::nullopt;
        return Phase{};
    }
    if (t >= active) {
        if (!fillsForwards(a)) return std::nullopt;
        const double cycle = d * (a.autoreverses ? 2 : 1);
        double cycles = active / cycle;
        double iteration = std::floor(cycles);
        double fraction = cycles - iteration;
        if (fraction <= 1e-12 && iteration > 0) {
            iteration -= 1;
            fraction = 1;
        }
        Phase end = phaseInCycle(a, d, iteration * cycle + fraction * cycle);
        if (fraction == 1) {
            end.iteration = iteration;
            end.progress = a.autoreverses ? 0 : 1;
            end.seconds = a.autoreverses ? 0 : d;
        }
        return end;
    }
    return phaseInCycle(a, d, t);
}

void apply(const CAAnimation& animation, double parentTime, double parentDuration, CALayer& layer) {
    const auto phase = phaseAt(animation, parentTime, parentDuration);
    if (!phase) return;
    if (const auto* group = dynamic_cast<const CAAnimationGroup*>(&animation)) {
        const double d = simpleDuration(animation, parentDuration);
        const double local = eased(animation, phase->progress) * d;
        for (const auto& member : group->animations) {
            if (member) apply(*member, local, d, layer);
        }
        return;
    }
    if (const auto* basic = dynamic_cast<const CABasicAnimation*>(&animation)) {
        applyBasic(*basic, *phase, layer);
        return;
    }
    if (const auto* keyframe = dynamic_cast<const CAKeyframeAnimation*>(&animation)) {
        applyKeyframe(*keyframe, *phase, layer);
        return;
    }
}

}  // namespace PlatformAnimationEvaluation
