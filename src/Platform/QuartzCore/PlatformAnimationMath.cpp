#include "Platform/QuartzCore/PlatformAnimationMath.h"

#include <cmath>

namespace PlatformAnimationMath {
namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// A transform seen as scale, then rotation about z, then translation, with the
// remaining 3D terms kept as they are.
struct Decomposed {
    double sx = 1, sy = 1, sz = 1, rotation = 0, tx = 0, ty = 0, tz = 0;
};

bool decomposable(const CATransform3D& t) {
    const double a = t.m11, b = t.m12, c = t.m21, d = t.m22;
    const double sx = std::hypot(a, b);
    if (sx == 0) return false;
    // No shear: the two rows of the 2×2 part are orthogonal.
    const double shear = a * c + b * d;
    return std::fabs(shear) <= 1e-9 * std::max(1.0, std::fabs(a * d - b * c)) && t.m13 == 0 && t.m23 == 0 &&
           t.m31 == 0 && t.m32 == 0 && t.m14 == 0 && t.m24 == 0 && t.m44 == 1;
}

Decomposed decompose(const CATransform3D& t) {
    Decomposed r;
    const double a = t.m11, b = t.m12, c = t.m21, d = t.m22;
    r.sx = std::hypot(a, b);
    if (r.sx != 0) {
        r.rotation = std::atan2(b, a);
        r.sy = (a * d - b * c) / r.sx;
    } else {
        // Zero x scale: take the rotation from the second row.
        r.sy = std::hypot(c, d);
        r.rotation = r.sy != 0 ? std::atan2(-c, d) : 0;
    }
    r.sz = t.m33;
    r.tx = t.m41;
    r.ty = t.m42;
    r.tz = t.m43;
    return r;
}

// Rebuilds the scale, rotation and translation terms of base.
CATransform3D compose(const Decomposed& r, CATransform3D base) {
    const double cs = std::cos(r.rotation), sn = std::sin(r.rotation);
    base.m11 = r.sx * cs;
    base.m12 = r.sx * sn;
    base.m21 = -r.sy * sn;
    base.m22 = r.sy * cs;
    base.m33 = r.sz;
    base.m41 = r.tx;
    base.m42 = r.ty;
    base.m43 = r.tz;
    return base;
}

CATransform3D lerpMatrix(const CATransform3D& a, const CATransform3D& b, double t) {
    return {lerp(a.m11, b.m11, t), lerp(a.m12, b.m12, t), lerp(a.m13, b.m13, t), lerp(a.m14, b.m14, t),
            lerp(a.m21, b.m21, t), lerp(a.m22, b.m22, t), lerp(a.m23, b.m23, t), lerp(a.m24, b.m24, t),
            lerp(a.m31, b.m31, t), lerp(a.m32, b.m32, t), lerp(a.m33, b.m33, t), lerp(a.m34, b.m34, t),
            lerp(a.m41, b.m41, t), lerp(a.m42, b.m42, t), lerp(a.m43, b.m43, t), lerp(a.m44, b.m44, t)};
}

CATransform3D interpolateTransform(const CATransform3D& a, const CATransform3D& b, double t) {
    if (!decomposable(a) || !decomposable(b)) return lerpMatrix(a, b, t);
    const Decomposed da = decompose(a), db = decompose(b);
    Decomposed r;
    r.sx = lerp(da.sx, db.sx, t);
    r.sy = lerp(da.sy, db.sy, t);
    r.sz = lerp(da.sz, db.sz, t);
    r.rotation = lerp(da.rotation, db.rotation, t);
    r.tx = lerp(da.tx, db.tx, t);
    r.ty = lerp(da.ty, db.ty, t);
    r.tz = lerp(da.tz, db.tz, t);
    CATransform3D base = lerpMatrix(a, b, t);  // carries the perspective term
    return compose(r, base);
}

CGColor lerpColor(const CGColor& a, const CGColor& b, double t) {
    return {lerp(a.red, b.red, t), lerp(a.green, b.green, t), lerp(a.blue, b.blue, t), lerp(a.alpha, b.alpha, t)};
}

bool splitFirst(const std::string& path, std::string& head, std::string& rest) {
    const auto dot = path.find('.');
    head = path.substr(0, dot);
    rest = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    return !head.empty();
}

PlatformAnimationValue transformComponent(const CATransform3D& t, const std::string& path) {
    const Decomposed d = decompose(t);
    if (path == "rotation" || path == "rotation.z") return d.rotation;
    if (path == "rotation.x") return std::atan2(t.m23, t.m22);
    if (path == "rotation.y") return std::atan2(-t.m13, t.m11);
    if (path == "scale") return (d.sx + d.sy + d.sz) / 3;
    if (path == "scale.x") return d.sx;
    if (path == "scale.y") return d.sy;
    if (path == "scale.z") return d.sz;
    if (path == "translation") return CGSizeMake(d.tx, d.ty);
    if (path == "translation.x") return d.tx;
    if (path == "translation.y") return d.ty;
    if (path == "translation.z") return d.tz;
    return {};
}

bool setTransformComponent(CATransform3D& t, const std::string& path, const PlatformAnimationValue& v) {
    if (path == "rotation.x" || path == "rotation.y") {
        if (!v.holds<double>()) return false;
        const double angle = v.doubleValue();
        t = path == "rotation.x" ? CATransform3DConcat(CATransform3DMakeRotation(angle, 1, 0, 0), t)
                                 : CATransform3DConcat(CATransform3DMakeRotation(angle, 0, 1, 0), t);
        return true;
    }
    Decomposed d = decompose(t);
    if (path == "translation") {
        const CGSize* s = v.get<CGSize>();
        if (!s) return false;
        d.tx = s->width;
        d.ty = s->height;
        t = compose(d, t);
        return true;
    }
    if (!v.holds<double>() && !v.holds<bool>()) return false;
    const double x = v.doubleValue();
    if (path == "rotation" || path == "rotation.z") {
        d.rotation = x;
    } else if (path == "scale") {
        d.sx = d.sy = d.sz = x;
    } else if (path == "scale.x") {
        d.sx = x;
    } else if (path == "scale.y") {
        d.sy = x;
    } else if (path == "scale.z") {
        d.sz = x;
    } else if (path == "translation.x") {
        d.tx = x;
    } else if (path == "translation.y") {
        d.ty = x;
    } else if (path == "translation.z") {
        d.tz = x;
    } else {
        return false;
    }
    t = compose(d, t);
    return true;
}

}  // namespace

PlatformAnimationValue interpolate(const PlatformAnimationValue& a, const PlatformAnimationValue& b, double t) {
    // No colour counts as clear.
    if (a.isNull() && b.holds<CGColor>()) return lerpColor(CGColorClear, *b.get<CGColor>(), t);
    if (b.isNull() && a.holds<CGColor>()) return lerpColor(*a.get<CGColor>(), CGColorClear, t);
    if (a.storage.index() != b.storage.index()) {
        // A number against a bool still interpolates as numbers.
        if ((a.holds<double>() || a.holds<bool>()) && (b.holds<double>() || b.holds<bool>())) {
            return lerp(a.doubleValue(), b.doubleValue(), t);
        }
        return t < 0.5 ? a : b;
    }
    if (auto* x = a.get<double>()) return lerp(*x, *b.get<double>(), t);
    if (auto* p = a.get<CGPoint>()) {
        const CGPoint& q = *b.get<CGPoint>();
        return CGPointMake(lerp(p->x, q.x, t), lerp(p->y, q.y, t));
    }
    if (auto* s = a.get<CGSize>()) {
        const CGSize& q = *b.get<CGSize>();
        return CGSizeMake(lerp(s->width, q.width, t), lerp(s->height, q.height, t));
    }
    if (auto* r = a.get<CGRect>()) {
        const CGRect& q = *b.get<CGRect>();
        return CGRectMake(lerp(r->origin.x, q.origin.x, t), lerp(r->origin.y, q.origin.y, t),
                          lerp(r->size.width, q.size.width, t), lerp(r->size.height, q.size.height, t));
    }
    if (auto* m = a.get<CATransform3D>()) return interpolateTransform(*m, *b.get<CATransform3D>(), t);
    if (auto* c = a.get<CGColor>()) return lerpColor(*c, *b.get<CGColor>(), t);
    if (auto* path = a.get<CGPath>()) {
        const CGPath& other = *b.get<CGPath>();
        if (!path->hasSameStructure(other)) return t < 0.5 ? a : b;
        CGPath result;
        for (size_t i = 0; i < path->elements().size(); ++i) {
            const CGPathElement& e = path->elements()[i];
            const CGPathElement& f = other.elements()[i];
            CGPoint pts[3];
            for (int k = 0; k < CGPathElementPointCount(e.type); ++k) {
                pts[k] = {lerp(e.points[k].x, f.points[k].x, t), lerp(e.points[k].y, f.points[k].y, t)};
            }
            switch (e.type) {
                case kCGPathElementMoveToPoint:
                    result.moveToPoint(pts[0]);
                    break;
                case kCGPathElementAddLineToPoint:
                    result.addLineToPoint(pts[0]);
                    break;
                case kCGPathElementAddQuadCurveToPoint:
                    result.addQuadCurveToPoint(pts[0], pts[1]);
                    break;
                case kCGPathElementAddCurveToPoint:
                    result.addCurveToPoint(pts[0], pts[1], pts[2]);
                    break;
                case kCGPathElementCloseSubpath:
                    result.closeSubpath();
                    break;
            }
        }
        return result;
    }
    if (auto* list = a.get<std::vector<double>>()) {
        const auto& other = *b.get<std::vector<double>>();
        if (list->size() != other.size()) return t < 0.5 ? a : b;
        std::vector<double> result(list->size());
        for (size_t i = 0; i < result.size(); ++i) result[i] = lerp((*list)[i], other[i], t);
        return result;
    }
    if (auto* colors = a.get<std::vector<CGColor>>()) {
        const auto& other = *b.get<std::vector<CGColor>>();
        if (colors->size() != other.size()) return t < 0.5 ? a : b;
        std::vector<CGColor> result(colors->size());
        for (size_t i = 0; i < result.size(); ++i) result[i] = lerpColor((*colors)[i], other[i], t);
        return result;
    }
    return t < 0.5 ? a : b;
}

PlatformAnimationValue add(const PlatformAnimationValue& a, const PlatformAnimationValue& b) {
    if ((a.holds<double>() || a.holds<bool>()) && (b.holds<double>() || b.holds<bool>())) {
        return a.doubleValue() + b.doubleValue();
    }
    if (a.storage.index() != b.storage.index()) return a;
    if (auto* p = a.get<CGPoint>()) return CGPointMake(p->x + b.get<CGPoint>()->x, p->y + b.get<CGPoint>()->y);
    if (auto* s = a.get<CGSize>()) {
        return CGSizeMake(s->width + b.get<CGSize>()->width, s->height + b.get<CGSize>()->height);
    }
    if (auto* r = a.get<CGRect>()) {
        const CGRect& q = *b.get<CGRect>();
        return CGRectMake(r->origin.x + q.origin.x, r->origin.y + q.origin.y, r->size.width + q.size.width,
                          r->size.height + q.size.height);
    }
    if (auto* m = a.get<CATransform3D>()) return CATransform3DConcat(*m, *b.get<CATransform3D>());
    if (auto* c = a.get<CGColor>()) {
        const CGColor& d = *b.get<CGColor>();
        return CGColorMake(c->red + d.red, c->green + d.green, c->blue + d.blue, c->alpha + d.alpha);
    }
    return a;
}

PlatformAnimationValue subtract(const PlatformAnimationValue& a, const PlatformAnimationValue& b) {
    if ((a.holds<double>() || a.holds<bool>()) && (b.holds<double>() || b.holds<bool>())) {
        return a.doubleValue() - b.doubleValue();
    }
    if (a.storage.index() != b.storage.index()) return a;
    if (b.holds<CATransform3D>()) return a;
    return add(a, multiply(b, -1));
}

PlatformAnimationValue multiply(const PlatformAnimationValue& a, double k) {
    if (a.holds<double>() || a.holds<bool>()) return a.doubleValue() * k;
    if (auto* p = a.get<CGPoint>()) return CGPointMake(p->x * k, p->y * k);
    if (auto* s = a.get<CGSize>()) return CGSizeMake(s->width * k, s->height * k);
    if (auto* r = a.get<CGRect>()) {
        return CGRectMake(r->origin.x * k, r->origin.y * k, r->size.width * k, r->size.height * k);
    }
    if (auto* c = a.get<CGColor>()) return CGColorMake(c->red * k, c->green * k, c->blue * k, c->alpha * k);
    return a;
}

PlatformAnimationValue component(const PlatformAnimationValue& value, const std::string& path) {
    if (path.empty()) return value;
    if (auto* t = value.get<CATransform3D>()) return transformComponent(*t, path);
    std::string head, rest;
    if (!splitFirst(path, head, rest)) return {};
    PlatformAnimationValue part;
    if (auto* p = value.get<CGPoint>()) {
        if (head == "x") part = p->x;
        if (head == "y") part = p->y;
    } else if (auto* s = value.get<CGSize>()) {
        if (head == "width") part = s->width;
        if (head == "height") part = s->height;
    } else if (auto* r = value.get<CGRect>()) {
        if (head == "origin") part = r->origin;
        if (head == "size") part = r->size;
    }
    if (part.isNull()) return {};
    return component(part, rest);
}

bool setComponent(PlatformAnimationValue& value, const std::string& path, const PlatformAnimationValue& part) {
    if (path.empty()) {
        value = part;
        return true;
    }
    if (auto* t = value.get<CATransform3D>()) {
        CATransform3D copy = *t;
        if (!setTransformComponent(copy, path, part)) return false;
        value = copy;
        return true;
    }
    std::string head, rest;
    if (!splitFirst(path, head, rest)) return false;
    if (auto* p = value.get<CGPoint>()) {
        if (!rest.empty() || !(part.holds<double>() || part.holds<bool>())) return false;
        CGPoint q = *p;
        if (head == "x") {
            q.x = part.doubleValue();
        } else if (head == "y") {
            q.y = part.doubleValue();
        } else {
            return false;
        }
        value = q;
        return true;
    }
    if (auto* s = value.get<CGSize>()) {
        if (!rest.empty() || !(part.holds<double>() || part.holds<bool>())) return false;
        CGSize q = *s;
        if (head == "width") {
            q.width = part.doubleValue();
        } else if (head == "height") {
            q.height = part.doubleValue();
        } else {
            return false;
        }
        value = q;
        return true;
    }
    if (auto* r = value.get<CGRect>()) {
        CGRect q = *r;
        if (head == "origin") {
            PlatformAnimationValue origin = q.origin;
            if (!setComponent(origin, rest, part) || !origin.holds<CGPoint>()) return false;
            q.origin = *origin.get<CGPoint>();
        } else if (head == "size") {
            PlatformAnimationValue size = q.size;
            if (!setComponent(size, rest, part) || !size.holds<CGSize>()) return false;
            q.size = *size.get<CGSize>();
        } else {
            return false;
        }
        value = q;
        return true;
    }
    return false;
}

}  // namespace PlatformAnimationMath
