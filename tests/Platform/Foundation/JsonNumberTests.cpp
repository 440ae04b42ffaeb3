#include "PlatformTest.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformNumberText.h"

namespace {

constexpr std::int64_t kJsonMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kJsonMin = std::numeric_limits<std::int64_t>::min();

struct JsonNumberCase {
    const char* what;
    Json value;
    bool isNumber;
    std::optional<double> real;
    std::optional<std::int64_t> integer;
    std::int64_t integerValue;
    double doubleValue;
    bool boolValue;
    std::optional<std::string> decimalText;
};

}  // namespace

TEST(JsonNumberTest, EveryKindOfValueReadsTheSameEverywhere) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::optional<double> noReal;
    const std::optional<std::int64_t> noInteger;
    const std::optional<std::string> noText;
    const JsonNumberCase cases[] = {
        // Texts: the device's NSString readings; never numbers.
        {"digits", "12", false, noReal, noInteger, 12, 12, true, noText},
        {"blanks around", " \t12 \n", false, noReal, noInteger, 12, 12, true, noText},
        {"leading number", "  -7.9kg ", false, noReal, noInteger, -7, -7.9, true, noText},
        {"exponent", "1e3", false, noReal, noInteger, 1, 1000, true, noText},
        {"empty", "", false, noReal, noInteger, 0, 0, false, noText},
        {"words", "YES", false, noReal, noInteger, 0, 0, true, noText},
        {"NaN text", "NaN", false, noReal, noInteger, 0, 0, false, noText},
        {"infinity text", "-inf", false, noReal, noInteger, 0, 0, false, noText},
        {"hexadecimal", "0x1A", false, noReal, noInteger, 0, 0, false, noText},
        {"real beyond doubles", "1e400", false, noReal, noInteger, 1, 0, true, noText},
        {"20 digits", "18446744073709551616", false, noReal, noInteger, kJsonMax, 18446744073709551616.0, true, noText},
        {"20 digits negative", "-20000000000000000000", false, noReal, noInteger, kJsonMin, -2e19, true, noText},
        // Booleans count as numbers.
        {"true", true, true, 1.0, 1, 1, 1, true, "1"},
        {"false", false, true, 0.0, 0, 0, 0, false, "0"},
        // Integers.
        {"zero", 0, true, 0.0, 0, 0, 0, false, "0"},
        {"negative", -3, true, -3.0, -3, -3, -3, true, "-3"},
        {"largest", kJsonMax, true, 9223372036854775807.0, kJsonMax, kJsonMax, 9223372036854775807.0, true,
         "9223372036854775807"},
        {"unsigned beyond", std::uint64_t{18446744073709551615u}, true, 18446744073709551615.0, noInteger, kJsonMax,
         18446744073709551615.0, true, "18446744073709551615"},
        // Reals.
        {"whole real", 12.0, true, 12.0, 12, 12, 12, true, "12"},
        {"fraction", -7.9, true, -7.9, -7, -7, -7.9, true, "-7.9"},
        {"half", 0.5, true, 0.5, 0, 0, 0.5, true, "0.5"},
        {"1e17", 1e17, true, 1e17, 100000000000000000, 100000000000000000, 1e17, true, "100000000000000000"},
        {"1e20", 1e20, true, 1e20, noInteger, kJsonMax, 1e20, true, "1e+20"},
        {"-1e20", -1e20, true, -1e20, noInteger, kJsonMin, -1e20, true, "-1e+20"},
        // A real of -2^63 may stand for a value below the range: no exact integer.
        {"-2^63", -9223372036854775808.0, true, -9223372036854775808.0, noInteger, kJsonMin, -9223372036854775808.0,
         true, "-9223372036854775808"},
        {"just below -2^63 read from JSON", Json::parse("-9223372036854775809"), true, -9223372036854775808.0,
         noInteger, kJsonMin, -9223372036854775808.0, true, "-9223372036854775808"},
        {"-2^63 as an integer read from JSON", Json::parse("-9223372036854775808"), true, -9223372036854775808.0,
         kJsonMin, kJsonMin, -9223372036854775808.0, true, "-9223372036854775808"},
        {"just above -2^63", -9223372036854773760.0, true, -9223372036854773760.0, -9223372036854773760,
         -9223372036854773760, -9223372036854773760.0, true, "-9223372036854773760"},
        {"2^63", 9223372036854775808.0, true, 9223372036854775808.0, noInteger, kJsonMax, 9223372036854775808.0, true,
         "9223372036854775808"},  // beyond the range: the shortest text, here in full
        {"21 digits read from JSON", Json::parse("100000000000000000000"), true, 1e20, noInteger, kJsonMax, 1e20, true,
         "1e+20"},
        // Values only code can make.
        {"NaN", nan, true, noReal, noInteger, 0, 0, false, noText},
        {"infinity", inf, true, noReal, noInteger, kJsonMax, 0, true, noText},
        {"-infinity", -inf, true, noReal, noInteger, kJsonMin, 0, true, noText},
        // Nothing else is a number.
        {"null", nullptr, false, noReal, noInteger, 0, 0, false, noText},
        {"array", Json::array({1}), false, noReal, noInteger, 0, 0, false, noText},
        {"object", Json{{"a", 1}}, false, noReal, noInteger, 0, 0, false, noText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JsonNumber::isNumber(c.value), c.isNumber);
        EXPECT_EQ(JsonNumber::real(c.value), c.real);
        EXPECT_EQ(JsonNumber::integer(c.value), c.integer);
        EXPECT_EQ(JsonNumber::integerValue(c.value), c.integerValue);
        EXPECT_EQ(JsonNumber::doubleValue(c.value), c.doubleValue);
        EXPECT_EQ(JsonNumber::boolValue(c.value), c.boolValue);
        EXPECT_EQ(JsonNumber::decimalText(c.value), c.decimalText);
    }
}

TEST(JsonNumberTest, CountsAreWholeAndNeverNegative) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const std::pair<Json, std::uint64_t> cases[] = {
        {Json(12), 12},
        {Json(-3), 0},
        {Json(std::uint64_t{18446744073709551615u}), kMost},
        {Json(7.9), 7},
        {Json(-0.5), 0},
        {Json(-1e20), 0},
        {Json(1e19), 10000000000000000000u},
        {Json(18446744073709549568.0), 18446744073709549568u},  // the largest double below 2^64
        {Json(18446744073709551616.0), kMost},
        {Json(1e20), kMost},
        {Json(1e308), kMost},
        {Json(std::numeric_limits<double>::quiet_NaN()), 0},
        {Json(std::numeric_limits<double>::infinity()), kMost},
        {Json(true), 0},
        {Json("12"), 0},
        {Json(), 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(JsonNumber::count(value), expected) << value.dump();
}

TEST(JsonNumberTest, RealsBecomeIntegersWithoutOverflow) {
    const std::pair<double, std::int64_t> cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {9.2e18, 9200000000000000000},
        {9223372036854774784.0, 9223372036854774784},  // the largest double below 2^63
        {9223372036854775808.0, kJsonMax},
        {-9223372036854777856.0, kJsonMin},  // the next double below -2^63
        {1e300, kJsonMax},
        {-std::numeric_limits<double>::infinity(), kJsonMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [real, expected] : cases) {
        EXPECT_EQ(JsonNumber::integerFromReal(real), expected) << real;
    }
}

TEST(JsonNumberTest, TextsReadTheirLeadingReal) {
    const std::pair<const char*, double> cases[] = {
        {"2.5", 2.5}, {"  -1e3x", -1000}, {".5", 0.5},  {"+.5e1", 5}, {"7.", 7},          {"1e", 1},        {"1e+", 1},
        {"-", 0},     {".", 0},           {"e5", 0},    {"abc", 0},   {"nan", 0},         {"Infinity", 0},  {"0x10", 0},
        {"1e400", 0}, {"1e-400", 0},      {"\v\f3", 3}, {"- 3", 0},   {" -2.50元", -2.5}, {"007.25", 7.25},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(PlatformNumberText::doubleValue(text), expected) << '"' << text << '"';
    }
}
