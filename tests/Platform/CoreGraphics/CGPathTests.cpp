#include <gtest/gtest.h>

#include <cmath>

#include "GeometryExpectations.h"
#include "Platform/CoreGraphics/CGPath.h"

namespace {

TEST(CGPath, EmptyPathHasNullBoxes) {
    CGPath path;
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(CGRectIsNull(path.boundingBox()));
    EXPECT_TRUE(CGRectIsNull(path.pathBoundingBox()));
    EXPECT_EQ(path.currentPoint(), CGPointZero);
}

TEST(CGPath, RectIsMoveThreeLinesAndClose) {
    CGPath path;
    path.addRect(CGRectMake(10, 20, 30, 40));
    ASSERT_EQ(path.elements().size(), 5u);
    EXPECT_EQ(path.elements()[0].type, kCGPathElementMoveToPoint);
    EXPECT_EQ(path.elements()[2].points[0], CGPointMake(40, 60));
    EXPECT_EQ(path.elements()[4].type, kCGPathElementCloseSubpath);
    EXPECT_EQ(path.currentPoint(), CGPointMake(10, 20));
    EXPECT_EQ(path.boundingBox(), CGRectMake(10, 20, 30, 40));
}

TEST(CGPath, ArcsRunWithTheirDirection) {
    // 0 → 1.8π with increasing angles: 324° of the circle, in four cubic pieces.
    CGPath increasing;
    increasing.addArc(CGPointMake(10, 10), 10, 0, 1.8 * M_PI, false);
    EXPECT_EQ(increasing.elements().size(), 5u);
    const CGPoint end = increasing.currentPoint();
    EXPECT_NEAR(end.x, 10 + 10 * std::cos(1.8 * M_PI), 1e-9);
    EXPECT_NEAR(end.y, 10 + 10 * std::sin(1.8 * M_PI), 1e-9);
    // Cubic pieces bulge a little (well under 0.1 %) beyond the true circle.
    expectRectNear(increasing.pathBoundingBox(), CGRectMake(0, 0, 20, 20), 0.01);

    // The same angles with decreasing angles: only the short 36° arc.
    CGPath decreasing;
    decreasing.addArc(CGPointMake(10, 10), 10, 0, 1.8 * M_PI, true);
    EXPECT_EQ(decreasing.elements().size(), 2u);
    EXPECT_LT(decreasing.pathBoundingBox().size.height, 6);

    // A full turn or more draws the whole circle once.
    CGPath full;
    full.addArc(CGPointMake(0, 0), 5, 0, 6 * M_PI, false);
    EXPECT_EQ(full.elements().size(), 5u);
    EXPECT_NEAR(full.currentPoint().x, 5, 1e-9);
}

TEST(CGPath, ArcJoinsTheCurrentPointWithALine) {
    CGPath path;
    path.moveToPoint(CGPointMake(0, 0));
    path.addArc(CGPointMake(20, 0), 10, M_PI, 0, true);
    EXPECT_EQ(path.elements()[1].type, kCGPathElementAddLineToPoint);
    EXPECT_EQ(path.elements()[1].points[0].x, 10);
}

TEST(CGPath, BoundingBoxesWithAndWithoutControlPoints) {
    CGPath path;
    path.moveToPoint(CGPointMake(0, 0));
    path.addCurveToPoint(CGPointMake(0, 100), CGPointMake(100, 100), CGPointMake(100, 0));
    EXPECT_EQ(path.boundingBox(), CGRectMake(0, 0, 100, 100));
    expectRectNear(path.pathBoundingBox(), CGRectMake(0, 0, 100, 75), 1e-9);
}

TEST(CGPath, RoundedRectAndEllipseStayInsideTheirRect) {
    CGPath rounded;
    rounded.addRoundedRect(CGRectMake(0, 0, 40, 20), 50, 50);  // radii limited to 20 × 10
    expectRectNear(rounded.pathBoundingBox(), CGRectMake(0, 0, 40, 20), 0.01);
    EXPECT_EQ(rounded.elements().back().type, kCGPathElementCloseSubpath);
    CGPath oval;
    oval.addEllipseInRect(CGRectMake(-5, -5, 10, 10));
    expectRectNear(oval.pathBoundingBox(), CGRectMake(-5, -5, 10, 10), 0.01);
}

TEST(CGPath, LinesWithoutACurrentPointStartASubpath) {
    CGPath path;
    path.addLineToPoint(CGPointMake(3, 4));
    ASSERT_EQ(path.elements().size(), 1u);
    EXPECT_EQ(path.elements()[0].type, kCGPathElementMoveToPoint);
    path.closeSubpath();  // nothing to close: a lone move
    path.addLineToPoint(CGPointMake(5, 5));
    path.closeSubpath();
    path.addLineToPoint(CGPointMake(9, 9));  // after a close: a new subpath at the old start
    EXPECT_EQ(path.elements()[path.elements().size() - 2].type, kCGPathElementMoveToPoint);
    EXPECT_EQ(path.elements()[path.elements().size() - 2].points[0], CGPointMake(3, 4));
}

TEST(CGPath, ReversingRunsEachSubpathBackwards) {
    CGPath path;
    path.moveToPoint(CGPointMake(0, 0));
    path.addLineToPoint(CGPointMake(10, 0));
    path.addCurveToPoint(CGPointMake(11, 1), CGPointMake(12, 2), CGPointMake(10, 10));
    path.moveToPoint(CGPointMake(50, 50));
    path.addLineToPoint(CGPointMake(60, 50));
    path.addLineToPoint(CGPointMake(60, 60));
    path.closeSubpath();
    const CGPath r = path.reversed();
    ASSERT_EQ(r.elements().size(), 7u);
    EXPECT_EQ(r.elements()[0].points[0], CGPointMake(10, 10));
    EXPECT_EQ(r.elements()[1].type, kCGPathElementAddCurveToPoint);
    EXPECT_EQ(r.elements()[1].points[0], CGPointMake(12, 2));
    EXPECT_EQ(r.elements()[1].points[2], CGPointMake(10, 0));
    EXPECT_EQ(r.elements()[2].points[0], CGPointMake(0, 0));
    // The closed triangle starts where it did and runs the other way round.
    EXPECT_EQ(r.elements()[3].points[0], CGPointMake(50, 50));
    EXPECT_EQ(r.elements()[4].points[0], CGPointMake(60, 60));
    EXPECT_EQ(r.elements()[5].points[0], CGPointMake(60, 50));
    EXPECT_EQ(r.elements()[6].type, kCGPathElementCloseSubpath);
    EXPECT_EQ(r.reversed().boundingBox(), path.boundingBox());
}

TEST(CGPath, TransformsApplyToEveryPoint) {
    CGPath path;
    path.addRect(CGRectMake(0, 0, 10, 10));
    const CGAffineTransform move = CGAffineTransformMakeTranslation(5, -5);
    EXPECT_EQ(path.applying(move).boundingBox(), CGRectMake(5, -5, 10, 10));
    CGPath built;
    built.addRect(CGRectMake(0, 0, 10, 10), &move);
    EXPECT_EQ(built, path.applying(move));
    CGPath twice;
    twice.addPath(path);
    twice.addPath(path, &move);
    EXPECT_EQ(twice.boundingBox(), CGRectMake(0, -5, 15, 15));
}

}  // namespace
