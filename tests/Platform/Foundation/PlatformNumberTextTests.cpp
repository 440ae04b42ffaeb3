/*
 * Checks how PlatformNumberText turns text into numbers and back. Integers are read leniently
 * (leading digits count, the range limits cap the result), strictly (the whole text or nothing)
 * and by a scan that also reports where it stopped. One table goes through the lenient and strict
 * readers side by side, so each row shows where they part. Reals are read strictly and must
 * survive a round trip through their written form.
 */
#include "PlatformTest.h"

#include <cmath>
#include <limits>
#include <optional>

#include "Platform/Foundation/PlatformNumberText.h"

namespace {

// The lenient read and the scan stop at these limits when the digits go beyond them; the strict
// read gives nullopt instead.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

TEST(PlatformNumberTextTest, ReadsIntegersAndBooleansFromText) {
    struct Case {
        const char* text;
        std::int64_t integerValue;                 // the device's integerValue / longLongValue
        std::optional<std::int64_t> strict;        // the whole text, sign and blanks allowed
        std::optional<std::int64_t> strictDigits;  // the whole text, digits only
        // Not the same as integerValue != 0: "yes" and "True" have the integer value 0 but count
        // as true.
        bool boolValue;
    };
    // "12abc" shows the split: the lenient read stops at the a and keeps 12, the strict reads
    // refuse the text for what is left over. 18446744073709551620 is 2^64 + 4, so arithmetic that
    // wrapped around would answer 4 where kMax is expected.
    const Case cases[] = {
        {"42", 42, 42, 42, true},
        {"0", 0, 0, 0, false},
        {"", 0, std::nullopt, std::nullopt, false},
        {"   ", 0, std::nullopt, std::nullopt, false},
        {"-7", -7, -7, std::nullopt, true},
        {"+5", 5, 5, std::nullopt, true},
        {"-0", 0, 0, std::nullopt, false},
        {"+", 0, std::nullopt, std::nullopt, false},
        {"- 5", 0, std::nullopt, std::nullopt, false},
        {"+-5", 0, std::nullopt, std::nullopt, false},
        {" \t\n 12 \r\n", 12, 12, std::nullopt, true},
        {"007", 7, 7, 7, true},
        {"000", 0, 0, 0, false},
        {"-02", -2, -2, std::nullopt, true},
        {"12abc", 12, std::nullopt, std::nullopt, true},
        {"3.9", 3, std::nullopt, std::nullopt, true},
        {"1e3", 1, std::nullopt, std::nullopt, true},
        {"0x10", 0, std::nullopt, std::nullopt, false},
        {"abc", 0, std::nullopt, std::nullopt, false},
        {"yes", 0, std::nullopt, std::nullopt, true},
        {"True", 0, std::nullopt, std::nullopt, true},
        {"no", 0, std::nullopt, std::nullopt, false},
        {"\xEF\xBC\x91", 0, std::nullopt, std::nullopt, false},  // a full-width digit is no digit
        // 19 digits: the edges of the 64-bit range.
        {"9223372036854775807", kMax, kMax, kMax, true},
        {"-9223372036854775808", kMin, kMin, std::nullopt, true},
        {"9223372036854775808", kMax, std::nullopt, std::nullopt, true},
        {"-9223372036854775809", kMin, std::nullopt, std::nullopt, true},
        {"0009223372036854775807", kMax, kMax, kMax, true},
        // 20 digits saturate, never wrap around.
        {"18446744073709551620", kMax, std::nullopt, std::nullopt, true},
        {"20000000000000000000", kMax, std::nullopt, std::nullopt, true},
        {"-20000000000000000000", kMin, std::nullopt, std::nullopt, true},
        {"99999999999999999999999999 and more", kMax, std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlatformNumberText::integerValue(c.text), c.integerValue) << '"' << c.text << '"';
        EXPECT_EQ(PlatformNumberText::integerFromText(c.text, true, true), c.strict) << '"' << c.text << '"';
        // With signs off, even "-0" and "+5" are refused, though their values would fit.
        EXPECT_EQ(PlatformNumberText::integerFromText(c.text, false), c.strictDigits) << '"' << c.text << '"';
        EXPECT_EQ(PlatformNumberText::boolValue(c.text), c.boolValue) << '"' << c.text << '"';
    }
    // Without allowBlanks, blanks make the text no integer.
    EXPECT_EQ(PlatformNumberText::integerFromText(" 12"), std::nullopt);
}

TEST(PlatformNumberTextTest, ScanReportsWhereTheDigitsEndAndOverflow) {
    // Index 9 is the first digit of 200. The digits fill 9 to 11, so end is 12, one past the last
    // digit.
    const auto scan = PlatformNumberText::scanInteger("HTTP/1.1 200 OK", 9, false);
    EXPECT_TRUE(scan.hasDigits);
    EXPECT_EQ(scan.value, 200);
    EXPECT_EQ(scan.end, 12u);
    EXPECT_FALSE(scan.overflowed);

    // The scan starts on the minus sign with signs not allowed: it reads no digit, and end stays
    // at the start.
    const auto none = PlatformNumberText::scanInteger("x-5", 1, false);
    EXPECT_FALSE(none.hasDigits);
    EXPECT_EQ(none.end, 1u);

    // By default the scan starts at index 0 and takes a sign. The minus and twenty digits make 21
    // characters: the scan runs on to the x after the value has overflowed, so end marks the end
    // of the number and not the place where the range ran out.
    const auto huge = PlatformNumberText::scanInteger("-99999999999999999999x");
    EXPECT_TRUE(huge.overflowed);
    EXPECT_EQ(huge.value, kMin);
    EXPECT_EQ(huge.end, 21u);
}

TEST(PlatformNumberTextTest, ReadsAndWritesReals) {
    // An empty optional means refused. strtod would take inf, nan and 0x1p3, and 1e400 is beyond
    // the largest double; none of them may come through as a value.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1", 1.0},    {"-2.5", -2.5}, {"+.5", 0.5}, {" 3 ", 3.0},  {"1e-3", 0.001}, {"", {}},    {"+", {}},
        {"1.2.3", {}}, {"inf", {}},    {"nan", {}},  {"0x1p3", {}}, {"1e400", {}},   {"+-1", {}}, {"12abc", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(PlatformNumberText::realFromText(text), expected) << '"' << text << '"';
    }
    // The comparison is exact on purpose: the text must carry enough digits to give back the very
    // same double.
    for (const double value :
         {0.1, 1.0 / 3.0, -0.0, 1e300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
        const auto back = PlatformNumberText::realFromText(PlatformNumberText::realText(value));
        ASSERT_TRUE(back) << value;
        EXPECT_EQ(*back, value);
        // -0.0 == 0.0 holds, so only signbit notices a lost minus sign.
        EXPECT_EQ(std::signbit(*back), std::signbit(value));
    }
    // 0.10000000000000001 would pass the round trip too; this line asks for the short form.
    EXPECT_EQ(PlatformNumberText::realText(0.1), "0.1");
}
