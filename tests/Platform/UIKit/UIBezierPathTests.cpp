#include <gtest/gtest.h>

#include <cmath>

#include "Platform/UIKit/UIBezierPath.h"

namespace {

TEST(UIBezierPath, ClockwiseArcsRunWithIncreasingAnglesOnScreen) {
    // The spinner's arc: 0 to 1.8π clockwise is 324° of the circle.
    const double side = 27;
    auto arc = UIBezierPath::bezierPathWithArcCenter(CGPointMake(side / 2, side / 2), side / 2, 0, 1.8 * M_PI, true);
    EXPECT_EQ(arc->CGPath().elements().size(), 5u);
    const CGRect box = arc->CGPath().pathBoundingBox();
    EXPECT_NEAR(box.size.width, side, 0.02);
    EXPECT_NEAR(box.size.height, side, 0.02);
    auto shortArc = UIBezierPath::bezierPathWithArcCenter(CGPointZero, 10, 0, M_PI / 2, false);
    // Counter-clockwise from 0 to π/2 on screen is the long way round (270°).
    EXPECT_EQ(shortArc->CGPath().elements().size(), 4u);
}

TEST(UIBezierPath, RoundedCornersOnlyWhereAsked) {
    auto path = UIBezierPath::bezierPathWithRoundedRect(
        CGRectMake(0, 0, 40, 20), UIRectCornerTopLeft | UIRectCornerBottomRight, CGSizeMake(5, 5));
    int curves = 0;
    for (const auto& e : path->CGPath().elements()) curves += e.type == kCGPathElementAddCurveToPoint;
    EXPECT_EQ(curves, 2);
    EXPECT_EQ(path->bounds(), CGRectMake(0, 0, 40, 20));
    EXPECT_EQ(UIBezierPath::bezierPathWithRoundedRect(CGRectMake(0, 0, 40, 20), 0)->CGPath().elements().size(), 5u);
}

TEST(UIBezierPath, SharedObjectChangesReachEveryHolder) {
    auto shape = UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, 10, 10));
    auto holder = shape;
    shape->applyTransform(CGAffineTransformMakeTranslation(5, 5));
    EXPECT_EQ(holder->bounds(), CGRectMake(5, 5, 10, 10));
    auto outline = UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, 100, 100));
    outline->appendPath(*shape->bezierPathByReversingPath());
    EXPECT_EQ(outline->CGPath().elements().size(), 10u);
    outline->removeAllPoints();
    EXPECT_TRUE(outline->isEmpty());
}

}  // namespace
