#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/Foundation/NSObject.h"

using UIRectCorner = unsigned long;
inline constexpr UIRectCorner UIRectCornerTopLeft = 1 << 0;
inline constexpr UIRectCorner UIRectCornerTopRight = 1 << 1;
inline constexpr UIRectCorner UIRectCornerBottomLeft = 1 << 2;
inline constexpr UIRectCorner UIRectCornerBottomRight = 1 << 3;
inline constexpr UIRectCorner UIRectCornerAllCorners = 0xF;

// A mutable path object (shared by reference, unlike the CGPath value it
// holds) with its stroke settings. Angles are radians from +x towards +y;
// clockwise means with increasing angles, as it looks on the screen, whose y
// axis points down.
class UIBezierPath : public NSObject {
public:
    static std::shared_ptr<UIBezierPath> bezierPath();
    static std::shared_ptr<UIBezierPath> bezierPathWithRect(CGRect rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithOvalInRect(CGRect rect);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(CGRect rect, CGFloat cornerRadius);
    static std::shared_ptr<UIBezierPath> bezierPathWithRoundedRect(CGRect rect, UIRectCorner corners,
                                                                   CGSize cornerRadii);
    static std::shared_ptr<UIBezierPath> bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                                 CGFloat endAngle, bool clockwise);
    static std::shared_ptr<UIBezierPath> bezierPathWithCGPath(const ::CGPath& path);

    void moveToPoint(CGPoint point);
    void addLineToPoint(CGPoint point);
    void addCurveToPoint(CGPoint end, CGPoint controlPoint1, CGPoint controlPoint2);
    void addQuadCurveToPoint(CGPoint end, CGPoint controlPoint);
    void addArcWithCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void closePath();
    void removeAllPoints();
    void appendPath(const UIBezierPath& other);
    // A new path running every subpath backwards.
    std::shared_ptr<UIBezierPath> bezierPathByReversingPath() const;
    void applyTransform(CGAffineTransform transform);

    // The path's box, control points included.
    CGRect bounds() const;
    CGPoint currentPoint() const;
    bool isEmpty() const;

    // The path as a value (a copy; later changes of this object do not reach it).
    const ::CGPath& CGPath() const { return path_; }
    void setCGPath(const ::CGPath& path) { path_ = path; }

    // Drawing into the current context (nothing without one): fill and
    // stroke with its colours, in its blend mode and alpha or the given ones;
    // addClip intersects its clip with the path (by the fill rule).
    void fill() const;
    void fill(CGBlendMode blendMode, CGFloat alpha) const;
    void stroke() const;
    void stroke(CGBlendMode blendMode, CGFloat alpha) const;
    void addClip() const;

    CGFloat lineWidth = 1;
    bool usesEvenOddFillRule = false;

private:
    ::CGPath path_;
};
