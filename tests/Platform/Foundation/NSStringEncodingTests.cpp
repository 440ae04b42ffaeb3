#include <gtest/gtest.h>

#include "Platform/Foundation/NSStringEncoding.h"
#include "PlatformTest.h"

namespace {

class NSStringEncodingTest : public PlatformTest {};

TEST_F(NSStringEncodingTest, LegacyEncodingsConvertBothWays) {
    struct Case {
        const char* text;
        NSData gb18030;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"abc", {'a', 'b', 'c'}},
        {"中文", {0xD6, 0xD0, 0xCE, 0xC4}},
        {"\xF0\x9F\x98\x80", {0x94, 0x39, 0xFC, 0x36}},  // beyond the BMP: four bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlatformDataFromString(c.text, "GB18030"), c.gb18030);
        EXPECT_EQ(PlatformStringFromData(c.gb18030, "GB18030"), std::optional<std::string>(c.text));
    }
    EXPECT_FALSE(PlatformDataFromString("\xFF", "GB18030").has_value());
    EXPECT_FALSE(PlatformStringFromData(NSData{0x81}, "GB18030").has_value());
    EXPECT_FALSE(PlatformDataFromString("a", "no-such-encoding").has_value());
}

}  // namespace
