#include "General/Base/HTTP/ZUNUnicodeEscapedJSONRequestSerializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "Platform/Foundation/NSJSONSerialization.h"
#include "TestBytes.h"

namespace {

NSData bytes(std::string_view text) {
    return NSData(text.begin(), text.end());
}

TEST(ZUNUnicodeEscapedJSONRequestSerializerTest, EscapesEveryNonASCIICharacter) {
    const ZUNUnicodeEscapedJSONRequestSerializer serializer;
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain {\"a\":\"\\u00e9\\n\"}", "plain {\"a\":\"\\u00e9\\n\"}"},
        {"中文", "\\u4e2d\\u6587"},
        {"\xC2\x80", "\\u0080"},
        {"\xC3\xA9", "\\u00e9"},
        {"\xDF\xBF", "\\u07ff"},
        {"\xE0\xA0\x80", "\\u0800"},
        {"\xEF\xBF\xBF", "\\uffff"},
        {"\xEF\xBF\xBD", "\\ufffd"},
        {"\xF0\x90\x80\x80", "\\ud800\\udc00"},
        {"\xF0\x9F\x98\x80", "\\ud83d\\ude00"},
        {"\xF4\x8F\xBF\xBF", "\\udbff\\udfff"},
        {"a中b\xF0\x9F\x98\x80"
         "c",
         "a\\u4e2db\\ud83d\\ude00c"},
        {std::string("nul\0x", 5), std::string("nul\0x", 5)},
    };
    // Alone (the end of the text is near: checked byte by byte) and inside
    // longer ASCII text (checked several bytes at a time).
    const std::string padding = "0123456789";
    for (const auto& c : cases) {
        const auto out = serializer.unicodeEscapedData(bytes(c.in));
        ASSERT_TRUE(out) << c.in;
        EXPECT_EQ(stringFromData(*out), c.out) << c.in;
        const auto padded = serializer.unicodeEscapedData(bytes(padding + c.in + padding));
        ASSERT_TRUE(padded) << c.in;
        EXPECT_EQ(stringFromData(*padded), padding + c.out + padding) << c.in;
    }
}

TEST(ZUNUnicodeEscapedJSONRequestSerializerTest, MalformedUTF8GivesNothing) {
    const ZUNUnicodeEscapedJSONRequestSerializer serializer;
    const std::string cases[] = {
        "\x80",                  // a continuation byte without a lead
        "ok\xBF",                // ... after ASCII
        "\xF8\x88\x80\x80\x80",  // five leading 1-bits
        "\xFF",
        "\xE4\xB8",  // runs past the end
        "\xF0\x9F\x98",
        "\xE4\x41\xAD",      // a continuation byte that is not one
        "\xC0\xAF",          // overlong "/"
        "\xE0\x80\xA2",      // overlong '"'
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(serializer.unicodeEscapedData(bytes(c))) << testing::PrintToString(c);
        EXPECT_FALSE(serializer.unicodeEscapedData(bytes("0123456789" + c + "0123456789")))
            << testing::PrintToString(c);
    }
}

TEST(ZUNUnicodeEscapedJSONRequestSerializerTest, OneCharacterAtATime) {
    const ZUNUnicodeEscapedJSONRequestSerializer serializer;
    const struct {
        std::string in;
        std::size_t length;
        std::optional<std::string> out;
    } cases[] = {
        {"A", 1, "A"},
        {"\x7F", 1, "\x7F"},
        {"\xC3\xA9", 1, std::nullopt},  // a lead byte alone
        {"\xC3\xA9", 2, "\\u00e9"},
        {"\xE4\xB8\xAD", 3, "\\u4e2d"},
        {"\xE4\xB8\xAD", 2, std::nullopt},  // length does not match the lead byte
        {"\xF0\x9F\x98\x80", 4, "\\ud83d\\ude00"},
        {"\xE4\x41\xAD", 3, std::nullopt},
        {"A", 0, std::nullopt},
        {"AAAAA", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto out = serializer.escapedOneUnicodeCharacterWithBytes(
            reinterpret_cast<const std::uint8_t*>(c.in.data()), c.length);
        EXPECT_EQ(out ? std::optional(stringFromData(*out)) : std::nullopt, c.out)
            << testing::PrintToString(c.in) << c.length;
    }
    EXPECT_FALSE(serializer.escapedOneUnicodeCharacterWithBytes(nullptr, 1));
}

TEST(ZUNUnicodeEscapedJSONRequestSerializerTest, BodiesAreEscapedQueriesAreNot) {
    const auto serializer = ZUNUnicodeEscapedJSONRequestSerializer::serializer();
    const Json parameters = {{"name", "中文"}, {"face", "\xF0\x9F\x98\x80"}};
    for (const char* method : {"POST", "PUT", "PATCH", "post"}) {
        const auto request = serializer->requestWithMethod(method, "http://127.0.0.1/x", parameters);
        ASSERT_TRUE(request && request->HTTPBody()) << method;
        const std::string body = stringFromData(*request->HTTPBody());
        EXPECT_EQ(body, R"({"face":"\ud83d\ude00","name":"\u4e2d\u6587"})") << method;
        EXPECT_EQ(NSJSONSerialization::JSONObjectWithData(body), parameters) << method;
        EXPECT_EQ(request->valueForHTTPHeaderField("Content-Type"), "application/json");
    }
    for (const char* method : {"GET", "HEAD", "DELETE", "delete"}) {
        const auto request = serializer->requestWithMethod(method, "http://127.0.0.1/x", parameters);
        ASSERT_TRUE(request) << method;
        EXPECT_FALSE(request->HTTPBody()) << method;
        EXPECT_EQ(request->URL()->query(), "face=%F0%9F%98%80&name=%E4%B8%AD%E6%96%87") << method;
    }
    const auto empty = serializer->requestWithMethod("POST", "http://127.0.0.1/x", nullptr);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->HTTPBody());
}

}  // namespace
