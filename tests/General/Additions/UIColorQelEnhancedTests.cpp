/*
 * Checks the helpers that build colours from hexadecimal text or numbers, pick random ones, and
 * work out the result of painting one colour over another. Expected channels are bytes divided by
 * 255, or a whole colour made with colorWithRed and compared by value. The last test runs on the
 * PlatformTest fixture and compares pointers, since there the same object has to come back.
 */
#include <gtest/gtest.h>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

struct HexCase {
    const char* text;
    int red, green, blue;
};

// Digits fill the number from its low end: "fff" is 0x000FFF, so red is 0, green 15 and blue 255.
// Reading ends at the first character that is no hexadecimal digit, so "#12zz34" gives 0x12 = 18,
// all of it in blue.
TEST(UIColorQelEnhanced, ColorWithHexStringReadsOneHexadecimalNumber) {
    const HexCase cases[] = {
        {"#101317", 16, 19, 23},
        {"101317", 16, 19, 23},
        {"##FA893B", 250, 137, 59},
        {"0xff0000", 255, 0, 0},
        {"#0X00ff00", 0, 255, 0},
        {"", 0, 0, 0},
        {"#", 0, 0, 0},
        {"zz", 0, 0, 0},
        {"fff", 0, 15, 255},
        {"80FF0000", 255, 0, 0},       // the first two of eight digits drop out
        {"123456789", 255, 255, 255},  // beyond 32 bits: all ones
        {"#12zz34", 0, 0, 18},
        {" #101317", 0, 0, 0},  // nothing but "#" is skipped
        {"#272C2F", 39, 44, 47},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto color = colorWithHexString(c.text);
        EXPECT_EQ(color->space(), UIColor::Space::RGB);
        EXPECT_DOUBLE_EQ(color->red(), c.red / 255.0);
        EXPECT_DOUBLE_EQ(color->green(), c.green / 255.0);
        EXPECT_DOUBLE_EQ(color->blue(), c.blue / 255.0);
        EXPECT_EQ(color->alpha(), 1);
    }
    EXPECT_EQ(colorWithHexString("#101317", 0.6)->alpha(), 0.6);
    EXPECT_EQ(*colorWithHexString("nothing", 0.3), *UIColor::colorWithRed(0, 0, 0, 0.3));
}

TEST(UIColorQelEnhanced, ColorWithHexTakesTheLowThreeBytes) {
    EXPECT_EQ(*colorWithHex(0xFFFFFF), *UIColor::colorWithRed(1, 1, 1, 1));
    // The top byte 0xAB is dropped and not read as alpha; opacity is 1 unless the second argument
    // sets it.
    EXPECT_EQ(*colorWithHex(0xAB000000), *UIColor::colorWithRed(0, 0, 0, 1));
    EXPECT_EQ(*colorWithHex(0x5591DE, 0.5), *UIColor::colorWithRed(0x55 / 255.0, 0x91 / 255.0, 0xDE / 255.0, 0.5));
}

TEST(UIColorQelEnhanced, RandomSolidColorsAreOpaqueAndNeverWhite) {
    // A random result has no fixed expected value, so 200 draws are each held to the two rules.
    for (int i = 0; i < 200; ++i) {
        auto color = randomSolidColor();
        EXPECT_EQ(color->alpha(), 1);
        EXPECT_FALSE(color->red() == 1 && color->green() == 1 && color->blue() == 1);
    }
}

TEST(UIColorQelEnhanced, ColorCoveredWithColorGivesThePaintedPixel) {
    auto red = UIColor::colorWithRed(1, 0, 0, 1);
    auto halfBlue = UIColor::colorWithRed(0, 0, 1, 0.5);
    // Half-transparent blue over opaque red mixes to 0.5 of each and stays opaque. Copy mode
    // discards the red beneath, so the alpha of 0.5 remains.
    auto normal = colorCoveredWithColor(*red, *halfBlue);
    EXPECT_NEAR(normal->red(), 0.5, 0.01);
    EXPECT_NEAR(normal->blue(), 0.5, 0.01);
    EXPECT_NEAR(normal->alpha(), 1, 0.01);
    auto copied = colorCoveredWithColor(*red, *halfBlue, kCGBlendModeCopy);
    EXPECT_NEAR(copied->red(), 0, 0.01);
    EXPECT_NEAR(copied->blue(), 0.5, 0.01);  // premultiplied
    EXPECT_NEAR(copied->alpha(), 0.5, 0.01);
}

class HomePageTabColor : public PlatformTest {};

TEST_F(HomePageTabColor, IsOnePatternOfTheBundleImage) {
    const auto color = homePageTabColor();
    ASSERT_TRUE(color);
    EXPECT_EQ(color->space(), UIColor::Space::Pattern);
    EXPECT_EQ(color->patternImage(), UIImage::imageNamed("home_navigation_tab_bg"));
    EXPECT_EQ(homePageTabColor(), color) << "made once";
}

}  // namespace
