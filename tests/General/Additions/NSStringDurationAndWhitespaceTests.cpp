#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "General/Additions/NSString+Duration.h"
#include "General/Additions/NSString+whitespace.h"
#include "General/Additions/UIDeviceHardware.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"

namespace {

TEST(NSStringDurationTest, DurationTable) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"},        {59, "00:59"},         {61, "01:01"},  {3599, "59:59"},     {3600, "1:00:00"},
        {36125, "10:02:05"}, {360000, "100:00:00"}, {-5, "-00:05"}, {-3661, "-1:01:01"},
    };
    for (const auto& [seconds, expected] : cases) EXPECT_EQ(getDuration(seconds), expected) << seconds;
    EXPECT_EQ(getDuration(INT64_MIN).substr(0, 1), "-");
}

TEST(NSStringDurationTest, DurationReadsNumbersAndNumericTexts) {
    const std::pair<Json, const char*> cases[] = {
        {Json(61), "01:01"},       {Json(61.9), "01:01"},   {Json("3600"), "1:00:00"},
        {Json(" 59abc"), "00:59"}, {Json("abc"), "00:00"},  {Json(nullptr), "00:00"},
        {Json::array(), "00:00"},  {Json("-61"), "-01:01"}, {Json(3600u), "1:00:00"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(getDuration(value), expected) << value.dump();
}

TEST(NSStringWhitespaceTest, Patterns) {
    EXPECT_EQ(repeatNewlineWithCount(3), "(\n){3,}");
    EXPECT_EQ(startWithNewlinePattern(), "^(\n){1,}");
    EXPECT_EQ(repeatNewline(), "(\n){2,}");
}

TEST(NSStringWhitespaceTest, CleaningTable) {
    struct Case {
        const char* input;
        const char* expected;
        std::optional<std::string> expectedEx;
    };
    const Case cases[] = {
        {"\n\na\n\n\nb  ", "a\nb", "a\nb"}, {" \n \n ", " \n \n ", std::nullopt}, {"", "", ""},
        {"a\nb", "a\nb", "a\nb"},           {"  a \n\n b", "a \n b", "a \n b"},   {"\n\n\n", "\n\n\n", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deleteWhitespaceAndNewline(c.input), c.expected) << c.input;
        EXPECT_EQ(deleteWhitespaceAndNewlineEx(c.input), c.expectedEx) << c.input;
    }
}

class UIDeviceHardwareTest : public PlatformTest {};

TEST_F(UIDeviceHardwareTest, ModelNameTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone7,2", "iPhone 6"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone1,1", "iPhone 1G"},
        {"iPod5,1", "iPod Touch 5G"},
        {"iPad2,4", "iPad 2"},
        {"iPad5,4", "iPad Air 2 (WiFi/Cellular)"},
        {"iPad4,5", "iPad Mini Retina (WiFi/Cellular)"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
        {"iPhone8,1", "iPhone8,1"},
        {"", ""},
    };
    for (const auto& [identifier, name] : cases) {
        PlatformDevice::setMachineIdentifier(identifier);
        EXPECT_EQ(UIDeviceHardware::platform(), identifier);
        EXPECT_EQ(UIDeviceHardware::platformString(), name) << identifier;
    }
}

}  // namespace
