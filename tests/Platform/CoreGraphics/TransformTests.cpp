#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "GeometryExpectations.h"
#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreGraphics/UIGeometry.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTransformTolerance = 1e-9;

void expectNear(CGAffineTransform actual, CGAffineTransform expected) {
    EXPECT_NEAR(actual.a, expected.a, kTransformTolerance);
    EXPECT_NEAR(actual.b, expected.b, kTransformTolerance);
    EXPECT_NEAR(actual.c, expected.c, kTransformTolerance);
    EXPECT_NEAR(actual.d, expected.d, kTransformTolerance);
    EXPECT_NEAR(actual.tx, expected.tx, kTransformTolerance);
    EXPECT_NEAR(actual.ty, expected.ty, kTransformTolerance);
}

void expectNear(CGPoint actual, CGPoint expected) {
    EXPECT_NEAR(actual.x, expected.x, kTransformTolerance) << NSStringFromCGPoint(actual);
    EXPECT_NEAR(actual.y, expected.y, kTransformTolerance) << NSStringFromCGPoint(actual);
}

void expectNear(CGRect actual, CGRect expected) {
    expectRectNear(actual, expected, kTransformTolerance);
}

TEST(CGAffineTransformTests, PointsUnderBasicTransforms) {
    struct Case {
        const char* name;
        CGAffineTransform t;
        CGPoint in, out;
    };
    const Case cases[] = {
        {"identity", CGAffineTransformIdentity, {3, 4}, {3, 4}},
        {"translation", CGAffineTransformMakeTranslation(10, -5), {3, 4}, {13, -1}},
        {"scale", CGAffineTransformMakeScale(2, 3), {3, 4}, {6, 12}},
        {"quarter turn takes +x to +y", CGAffineTransformMakeRotation(kPi / 2), {1, 0}, {0, 1}},
        {"quarter turn takes +y to -x", CGAffineTransformMakeRotation(kPi / 2), {0, 1}, {-1, 0}},
        // Translate/Scale/Rotate work in the receiver's coordinates: the new
        // step comes first.
        {"scale then translate", CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 2), 10, 0), {1, 1}, {22, 2}},
        {"translate then scale",
         CGAffineTransformScale(CGAffineTransformMakeTranslation(10, 0), 2, 2),
         {1, 1},
         {12, 2}},
        {"rotate inside translation",
         CGAffineTransformRotate(CGAffineTransformMakeTranslation(5, 5), kPi),
         {1, 0},
         {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(CGPointApplyAffineTransform(c.in, c.t), c.out);
    }
}

TEST(CGAffineTransformTests, ConcatAppliesFirstThenSecond) {
    const CGAffineTransform scale = CGAffineTransformMakeScale(2, 2);
    const CGAffineTransform move = CGAffineTransformMakeTranslation(10, 0);
    expectNear(CGPointApplyAffineTransform({1, 1}, CGAffineTransformConcat(scale, move)), {12, 2});
    expectNear(CGPointApplyAffineTransform({1, 1}, CGAffineTransformConcat(move, scale)), {22, 2});
    const CGAffineTransform rotate = CGAffineTransformMakeRotation(0.3);
    const CGAffineTransform all = CGAffineTransformConcat(CGAffineTransformConcat(scale, rotate), move);
    const CGPoint p{3, -7};
    expectNear(
        CGPointApplyAffineTransform(p, all),
        CGPointApplyAffineTransform(CGPointApplyAffineTransform(CGPointApplyAffineTransform(p, scale), rotate), move));
}

TEST(CGAffineTransformTests, Invert) {
    const CGAffineTransform transforms[] = {
        CGAffineTransformMakeTranslation(10, -5),
        CGAffineTransformMakeScale(2, 0.5),
        CGAffineTransformMakeRotation(1.1),
        CGAffineTransformMake(1, 2, 3, 4, 5, 6),
        CGAffineTransformTranslate(CGAffineTransformRotate(CGAffineTransformMakeScale(-3, 2), 0.7), 4, 9),
    };
    for (const CGAffineTransform& t : transforms) {
        const CGAffineTransform inverse = CGAffineTransformInvert(t);
        expectNear(CGAffineTransformConcat(t, inverse), CGAffineTransformIdentity);
        expectNear(CGAffineTransformConcat(inverse, t), CGAffineTransformIdentity);
        expectNear(CGPointApplyAffineTransform(CGPointApplyAffineTransform({7, -3}, t), inverse), {7, -3});
    }
    // A singular transform comes back unchanged.
    const CGAffineTransform flat = CGAffineTransformMakeScale(0, 2);
    EXPECT_EQ(CGAffineTransformInvert(flat), flat);
    EXPECT_EQ(CGAffineTransformInvert(CGAffineTransformMake(1, 2, 2, 4, 5, 6)),
              CGAffineTransformMake(1, 2, 2, 4, 5, 6));
}

TEST(CGAffineTransformTests, IdentityAndSizes) {
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformIdentity));
    EXPECT_TRUE(CGAffineTransformIsIdentity(CGAffineTransformMakeScale(1, 1)));
    EXPECT_FALSE(CGAffineTransformIsIdentity(CGAffineTransformMakeTranslation(0, 1)));
    EXPECT_TRUE(CGAffineTransformEqualToTransform(CGAffineTransformMake(1, 2, 3, 4, 5, 6),
                                                  CGAffineTransformMake(1, 2, 3, 4, 5, 6)));
    // Translation does not move a size; a flip gives a negative one.
    EXPECT_EQ(CGSizeApplyAffineTransform({10, 20}, CGAffineTransformMakeTranslation(100, 100)), CGSizeMake(10, 20));
    EXPECT_EQ(CGSizeApplyAffineTransform({10, 20}, CGAffineTransformMakeScale(-1, 2)), CGSizeMake(-10, 40));
}

TEST(CGAffineTransformTests, RectBoundingBoxes) {
    struct Case {
        const char* name;
        CGRect rect;
        CGAffineTransform t;
        CGRect expected;
    };
    const Case cases[] = {
        {"translation", CGRectMake(0, 0, 10, 20), CGAffineTransformMakeTranslation(5, 5), CGRectMake(5, 5, 10, 20)},
        {"flip is standardized", CGRectMake(0, 0, 10, 20), CGAffineTransformMakeScale(-1, 1),
         CGRectMake(-10, 0, 10, 20)},
        {"quarter turn", CGRectMake(0, 0, 10, 20), CGAffineTransformMakeRotation(kPi / 2), CGRectMake(-20, 0, 20, 10)},
        {"eighth turn of a square", CGRectMake(-1, -1, 2, 2), CGAffineTransformMakeRotation(kPi / 4),
         CGRectMake(-std::sqrt(2.0), -std::sqrt(2.0), 2 * std::sqrt(2.0), 2 * std::sqrt(2.0))},
        {"negative-size input", CGRectMake(10, 20, -10, -20), CGAffineTransformMakeScale(2, 2),
         CGRectMake(0, 0, 20, 40)},
        {"shear", CGRectMake(0, 0, 10, 10), CGAffineTransformMake(1, 0, 1, 1, 0, 0), CGRectMake(0, 0, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(CGRectApplyAffineTransform(c.rect, c.t), c.expected);
    }
    EXPECT_TRUE(CGRectIsNull(CGRectApplyAffineTransform(CGRectNull, CGAffineTransformMakeScale(2, 2))));
}

TEST(CGAffineTransformTests, TheIdentityGivesTheCornersBoxBitForBit) {
    // The identity skips the corners; a zero rotation (which holds -0) takes
    // them. Both must give the same bits, signed zeros and uneven sums
    // included.
    const auto bits = [](CGRect r) {
        return std::vector<std::uint64_t>{
            std::bit_cast<std::uint64_t>(r.origin.x), std::bit_cast<std::uint64_t>(r.origin.y),
            std::bit_cast<std::uint64_t>(r.size.width), std::bit_cast<std::uint64_t>(r.size.height)};
    };
    const CGAffineTransform corners = CGAffineTransformMakeRotation(0);
    for (const CGRect& rect :
         {CGRectMake(-50, -25, 100, 50), CGRectMake(-0.03, -0.63, 0.1, 0.7), CGRectMake(-0.0, -0.0, 10, 10),
          CGRectMake(3, 4, -20, -30), CGRectMake(-1e-300, -3, 1e-300, 3), CGRectMake(1e16, 0.1, 0.7, -0.0)}) {
        EXPECT_EQ(bits(CGRectApplyAffineTransform(rect, CGAffineTransformIdentity)),
                  bits(CGRectApplyAffineTransform(rect, corners)))
            << rect.origin.x << ", " << rect.origin.y << " " << rect.size.width << " x " << rect.size.height;
    }
    EXPECT_TRUE(CGRectIsNull(CGRectApplyAffineTransform(CGRectNull, CGAffineTransformIdentity)));
}

TEST(CATransform3DTests, MakersAndOrder) {
    const CATransform3D move = CATransform3DMakeTranslation(1, 2, 3);
    EXPECT_EQ(move.m41, 1);
    EXPECT_EQ(move.m42, 2);
    EXPECT_EQ(move.m43, 3);
    EXPECT_TRUE(CATransform3DIsIdentity(CATransform3DIdentity));
    EXPECT_FALSE(CATransform3DIsIdentity(move));

    // Concat(a, b) applies a first, like its affine counterpart.
    const CATransform3D scale = CATransform3DMakeScale(2, 2, 1);
    const CATransform3D moveX = CATransform3DMakeTranslation(10, 0, 0);
    expectNear(CATransform3DGetAffineTransform(CATransform3DConcat(scale, moveX)),
               CGAffineTransformConcat(CGAffineTransformMakeScale(2, 2), CGAffineTransformMakeTranslation(10, 0)));
    expectNear(CATransform3DGetAffineTransform(CATransform3DTranslate(scale, 10, 0, 0)),
               CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 2), 10, 0));
    expectNear(CATransform3DGetAffineTransform(CATransform3DScale(moveX, 2, 2, 1)),
               CGAffineTransformScale(CGAffineTransformMakeTranslation(10, 0), 2, 2));

    // A turn about z is the affine rotation; the axis need not be unit length.
    expectNear(CATransform3DGetAffineTransform(CATransform3DMakeRotation(0.4, 0, 0, 5)),
               CGAffineTransformMakeRotation(0.4));
    expectNear(CATransform3DGetAffineTransform(CATransform3DRotate(moveX, 0.4, 0, 0, 1)),
               CGAffineTransformRotate(CGAffineTransformMakeTranslation(10, 0), 0.4));
    EXPECT_TRUE(CATransform3DIsIdentity(CATransform3DMakeRotation(1, 0, 0, 0)));

    // A half turn about y mirrors x and z.
    const CATransform3D flip = CATransform3DMakeRotation(kPi, 0, 1, 0);
    EXPECT_NEAR(flip.m11, -1, kTransformTolerance);
    EXPECT_NEAR(flip.m22, 1, kTransformTolerance);
    EXPECT_NEAR(flip.m33, -1, kTransformTolerance);
}

TEST(CATransform3DTests, AffineRoundTripAndPerspective) {
    const CGAffineTransform affine = CGAffineTransformMake(1, 2, 3, 4, 5, 6);
    const CATransform3D lifted = CATransform3DMakeAffineTransform(affine);
    EXPECT_TRUE(CATransform3DIsAffine(lifted));
    EXPECT_EQ(CATransform3DGetAffineTransform(lifted), affine);

    struct Case {
        const char* name;
        CATransform3D t;
        bool affine;
    };
    CATransform3D perspective = CATransform3DIdentity;
    perspective.m34 = -0.002;
    const Case cases[] = {
        {"identity", CATransform3DIdentity, true},
        {"2D scale", CATransform3DMakeScale(0.8, 0.8, 1), true},
        {"z scale", CATransform3DMakeScale(0.8, 0.8, 0.5), false},
        {"z translation", CATransform3DMakeTranslation(0, 0, 1), false},
        {"perspective", perspective, false},
        {"turn about y", CATransform3DMakeRotation(0.5, 0, 1, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CATransform3DIsAffine(c.t), c.affine);
    }

    // The perspective term survives scaling as data.
    const CATransform3D card = CATransform3DScale(perspective, 0.9, 0.9, 1);
    EXPECT_DOUBLE_EQ(card.m34, -0.002);
    EXPECT_DOUBLE_EQ(card.m11, 0.9);
    EXPECT_TRUE(
        CATransform3DEqualToTransform(card, CATransform3DConcat(CATransform3DMakeScale(0.9, 0.9, 1), perspective)));
}

}  // namespace
