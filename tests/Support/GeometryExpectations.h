#pragma once
// Expectations on rectangles, with both rectangles in the message.
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/CoreGraphics/UIGeometry.h"

// Each of origin and size within tolerance of expected (0: exactly equal); a
// null expected rectangle wants a null one.
inline void expectRectNear(CGRect actual, CGRect expected, double tolerance = 0) {
    if (CGRectIsNull(expected)) {
        EXPECT_TRUE(CGRectIsNull(actual)) << NSStringFromCGRect(actual) << " expected the null rectangle";
        return;
    }
    const bool near = tolerance == 0 ? actual == expected
                                     : std::abs(actual.origin.x - expected.origin.x) <= tolerance &&
                                           std::abs(actual.origin.y - expected.origin.y) <= tolerance &&
                                           std::abs(actual.size.width - expected.size.width) <= tolerance &&
                                           std::abs(actual.size.height - expected.size.height) <= tolerance;
    EXPECT_TRUE(near) << NSStringFromCGRect(actual) << " expected " << NSStringFromCGRect(expected) << " within "
                      << tolerance;
}
