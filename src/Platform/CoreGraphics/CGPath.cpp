#include "Platform/CoreGraphics/CGPath.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr CGFloat kPi = 3.14159265358979323846;

CGPoint apply(CGPoint p, const CGAffineTransform* m) {
    return m ? CGPointApplyAffineTransform(p, *m) : p;
}

struct Box {
    CGFloat minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(CGPoint p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    CGRect rect() const {
        if (minX > maxX) return CGRectNull;
        return CGRectMake(minX, minY, maxX - minX, maxY - minY);
    }
};

CGFloat cubicAt(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3, CGFloat t) {
    const CGFloat u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Parameters in (0, 1) where the derivative of one coordinate of a cubic is 0.
void cubicExtrema(CGFloat p0, CGFloat p1, CGFloat p2, CGFloat p3, std::vector<CGFloat>& out) {
    const CGFloat a = -p0 + 3 * p1 - 3 * p2 + p3;
    const CGFloat b = 2 * (p0 - 2 * p1 + p2);
    const CGFloat c = p1 - p0;
    auto keep = [&](CGFloat t) {
        if (t > 0 && t < 1) out.push_back(t);
    };
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) keep(-c / b);
        return;
    }
    const CGFloat disc = b * b - 4 * a * c;
    if (disc < 0) return;
    const CGFloat root = std::sqrt(disc);
    keep((-b + root) / (2 * a));
    keep((-b - root) / (2 * a));
}
}  // namespace

int CGPathElementPointCount(CGPathElementType type) {
    switch (type) {
        case kCGPathElementMoveToPoint:
        case kCGPathElementAddLineToPoint:
            return 1;
        case kCGPathElementAddQuadCurveToPoint:
            return 2;
        case kCGPathElementAddCurveToPoint:
            return 3;
        case kCGPathElementCloseSubpath:
            return 0;
    }
    return 0;
}

CGPoint CGPath::currentPoint() const {
    if (elements_.empty()) return CGPointZero;
    const CGPathElement& last = elements_.back();
    if (last.type == kCGPathElementCloseSubpath) return subpathStart_;
    return last.points[CGPathElementPointCount(last.type) - 1];
}

void CGPath::append(CGPathElementType type, std::initializer_list<CGPoint> points, const CGAffineTransform* m) {
    CGPathElement e;
    e.type = type;
    int i = 0;
    for (CGPoint p : points) e.points[i++] = apply(p, m);
    if (type == kCGPathElementMoveToPoint) {
        subpathStart_ = e.points[0];
        hasCurrentPoint_ = true;
    } else if (type != kCGPathElementCloseSubpath && !hasCurrentPoint_) {
        // A segment without a current point starts its own subpath at its end.
        const CGPoint end = e.points[CGPathElementPointCount(type) - 1];
        CGPathElement move;
        move.points[0] = end;
        elements_.push_back(move);
        subpathStart_ = end;
        hasCurrentPoint_ = true;
        if (type == kCGPathElementAddLineToPoint) return;
    } else if (type != kCGPathElementCloseSubpath && !elements_.empty() &&
               elements_.back().type == kCGPathElementCloseSubpath) {
        // A segment after a close starts a new subpath at the closed one's start.
        CGPathElement move;
        move.points[0] = subpathStart_;
        elements_.push_back(move);
    }
    elements_.push_back(e);
}

void CGPath::moveToPoint(CGPoint p, const CGAffineTransform* m) {
    append(kCGPathElementMoveToPoint, {p}, m);
}

void CGPath::addLineToPoint(CGPoint p, const CGAffineTransform* m) {
    append(kCGPathElementAddLineToPoint, {p}, m);
}

void CGPath::addQuadCurveToPoint(CGPoint control, CGPoint end, const CGAffineTransform* m) {
    append(kCGPathElementAddQuadCurveToPoint, {control, end}, m);
}

void CGPath::addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end, const CGAffineTransform* m) {
    append(kCGPathElementAddCurveToPoint, {control1, control2, end}, m);
}

void CGPath::closeSubpath() {
    if (!hasCurrentPoint_ || elements_.empty() || elements_.back().type == kCGPathElementCloseSubpath) return;
    CGPathElement e;
    e.type = kCGPathElementCloseSubpath;
    elements_.push_back(e);
}

void CGPath::addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise,
                    const CGAffineTransform* m) {
    if (!std::isfinite(radius) || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    radius = std::fabs(radius);
    CGFloat sweep = endAngle - startAngle;
    const CGFloat turn = 2 * kPi;
    if (clockwise) {
        // Decreasing angles: a sweep in (-2π, 0], or a full turn.
        if (sweep <= -turn) {
            sweep = -turn;
        } else if (sweep > 0) {
            sweep = std::fmod(sweep, turn);
            if (sweep > 0) sweep -= turn;
        }
    } else {
        if (sweep >= turn) {
            sweep = turn;
        } else if (sweep < 0) {
            sweep = std::fmod(sweep, turn);
            if (sweep < 0) sweep += turn;
        }
    }
    const CGPoint start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (hasCurrentPoint_ && !elements_.empty() && elements_.back().type != kCGPathElementCloseSubpath) {
        append(kCGPathElementAddLineToPoint, {start}, m);
    } else {
        append(kCGPathElementMoveToPoint, {start}, m);
    }
    if (sweep == 0 || radius == 0) return;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)));
    const CGFloat step = sweep / pieces;
    const CGFloat k = 4.0 / 3.0 * std::tan(step / 4);
    CGFloat a0 = startAngle;
    for (int i = 0; i < pieces; ++i) {
        const CGFloat a1 = a0 + step;
        const CGFloat c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const CGPoint p1{center.x + radius * (c0 - k * s0), center.y + radius * (s0 + k * c0)};
        const CGPoint p2{center.x + radius * (c1 + k * s1), center.y + radius * (s1 - k * c1)};
        const CGPoint p3{center.x + radius * c1, center.y + radius * s1};
        append(kCGPathElementAddCurveToPoint, {p1, p2, p3}, m);
        a0 = a1;
    }
}

void CGPath::addRect(CGRect rect, const CGAffineTransform* m) {
    const CGRect r = CGRectStandardize(rect);
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    append(kCGPathElementMoveToPoint, {{x0, y0}}, m);
    append(kCGPathElementAddLineToPoint, {{x1, y0}}, m);
    append(kCGPathElementAddLineToPoint, {{x1, y1}}, m);
    append(kCGPathElementAddLineToPoint, {{x0, y1}}, m);
    closeSubpath();
}

void CGPath::addRoundedRect(CGRect rect, CGFloat cornerWidth, CGFloat cornerHeight, const CGAffineTransform* m) {
    const CGRect r = CGRectStandardize(rect);
    const CGFloat w = std::clamp(cornerWidth, CGFloat(0), r.size.width / 2);
    const CGFloat h = std::clamp(cornerHeight, CGFloat(0), r.size.height / 2);
    if (w == 0 || h == 0) {
        addRect(r, m);
        return;
    }
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    const CGFloat k = 0.5522847498307936;  // 4/3 · (√2 − 1): a quarter circle as one cubic
    append(kCGPathElementMoveToPoint, {{x0 + w, y0}}, m);
    append(kCGPathElementAddLineToPoint, {{x1 - w, y0}}, m);
    append(kCGPathElementAddCurveToPoint, {{x1 - w + k * w, y0}, {x1, y0 + h - k * h}, {x1, y0 + h}}, m);
    append(kCGPathElementAddLineToPoint, {{x1, y1 - h}}, m);
    append(kCGPathElementAddCurveToPoint, {{x1, y1 - h + k * h}, {x1 - w + k * w, y1}, {x1 - w, y1}}, m);
    append(kCGPathElementAddLineToPoint, {{x0 + w, y1}}, m);
    append(kCGPathElementAddCurveToPoint, {{x0 + w - k * w, y1}, {x0, y1 - h + k * h}, {x0, y1 - h}}, m);
    append(kCGPathElementAddLineToPoint, {{x0, y0 + h}}, m);
    append(kCGPathElementAddCurveToPoint, {{x0, y0 + h - k * h}, {x0 + w - k * w, y0}, {x0 + w, y0}}, m);
    closeSubpath();
}

void CGPath::addEllipseInRect(CGRect rect, const CGAffineTransform* m) {
    const CGRect r = CGRectStandardize(rect);
    const CGFloat rx = r.size.width / 2, ry = r.size.height / 2;
    const CGFloat cx = r.origin.x + rx, cy = r.origin.y + ry;
    const CGFloat k = 0.5522847498307936;
    append(kCGPathElementMoveToPoint, {{cx + rx, cy}}, m);
    append(kCGPathElementAddCurveToPoint, {{cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry}}, m);
    append(kCGPathElementAddCurveToPoint, {{cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy}}, m);
    append(kCGPathElementAddCurveToPoint, {{cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry}}, m);
    append(kCGPathElementAddCurveToPoint, {{cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy}}, m);
    closeSubpath();
}

void CGPath::addPath(const CGPath& other, const CGAffineTransform* m) {
    for (const CGPathElement& e : other.elements_) {
        switch (e.type) {
            case kCGPathElementMoveToPoint:
                append(e.type, {e.points[0]}, m);
                break;
            case kCGPathElementAddLineToPoint:
                append(e.type, {e.points[0]}, m);
                break;
            case kCGPathElementAddQuadCurveToPoint:
                append(e.type, {e.points[0], e.points[1]}, m);
                break;
            case kCGPathElementAddCurveToPoint:
                append(e.type, {e.points[0], e.points[1], e.points[2]}, m);
                break;
            case kCGPathElementCloseSubpath:
                closeSubpath();
                break;
        }
    }
}

CGRect CGPath::boundingBox() const {
    Box box;
    for (const CGPathElement& e : elements_) {
        for (int i = 0; i < CGPathElementPointCount(e.type); ++i) box.add(e.points[i]);
    }
    return box.rect();
}

CGRect CGPath::pathBoundingBox() const {
    Box box;
    CGPoint current;
    CGPoint start;
    std::vector<CGFloat> ts;
    for (const CGPathElement& e : elements_) {
        switch (e.type) {
            case kCGPathElementMoveToPoint:
                current = start = e.points[0];
                box.add(current);
                break;
            case kCGPathElementAddLineToPoint:
                current = e.points[0];
                box.add(current);
                break;
            case kCGPathElementAddQuadCurveToPoint:
            case kCGPathElementAddCurveToPoint: {
                CGPoint p0 = current, p1, p2, p3;
                if (e.type == kCGPathElementAddQuadCurveToPoint) {
                    // Raise the quadratic to a cubic.
                    p3 = e.points[1];
                    p1 = {p0.x + 2.0 / 3.0 * (e.points[0].x - p0.x), p0.y + 2.0 / 3.0 * (e.points[0].y - p0.y)};
                    p2 = {p3.x + 2.0 / 3.0 * (e.points[0].x - p3.x), p3.y + 2.0 / 3.0 * (e.points[0].y - p3.y)};
                } else {
                    p1 = e.points[0];
                    p2 = e.points[1];
                    p3 = e.points[2];
                }
                box.add(p3);
                ts.clear();
                cubicExtrema(p0.x, p1.x, p2.x, p3.x, ts);
                cubicExtrema(p0.y, p1.y, p2.y, p3.y, ts);
                for (CGFloat t : ts) box.add({cubicAt(p0.x, p1.x, p2.x, p3.x, t), cubicAt(p0.y, p1.y, p2.y, p3.y, t)});
                current = p3;
                break;
            }
            case kCGPathElementCloseSubpath:
                current = start;
                break;
        }
    }
    return box.rect();
}

CGPath CGPath::applying(const CGAffineTransform& t) const {
    CGPath result = *this;
    for (CGPathElement& e : result.elements_) {
        for (int i = 0; i < CGPathElementPointCount(e.type); ++i) {
            e.points[i] = CGPointApplyAffineTransform(e.points[i], t);
        }
    }
    result.subpathStart_ = CGPointApplyAffineTransform(subpathStart_, t);
    return result;
}

CGPath CGPath::reversed() const {
    CGPath result;
    size_t i = 0;
    while (i < elements_.size()) {
        // One subpath: a move, its segments, maybe a close.
        size_t end = i + 1;
        while (end < elements_.size() && elements_[end].type != kCGPathElementMoveToPoint) ++end;
        const CGPoint start = elements_[i].points[0];
        bool closed = false;
        struct Segment {
            CGPoint from;
            CGPathElement element;
        };
        std::vector<Segment> segments;
        CGPoint current = start;
        for (size_t j = i + 1; j < end; ++j) {
            const CGPathElement& e = elements_[j];
            if (e.type == kCGPathElementCloseSubpath) {
                closed = true;
                continue;
            }
            segments.push_back({current, e});
            current = e.points[CGPathElementPointCount(e.type) - 1];
        }
        // A closed subpath runs back from its start; an open one from its end.
        result.moveToPoint(closed ? start : current);
        if (closed && !(current == start)) result.addLineToPoint(current);
        for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
            const CGPathElement& e = it->element;
            switch (e.type) {
                case kCGPathElementAddLineToPoint:
                    if (!(closed && it + 1 == segments.rend() && it->from == start)) result.addLineToPoint(it->from);
                    break;
                case kCGPathElementAddQuadCurveToPoint:
                    result.addQuadCurveToPoint(e.points[0], it->from);
                    break;
                case kCGPathElementAddCurveToPoint:
                    result.addCurveToPoint(e.points[1], e.points[0], it->from);
                    break;
                default:
                    break;
            }
        }
        if (closed) result.closeSubpath();
        i = end;
    }
    return result;
}

bool CGPath::hasSameStructure(const CGPath& other) const {
    if (elements_.size() != other.elements_.size()) return false;
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (elements_[i].type != other.elements_[i].type) return false;
    }
    return true;
}

CGRect CGPathGetBoundingBox(const CGPath& path) {
    return path.boundingBox();
}

CGRect CGPathGetPathBoundingBox(const CGPath& path) {
    return path.pathBoundingBox();
}

bool CGPathIsEmpty(const CGPath& path) {
    return path.isEmpty();
}
