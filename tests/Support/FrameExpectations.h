// Frames compared as layout reads them: a frame that went through a layer's
// position and bounds differs from the sum it stands for in the last bits.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "Platform/CoreGraphics/UIGeometry.h"

// EXPECT_TRUE(RectsNear(view->frame(), CGRectMake(...))) shows both rects on a
// failure.
inline ::testing::AssertionResult RectsNear(CGRect actual, CGRect expected, CGFloat tolerance = 1e-9) {
    const bool near = std::fabs(actual.origin.x - expected.origin.x) <= tolerance &&
                      std::fabs(actual.origin.y - expected.origin.y) <= tolerance &&
                      std::fabs(actual.size.width - expected.size.width) <= tolerance &&
                      std::fabs(actual.size.height - expected.size.height) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << NSStringFromCGRect(actual) << " is not " << NSStringFromCGRect(expected);
}
