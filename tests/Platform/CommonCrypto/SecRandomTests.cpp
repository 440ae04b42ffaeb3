#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "Platform/CommonCrypto/SecRandom.h"

TEST(SecRandomTest, CopyBytesGivesTheCountAskedFor) {
    for (const std::size_t count : {0, 1, 16, 1000}) {
        SCOPED_TRACE(count);
        const auto bytes = SecRandomCopyBytes(count);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), count);
    }
    // Two 16-byte keys agree with probability 2^-128.
    EXPECT_NE(*SecRandomCopyBytes(16), *SecRandomCopyBytes(16));
}

TEST(SecRandomTest, UniformDrawsStayInRangeAndCoverIt) {
    // Missing one of ten values in 10,000 draws has a probability near 10^-456.
    std::array<int, 10> seen{};
    for (int i = 0; i < 10000; ++i) {
        const std::uint32_t value = arc4random_uniform(10);
        ASSERT_LT(value, 10u);
        ++seen[value];
    }
    for (std::size_t value = 0; value < seen.size(); ++value) {
        EXPECT_GT(seen[value], 0) << value;
    }
    // The alphabet of random request texts has 62 characters.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LT(arc4random_uniform(62), 62u);
    }
}

TEST(SecRandomTest, DegenerateUpperBoundsGiveZero) {
    EXPECT_EQ(arc4random_uniform(0), 0u);
    EXPECT_EQ(arc4random_uniform(1), 0u);
}
