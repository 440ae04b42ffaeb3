#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Web/WebPage/ZUNScriptLiteral.h"

namespace {

// Server texts put into a page script: each must read back as the same value
// and must not end the script's string or line on the way.
TEST(ZUNScriptLiteral, ServerTextsStayInsideTheirStrings) {
    struct Case {
        const char* name;
        Json value;
        std::string literal;
    } cases[] = {
        {"line separators", Json{{"name", "a\u2028b\u2029c"}}, R"({"name":"a\u2028b\u2029c"})"},
        {"quotes and breaks", Json{{"t", "\")\n;alert(1);//"}}, R"({"t":"\")\n;alert(1);//"})"},
        {"script end", Json{{"t", "</script><script>x()</script>"}}, R"({"t":"<\/script><script>x()<\/script>"})"},
        {"null and numbers", Json{{"extra", nullptr}, {"n", 3}}, R"({"extra":null,"n":3})"},
        {"plain text kept", Json("远征 PK"), "\"远征 PK\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string literal = ZUNScriptLiteralFromJSON(c.value);
        EXPECT_EQ(literal, c.literal);
        EXPECT_EQ(literal.find("\xE2\x80\xA8"), std::string::npos);
        EXPECT_EQ(literal.find("\xE2\x80\xA9"), std::string::npos);
        EXPECT_EQ(Json::parse(literal), c.value);
    }
}

TEST(ZUNScriptLiteral, BytesThatAreNotUTF8BecomeReplacementCharacters) {
    const std::string literal = ZUNScriptLiteralFromJSON(Json{{"t", std::string("a\xFF"
                                                                                "b")}});
    EXPECT_EQ(Json::parse(literal)["t"], "a\uFFFDb");
}

}  // namespace
