#include "Platform/CoreGraphics/CGGeometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "GeometryExpectations.h"
#include "Platform/CoreGraphics/UIGeometry.h"

namespace {

std::string describeRect(CGRect r) {
    return NSStringFromCGRect(r);
}

TEST(CGGeometryTests, NullAndInfiniteRectangles) {
    EXPECT_TRUE(CGRectIsNull(CGRectNull));
    EXPECT_TRUE(CGRectIsEmpty(CGRectNull));
    EXPECT_FALSE(CGRectIsNull(CGRectZero));
    EXPECT_TRUE(CGRectIsEmpty(CGRectZero));
    EXPECT_TRUE(CGRectIsNull(CGRectMake(INFINITY, 3, 4, 5)));
    EXPECT_TRUE(CGRectIsNull(CGRectMake(3, INFINITY, 4, 5)));
    EXPECT_FALSE(CGRectIsNull(CGRectMake(-INFINITY, 3, 4, 5)));
    EXPECT_FALSE(CGRectIsEmpty(CGRectMake(0, 0, -1, -1)));
    EXPECT_TRUE(CGRectIsEmpty(CGRectMake(5, 5, 0, 10)));

    EXPECT_TRUE(CGRectIsInfinite(CGRectInfinite));
    EXPECT_FALSE(CGRectIsNull(CGRectInfinite));
    EXPECT_FALSE(CGRectIsInfinite(CGRectMake(0, 0, DBL_MAX, DBL_MAX)));
    EXPECT_EQ(CGRectGetWidth(CGRectNull), 0);
    EXPECT_TRUE(std::isinf(CGRectGetMinX(CGRectNull)));
}

TEST(CGGeometryTests, GettersStandardize) {
    struct Case {
        CGRect rect;
        CGFloat minX, midX, maxX, minY, midY, maxY, width, height;
    };
    const Case cases[] = {
        {CGRectMake(10, 20, 30, 40), 10, 25, 40, 20, 40, 60, 30, 40},
        {CGRectMake(10, 20, -30, -40), -20, -5, 10, -20, 0, 20, 30, 40},
        {CGRectMake(0, 0, 0, 0), 0, 0, 0, 0, 0, 0, 0, 0},
        {CGRectMake(-5.5, 1, 11, -2), -5.5, 0, 5.5, -1, 0, 1, 11, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describeRect(c.rect));
        EXPECT_EQ(CGRectGetMinX(c.rect), c.minX);
        EXPECT_EQ(CGRectGetMidX(c.rect), c.midX);
        EXPECT_EQ(CGRectGetMaxX(c.rect), c.maxX);
        EXPECT_EQ(CGRectGetMinY(c.rect), c.minY);
        EXPECT_EQ(CGRectGetMidY(c.rect), c.midY);
        EXPECT_EQ(CGRectGetMaxY(c.rect), c.maxY);
        EXPECT_EQ(CGRectGetWidth(c.rect), c.width);
        EXPECT_EQ(CGRectGetHeight(c.rect), c.height);
    }
}

// Unary rectangle functions: (input, expected) pairs; CGRectNull compares
// with CGRectIsNull because its infinities equal each other anyway.
struct UnaryCase {
    const char* name;
    CGRect input;
    CGRect expected;
};

void expectRect(CGRect actual, CGRect expected) {
    expectRectNear(actual, expected);
}

TEST(CGGeometryTests, Standardize) {
    const UnaryCase cases[] = {
        {"positive", CGRectMake(1, 2, 3, 4), CGRectMake(1, 2, 3, 4)},
        {"negative width", CGRectMake(10, 2, -3, 4), CGRectMake(7, 2, 3, 4)},
        {"negative both", CGRectMake(10, 20, -3, -4), CGRectMake(7, 16, 3, 4)},
        {"null", CGRectNull, CGRectNull},
    };
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(CGRectStandardize(c.input), c.expected);
    }
}

TEST(CGGeometryTests, InsetOffsetIntegral) {
    struct Case {
        const char* name;
        CGRect input;
        CGFloat dx, dy;
        CGRect inset, offset;
    };
    const Case cases[] = {
        {"plain", CGRectMake(0, 0, 100, 50), 10, 5, CGRectMake(10, 5, 80, 40), CGRectMake(10, 5, 100, 50)},
        {"outwards", CGRectMake(0, 0, 10, 10), -5, -5, CGRectMake(-5, -5, 20, 20), CGRectMake(-5, -5, 10, 10)},
        {"exactly empty", CGRectMake(0, 0, 10, 10), 5, 0, CGRectMake(5, 0, 0, 10), CGRectMake(5, 0, 10, 10)},
        {"too far", CGRectMake(0, 0, 10, 10), 6, 0, CGRectNull, CGRectMake(6, 0, 10, 10)},
        {"negative size", CGRectMake(10, 10, -10, -10), 1, 1, CGRectMake(1, 1, 8, 8), CGRectMake(11, 11, -10, -10)},
        {"null", CGRectNull, 1, 1, CGRectNull, CGRectNull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(CGRectInset(c.input, c.dx, c.dy), c.inset);
        expectRect(CGRectOffset(c.input, c.dx, c.dy), c.offset);
    }

    const UnaryCase integral[] = {
        {"whole", CGRectMake(1, 2, 3, 4), CGRectMake(1, 2, 3, 4)},
        {"fractional origin grows size", CGRectMake(1.222, 1.3333, 1, 1), CGRectMake(1, 1, 2, 2)},
        {"negative coordinates", CGRectMake(-1.5, -0.5, 1, 0.25), CGRectMake(-2, -1, 2, 1)},
        {"negative size", CGRectMake(2.5, 2.5, -1, -1), CGRectMake(1, 1, 2, 2)},
        {"empty", CGRectMake(0.5, 0.5, 0, 0), CGRectMake(0, 0, 1, 1)},
        {"null", CGRectNull, CGRectNull},
        {"infinite", CGRectInfinite, CGRectInfinite},
    };
    for (const UnaryCase& c : integral) {
        SCOPED_TRACE(c.name);
        expectRect(CGRectIntegral(c.input), c.expected);
    }
}

TEST(CGGeometryTests, IntersectionAndUnion) {
    struct Case {
        const char* name;
        CGRect a, b;
        CGRect intersection, unionRect;
        bool intersects;
    };
    const Case cases[] = {
        {"overlap", CGRectMake(0, 0, 10, 10), CGRectMake(5, 5, 10, 10), CGRectMake(5, 5, 5, 5),
         CGRectMake(0, 0, 15, 15), true},
        {"disjoint", CGRectMake(0, 0, 10, 10), CGRectMake(20, 0, 10, 10), CGRectNull, CGRectMake(0, 0, 30, 10), false},
        {"touching edge", CGRectMake(0, 0, 10, 5), CGRectMake(0, 5, 10, 5), CGRectMake(0, 5, 10, 0),
         CGRectMake(0, 0, 10, 10), true},
        {"contained", CGRectMake(0, 0, 100, 100), CGRectMake(10, 10, 5, 5), CGRectMake(10, 10, 5, 5),
         CGRectMake(0, 0, 100, 100), true},
        {"negative sizes", CGRectMake(10, 10, -10, -10), CGRectMake(15, 15, -10, -10), CGRectMake(5, 5, 5, 5),
         CGRectMake(0, 0, 15, 15), true},
        {"empty rect takes part in union", CGRectMake(0, 0, 10, 10), CGRectMake(20, 20, 0, 0), CGRectNull,
         CGRectMake(0, 0, 20, 20), false},
        {"null and rect", CGRectNull, CGRectMake(1, 2, -3, 4), CGRectNull, CGRectMake(-2, 2, 3, 4), false},
        {"null and null", CGRectNull, CGRectNull, CGRectNull, CGRectNull, false},
        {"infinite", CGRectInfinite, CGRectMake(1, 2, 3, 4), CGRectMake(1, 2, 3, 4), CGRectInfinite, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(CGRectIntersection(c.a, c.b), c.intersection);
        expectRect(CGRectIntersection(c.b, c.a), c.intersection);
        expectRect(CGRectUnion(c.a, c.b), c.unionRect);
        expectRect(CGRectUnion(c.b, c.a), c.unionRect);
        EXPECT_EQ(CGRectIntersectsRect(c.a, c.b), c.intersects);
        EXPECT_EQ(CGRectIntersectsRect(c.b, c.a), c.intersects);
    }
}

TEST(CGGeometryTests, Containment) {
    const CGRect r = CGRectMake(0, 0, 10, 10);
    struct PointCase {
        CGPoint p;
        bool inside;
    };
    const PointCase points[] = {
        {{0, 0}, true},   {{5, 5}, true},   {{9.999, 9.999}, true},
        {{10, 5}, false}, {{5, 10}, false}, {{-0.001, 5}, false},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(NSStringFromCGPoint(c.p));
        EXPECT_EQ(CGRectContainsPoint(r, c.p), c.inside);
        EXPECT_EQ(CGRectContainsPoint(CGRectMake(10, 10, -10, -10), c.p), c.inside);
    }
    EXPECT_FALSE(CGRectContainsPoint(CGRectNull, CGPointZero));
    EXPECT_FALSE(CGRectContainsPoint(CGRectMake(0, 0, 0, 10), CGPointZero));

    struct RectCase {
        const char* name;
        CGRect outer, inner;
        bool contains;
    };
    const RectCase rects[] = {
        {"same", r, r, true},
        {"inside", r, CGRectMake(2, 2, 3, 3), true},
        {"sharing the far edge", r, CGRectMake(5, 5, 5, 5), true},
        {"sticking out", r, CGRectMake(5, 5, 6, 5), false},
        {"negative-size outer", CGRectMake(10, 10, -10, -10), CGRectMake(2, 2, 3, 3), true},
        {"empty inner inside", r, CGRectMake(3, 3, 0, 0), true},
        {"null inner", r, CGRectNull, true},
        {"null outer", CGRectNull, r, false},
    };
    for (const RectCase& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CGRectContainsRect(c.outer, c.inner), c.contains);
    }
}

TEST(CGGeometryTests, Equality) {
    EXPECT_TRUE(CGRectEqualToRect(CGRectMake(0, 0, 10, 10), CGRectMake(10, 10, -10, -10)));
    EXPECT_FALSE(CGRectEqualToRect(CGRectMake(0, 0, 10, 10), CGRectMake(0, 0, 10, 11)));
    EXPECT_TRUE(CGRectEqualToRect(CGRectNull, CGRectMake(INFINITY, INFINITY, 5, 5)));
    EXPECT_FALSE(CGRectEqualToRect(CGRectNull, CGRectZero));
    EXPECT_TRUE(CGPointEqualToPoint(CGPointMake(1, 2), CGPointMake(1, 2)));
    EXPECT_FALSE(CGSizeEqualToSize(CGSizeMake(1, 2), CGSizeMake(2, 1)));
}

TEST(CGGeometryTests, EdgeInsetsAndOffsets) {
    EXPECT_EQ(UIEdgeInsetsInsetRect(CGRectMake(0, 0, 100, 50), UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(2, 1, 94, 46));
    EXPECT_EQ(UIEdgeInsetsInsetRect(CGRectMake(0, 0, 10, 10), UIEdgeInsetsMake(0, 8, 0, 8)), CGRectMake(8, 0, -6, 10));
    EXPECT_EQ(UIEdgeInsetsInsetRect(CGRectMake(5, 5, 10, 10), UIEdgeInsetsMake(-5, -5, -5, -5)),
              CGRectMake(0, 0, 20, 20));
    EXPECT_TRUE(UIEdgeInsetsEqualToEdgeInsets(UIEdgeInsetsZero, UIEdgeInsetsMake(0, 0, 0, 0)));
    EXPECT_FALSE(UIEdgeInsetsEqualToEdgeInsets(UIEdgeInsetsMake(1, 0, 0, 0), UIEdgeInsetsMake(0, 1, 0, 0)));
    EXPECT_TRUE(UIOffsetEqualToOffset(UIOffsetMake(0, 0), UIOffsetZero));
    EXPECT_FALSE(UIOffsetEqualToOffset(UIOffsetMake(1, 0), UIOffsetMake(0, 1)));
}

TEST(CGGeometryTests, Descriptions) {
    EXPECT_EQ(NSStringFromCGRect(CGRectMake(0, 0, 375, 667)), "{{0, 0}, {375, 667}}");
    EXPECT_EQ(NSStringFromCGRect(CGRectMake(-1.5, 2, 0.25, -3)), "{{-1.5, 2}, {0.25, -3}}");
    EXPECT_EQ(NSStringFromCGPoint(CGPointMake(0.5, 0.1)), "{0.5, 0.10000000000000001}");
    EXPECT_EQ(NSStringFromCGSize(CGSizeMake(44, 44)), "{44, 44}");
    EXPECT_EQ(NSStringFromCGRect(CGRectNull), "{{inf, inf}, {0, 0}}");
}

}  // namespace
