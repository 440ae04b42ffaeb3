#pragma once
#include <vector>

#include "Platform/CoreGraphics/CGAffineTransform.h"

// A vector path as data: move, line, quadratic and cubic curve and close
// elements. Arcs, rounded rectangles and ellipses are stored as cubic curves
// (quarter turns at most), as the device stores them. A plain value: copies
// are independent.

enum CGPathElementType {
    kCGPathElementMoveToPoint,
    kCGPathElementAddLineToPoint,
    kCGPathElementAddQuadCurveToPoint,
    kCGPathElementAddCurveToPoint,
    kCGPathElementCloseSubpath,
};

struct CGPathElement {
    CGPathElementType type = kCGPathElementMoveToPoint;
    // Control points first, end point last: 1 point for move and line, 2 for
    // a quadratic curve, 3 for a cubic curve, none for close.
    CGPoint points[3] = {};
    friend bool operator==(const CGPathElement&, const CGPathElement&) = default;
};

int CGPathElementPointCount(CGPathElementType type);

class CGPath {
public:
    const std::vector<CGPathElement>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // The end of the last element (the start of the subpath after a close);
    // CGPointZero for an empty path.
    CGPoint currentPoint() const;

    // Each of these maps its points through m when given.
    void moveToPoint(CGPoint p, const CGAffineTransform* m = nullptr);
    // Without a current point, lines and curves start a subpath at their end.
    void addLineToPoint(CGPoint p, const CGAffineTransform* m = nullptr);
    void addQuadCurveToPoint(CGPoint control, CGPoint end, const CGAffineTransform* m = nullptr);
    void addCurveToPoint(CGPoint control1, CGPoint control2, CGPoint end, const CGAffineTransform* m = nullptr);
    void closeSubpath();

    // An arc of the circle about center from startAngle to endAngle
    // (radians, measured from +x towards +y). clockwise true runs with
    // decreasing angles, false with increasing ones; a sweep of a full turn or
    // more draws the whole circle. The arc is joined to the current point by a
    // line, or starts a subpath when there is none.
    void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise,
                const CGAffineTransform* m = nullptr);
    // Move, three lines, close: (minX, minY) → (maxX, minY) → (maxX, maxY) →
    // (minX, maxY).
    void addRect(CGRect rect, const CGAffineTransform* m = nullptr);
    // Corner sizes are limited to half the width and height.
    void addRoundedRect(CGRect rect, CGFloat cornerWidth, CGFloat cornerHeight, const CGAffineTransform* m = nullptr);
    void addEllipseInRect(CGRect rect, const CGAffineTransform* m = nullptr);
    void addPath(const CGPath& other, const CGAffineTransform* m = nullptr);

    // The smallest rectangle holding every point, control points included;
    // CGRectNull for an empty path.
    CGRect boundingBox() const;
    // The smallest rectangle holding the path itself (curves at their
    // extremes, control points not counted); CGRectNull for an empty path.
    CGRect pathBoundingBox() const;

    CGPath applying(const CGAffineTransform& t) const;
    // Every subpath run backwards, in the same subpath order; closed subpaths
    // stay closed.
    CGPath reversed() const;

    // Same element types in the same order (so the two can be interpolated).
    bool hasSameStructure(const CGPath& other) const;

    friend bool operator==(const CGPath&, const CGPath&) = default;

private:
    void append(CGPathElementType type, std::initializer_list<CGPoint> points, const CGAffineTransform* m);
    std::vector<CGPathElement> elements_;
    bool hasCurrentPoint_ = false;
    CGPoint subpathStart_;
};

CGRect CGPathGetBoundingBox(const CGPath& path);
CGRect CGPathGetPathBoundingBox(const CGPath& path);
bool CGPathIsEmpty(const CGPath& path);
