#include <gtest/gtest.h>

#include "Platform/Foundation/NSStringCompare.h"

namespace {

struct Comparison {
    const char* a;
    const char* b;
    NSComparisonResult expected;
};

}  // namespace

TEST(NSStringCompareTest, ComparesVersionsNumerically) {
    const Comparison cases[] = {
        {"8.10", "8.0", NSOrderedDescending},
        {"8.10", "8.9", NSOrderedDescending},
        {"10.0", "9.0", NSOrderedDescending},
        {"9.3", "9.0", NSOrderedDescending},
        {"7.1", "8.0", NSOrderedAscending},
        {"10.3", "8.0", NSOrderedDescending},
        {"9.3", "9.3.0", NSOrderedAscending},
        {"8.0", "8", NSOrderedDescending},
        {"9.3", "9.3", NSOrderedSame},
        {"1.2", "1.2.1", NSOrderedAscending},
        {"1.10", "1.9", NSOrderedDescending},
        {"1.01", "1.1", NSOrderedSame},
        {"2.0.10", "2.0.9", NSOrderedDescending},
        {"", "1", NSOrderedAscending},
        {"", "", NSOrderedSame},
        {"100000000000000000000", "99999999999999999999", NSOrderedDescending},  // beyond 64 bits
        {"1.0a", "1.0b", NSOrderedAscending},
        {"v10", "v9", NSOrderedDescending},
        {"8.10", "9.0", NSOrderedAscending},
        {"09.0", "9.0", NSOrderedSame},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(NSStringCompareTest, ComparesByCodeUnitWithoutOptions) {
    const Comparison cases[] = {
        {"8.10", "8.9", NSOrderedAscending},
        {"ABC", "abc", NSOrderedAscending},
        {"abc", "abd", NSOrderedAscending},
        {"ab", "abc", NSOrderedAscending},
        {"中", "a", NSOrderedDescending},
        // UTF-16 order: an astral character (surrogates D800-DFFF) sorts before U+FF01.
        {"\xF0\x9F\x98\x80", "\xEF\xBC\x81", NSOrderedAscending},
    };
    for (const auto& c : cases) EXPECT_EQ(compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(NSStringCompareTest, IgnoresCaseWhenAsked) {
    EXPECT_EQ(compare("ABC", "abc", NSCaseInsensitiveSearch), NSOrderedSame);
    // Simple case folding: "ß" stays one character and sorts after "s".
    EXPECT_EQ(compare("Straße", "STRASSE", NSCaseInsensitiveSearch), NSOrderedDescending);
    EXPECT_EQ(compare("Item10", "item9", NSCaseInsensitiveSearch | NSNumericSearch), NSOrderedDescending);
    EXPECT_EQ(compare("\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", NSCaseInsensitiveSearch), NSOrderedSame);  // Deseret
}

TEST(NSStringCompareTest, FindsTheFirstOccurrenceInsideTheRange) {
    struct Case {
        const char* text;
        const char* search;
        NSStringCompareOptions options;
        NSRange range;
        NSRange expected;
    };
    const NSRange all{0, NSNotFound};
    const NSRange none{NSNotFound, 0};
    const Case cases[] = {
        {"aAbA", "a", 0, all, {0, 1}},
        {"aAbA", "A", 0, all, {1, 1}},
        {"xAbA", "a", NSCaseInsensitiveSearch, all, {1, 1}},
        {"aAbA", "a", NSCaseInsensitiveSearch, {1, 3}, {1, 1}},
        {"aAbA", "ab", NSCaseInsensitiveSearch, {2, 2}, none},  // would cross the range's start
        {"abab", "ab", 0, {0, 3}, {0, 2}},
        {"xxab", "ab", 0, {0, 3}, none},                       // would cross the range's end
        {"长Ab王", "b王", 0, all, {2, 2}},                     // UTF-16 offsets
        {"😀Ab", "AB", NSCaseInsensitiveSearch, all, {2, 2}},   // a surrogate pair counts two
        {"ΣΑΣ", "σας", NSCaseInsensitiveSearch, all, {0, 3}},  // final sigma folds like σ
        {"abc", "", 0, all, none},
        {"abc", "c", 0, {7, 2}, none},  // a range past the end
        {"", "a", 0, all, none},
    };
    for (const auto& c : cases) {
        const NSRange found = rangeOfString(c.text, c.search, c.options, c.range);
        EXPECT_EQ(found.location, c.expected.location) << c.text << " / " << c.search;
        EXPECT_EQ(found.length, c.expected.length) << c.text << " / " << c.search;
    }
}
