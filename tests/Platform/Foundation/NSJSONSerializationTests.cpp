#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSJSONSerialization.h"

namespace {

std::optional<std::string> write(const Json& value, NSJSONWritingOptions options = 0, NSErrorPtr* error = nullptr) {
    auto data = NSJSONSerialization::dataWithJSONObject(value, options, error);
    if (!data) return std::nullopt;
    return stringFromData(*data);
}

struct WriteCase {
    Json value;
    const char* expected;
};

struct FailingWrite {
    Json value;
    NSJSONWritingOptions options;
};

struct ReadCase {
    std::string text;
    NSJSONReadingOptions options;
    bool succeeds;
};

}  // namespace

TEST(NSJSONSerializationTest, ReadsObjectsAndArraysAndFragmentsOnlyWhenAllowed) {
    const ReadCase cases[] = {
        {R"({"a":1,"b":[true,null,"x"]})", 0, true},
        {"[1,2]", 0, true},
        {" \n[1]\t", 0, true},
        {"\xEF\xBB\xBF{\"bom\":1}", 0, true},
        {"1", 0, false},
        {"\"text\"", 0, false},
        {"null", 0, false},
        {"1", NSJSONReadingAllowFragments, true},
        {"\"text\"", NSJSONReadingAllowFragments, true},
        {"", 0, false},
        {"", NSJSONReadingAllowFragments, false},
        {"{", 0, false},
        {"[1] [2]", 0, false},
        {"[1],", 0, false},
        {"{'a':1}", 0, false},
        {"[NaN]", 0, false},
        {"[1e400]", 0, false},        // beyond a double
        {"[\"\xFF\"]", 0, false},     // not UTF-8
        {"[\"\\ud800\"]", 0, false},  // unpaired surrogate escape
        {"[\"\\ud83d\\ude00\"]", 0, true},
        {"[1,]", 0, false},
        {"// comment\n[1]", 0, false},
    };
    for (const auto& c : cases) {
        NSErrorPtr error;
        const auto value = NSJSONSerialization::JSONObjectWithData(c.text, c.options, &error);
        EXPECT_EQ(value.has_value(), c.succeeds) << c.text;
        if (c.succeeds) {
            EXPECT_EQ(error, nullptr) << c.text;
        } else {
            ASSERT_NE(error, nullptr) << c.text;
            EXPECT_EQ(error->code(), 3840);
            EXPECT_NE(error->localizedDescription().find("isn’t in the correct format"), std::string::npos) << c.text;
        }
    }
}

TEST(NSJSONSerializationTest, ReadsValuesFaithfully) {
    const auto value = NSJSONSerialization::JSONObjectWithData(
        dataFromString(R"({"s":"\u4e2d\u6587\/x","i":-12,"big":18446744073709551615,"f":0.5,"e":"\ud83d\ude00"})"));
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["s"], "中文/x");
    EXPECT_EQ((*value)["i"], -12);
    EXPECT_EQ((*value)["big"].get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_EQ((*value)["f"], 0.5);
    EXPECT_EQ((*value)["e"], "\xF0\x9F\x98\x80");
    EXPECT_EQ(NSJSONSerialization::JSONObjectWithData(R"({"a":1,"a":2})"), (Json{{"a", 2}}));  // the last one wins
}

TEST(NSJSONSerializationTest, RefusesTextNestedTooDeeply) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(NSJSONSerialization::JSONObjectWithData(nested(512)));
    NSErrorPtr error;
    EXPECT_FALSE(NSJSONSerialization::JSONObjectWithData(nested(513), 0, &error));
    EXPECT_NE(error, nullptr);
    // Brackets inside strings do not count.
    EXPECT_TRUE(NSJSONSerialization::JSONObjectWithData("[\"" + std::string(2000, '[') + "\"]"));
}

TEST(NSJSONSerializationTest, WritesCompactJSONAsTheDeviceDoes) {
    const WriteCase cases[] = {
        {Json{{"key", "value"}}, R"({"key":"value"})"},
        {Json{{"b", 1}, {"a", Json::array({1, 2.5, true, nullptr})}}, R"({"a":[1,2.5,true,null],"b":1})"},
        {Json{{"url", "http://a/b"}}, R"({"url":"http:\/\/a\/b"})"},
        {Json{{"t", "中文"}}, "{\"t\":\"中文\"}"},
        {Json{{"q", "\"\\\b\f\n\r\t\x01\x1f\x7f"}}, "{\"q\":\"\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\"}"},
        {Json::array({1.0, -0.0, 1e15, 1e20, 0.1, -3, 2.5e-8}), "[1,0,1000000000000000,1e+20,0.1,-3,2.5e-08]"},
        {Json::object(), "{}"},
        {Json::array(), "[]"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(write(value), expected) << value.dump();
    EXPECT_EQ(write(Json{{"url", "http://a/b"}}, NSJSONWritingWithoutEscapingSlashes), R"({"url":"http://a/b"})");
}

TEST(NSJSONSerializationTest, EscapesEveryNonASCIICharacterAsUTF16Units) {
    const WriteCase cases[] = {
        {Json{{"t", "中文"}}, R"({"t":"\u4e2d\u6587"})"},
        {Json{{"e", "\xF0\x9F\x98\x80"}}, R"({"e":"\ud83d\ude00"})"},
        {Json{{"é", "ü/x"}}, R"({"\u00e9":"\u00fc\/x"})"},
        {Json::array({"plain ascii", "\xEF\xBF\xBD"}), R"(["plain ascii","\ufffd"])"},
    };
    for (const auto& [value, expected] : cases) {
        const auto text = write(value, PlatformJSONWritingEscapeNonASCII);
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, expected);
        for (const char c : *text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        EXPECT_EQ(NSJSONSerialization::JSONObjectWithData(*text), value);  // reads back the same value
    }
}

TEST(NSJSONSerializationTest, PrettyPrintsWithTwoSpaceIndentation) {
    const Json value = {{"a", 1}, {"b", Json::array({true, Json::object()})}};
    EXPECT_EQ(write(value, NSJSONWritingPrettyPrinted), "{\n  \"a\" : 1,\n  \"b\" : [\n    true,\n    {}\n  ]\n}");
}

TEST(NSJSONSerializationTest, RefusesValuesJSONCannotHold) {
    const FailingWrite failing[] = {
        {Json("bare"), 0},
        {Json(1), 0},
        {Json(nullptr), 0},
        {Json::array({std::numeric_limits<double>::quiet_NaN()}), 0},
        {Json::array({std::numeric_limits<double>::infinity()}), 0},
        {Json::array({std::string("\xC0\xAF")}), 0},
        {Json{{std::string("\xFF"), 1}}, 0},
        {Json::array({Json::binary({1, 2})}), 0},
    };
    for (const auto& [value, options] : failing) {
        NSErrorPtr error;
        EXPECT_FALSE(write(value, options, &error)) << value.dump(-1, ' ', false, Json::error_handler_t::replace);
        ASSERT_NE(error, nullptr);
        EXPECT_NE(error->localizedDescription().find("correct format"), std::string::npos);
        EXPECT_FALSE(NSJSONSerialization::isValidJSONObject(value));
    }
    EXPECT_EQ(write(Json("bare/"), NSJSONWritingFragmentsAllowed), "\"bare\\/\"");
    EXPECT_EQ(write(Json(7), NSJSONWritingFragmentsAllowed), "7");
    EXPECT_TRUE(NSJSONSerialization::isValidJSONObject(Json{{"a", "b"}}));

    Json deep = Json::array();
    for (int i = 0; i < 600; ++i) deep = Json::array({deep});
    EXPECT_FALSE(write(deep));
}
