#include <gtest/gtest.h>

#include <cmath>

#include "Platform/CoreMedia/CMTime.h"

TEST(CMTime, ComparesAndAddsAcrossTimescalesAndKeepsItsSpecialValues) {
    EXPECT_EQ(CMTimeCompare(CMTimeMake(1, 2), CMTimeMake(300, 600)), 0);
    EXPECT_LT(CMTimeCompare(CMTimeMake(1, 3), CMTimeMake(1, 2)), 0);
    EXPECT_GT(CMTimeCompare(kCMTimePositiveInfinity, CMTimeMake(1LL << 40, 1)), 0);
    EXPECT_LT(CMTimeCompare(kCMTimeInvalid, kCMTimeNegativeInfinity), 0);
    const CMTime exact = CMTimeAdd(CMTimeMake(1, 3), CMTimeMake(1, 600));
    EXPECT_EQ(exact.timescale, 600);
    EXPECT_EQ(exact.value, 201);
    EXPECT_FALSE(exact.flags & kCMTimeFlags_HasBeenRounded);
    const CMTime sum = CMTimeAdd(CMTimeMake(1, 7), CMTimeMake(1, 600));
    EXPECT_EQ(sum.value, 87);
    EXPECT_TRUE(sum.flags & kCMTimeFlags_HasBeenRounded) << "1/7 is not a whole number of 1/600 s";
    EXPECT_TRUE(CMTIME_IS_POSITIVE_INFINITY(CMTimeAdd(kCMTimePositiveInfinity, CMTimeMake(5, 1))));
    EXPECT_TRUE(CMTIME_IS_INVALID(CMTimeSubtract(kCMTimePositiveInfinity, kCMTimePositiveInfinity)));
    EXPECT_TRUE(CMTIME_IS_INVALID(CMTimeMake(1, 0)));
    EXPECT_TRUE(std::isnan(CMTimeGetSeconds(kCMTimeIndefinite)));
    EXPECT_DOUBLE_EQ(CMTimeGetSeconds(CMTimeMakeWithSeconds(2.5, 1000000000)), 2.5);
    const CMTime rounded = CMTimeMakeWithSeconds(0.0001, 600);
    EXPECT_EQ(rounded.value, 0);
    EXPECT_TRUE(rounded.flags & kCMTimeFlags_HasBeenRounded);
    const CMTimeRange range = CMTimeRangeMake(CMTimeMake(1, 1), CMTimeMake(2, 1));
    EXPECT_TRUE(CMTimeRangeContainsTime(range, CMTimeMake(1, 1)));
    EXPECT_FALSE(CMTimeRangeContainsTime(range, CMTimeMake(3, 1)));
    EXPECT_EQ(CMTimeRangeGetEnd(range), CMTimeMake(3, 1));
}
