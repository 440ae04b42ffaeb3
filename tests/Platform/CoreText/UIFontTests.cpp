#include <gtest/gtest.h>

#include <cmath>

#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIFont.h"

namespace {

struct MetricsCase {
    const char* label;
    std::shared_ptr<UIFont> font;
    const char* name;
    CGFloat ascender, descender, leading, lineHeight, capHeight, xHeight;
};

TEST(UIFontTest, SyntheticMetricsOfEachFace) {
    const MetricsCase cases[] = {
        {"system", UIFont::systemFontOfSize(20), ".SFUIText", 19, -5, 0, 24, 14, 10},
        {"bold system", UIFont::boldSystemFontOfSize(20), ".SFUIText-Bold", 19, -5, 0, 24, 14, 10},
        {"monospaced digits", UIFont::monospacedDigitSystemFontOfSize(20, UIFontWeightRegular),
         ".SFUIText-MonospacedDigit", 19, -5, 0, 24, 14, 10},
        {"semibold", UIFont::systemFontOfSize(20, UIFontWeightSemibold), ".SFUIText-Semibold", 19, -5, 0, 24, 14, 10},
        {"named font has a line gap", UIFont::fontWithName("Helvetica", 20), "Helvetica", 19, -5, 1, 25, 14, 10},
        {"family name resolves", UIFont::fontWithName("Menlo", 20), "Menlo-Regular", 19, -5, 1, 25, 14, 10},
        {"CJK face without line gap", UIFont::fontWithName("PingFang SC", 20), "PingFangSC-Regular", 19, -5, 0, 24, 14,
         10},
        {"rounded to 1/64 point", UIFont::systemFontOfSize(14), ".SFUIText", 851.0 / 64, -3.5, 0, 851.0 / 64 + 3.5,
         627.0 / 64, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.font, nullptr);
        EXPECT_EQ(c.font->fontName(), c.name);
        EXPECT_EQ(c.font->ascender(), c.ascender);
        EXPECT_EQ(c.font->descender(), c.descender);
        EXPECT_EQ(c.font->leading(), c.leading);
        EXPECT_EQ(c.font->lineHeight(), c.lineHeight);
        EXPECT_EQ(c.font->capHeight(), c.capHeight);
        EXPECT_EQ(c.font->xHeight(), c.xHeight);
    }
}

TEST(UIFontTest, MetricsOfFractionalSizesAreWholeSixtyFourths) {
    for (CGFloat size : {15.11111111111111, 12.444444444444445, 104.0 / 9, 375.0 * 28 / 720}) {
        const auto font = UIFont::systemFontOfSize(size);
        for (CGFloat v : {font->ascender(), font->descender(), font->lineHeight(),
                          font->advanceForGlyphClass(PlatformGlyphClass::Lower),
                          font->advanceForGlyphClass(PlatformGlyphClass::FullWidth)}) {
            EXPECT_EQ(v * 64, std::round(v * 64)) << size;
        }
    }
}

struct WidthCase {
    const char* label;
    std::shared_ptr<UIFont> font;
    const char* text;
    CGFloat width;
};

TEST(UIFontTest, AdvancesFollowCharacterClasses) {
    const auto regular = UIFont::systemFontOfSize(20);
    const auto bold = UIFont::boldSystemFontOfSize(20);
    const auto digits = UIFont::monospacedDigitSystemFontOfSize(20, UIFontWeightRegular);
    const auto menlo = UIFont::fontWithName("Menlo", 20);
    const WidthCase cases[] = {
        {"lower-case letters", regular, "abc", 33},
        {"bold letters", bold, "abc", 36},
        {"upper-case letters", regular, "AB", 26},
        {"wide letters", regular, "mW", 34},
        {"narrow letters", regular, "il", 2 * 358.0 / 64},
        {"space", regular, "a b", 27},
        {"tab is four spaces", regular, "\t", 20},
        {"digits, 1 narrower", regular, "10", 20},
        {"monospaced digits", digits, "10", 22},
        {"symbols", regular, "+-", 18},
        {"monospaced font", menlo, "iW ", 36},
        {"CJK ideographs", regular, "中文", 40},
        {"kana and Hangul", regular, "かな한", 60},
        {"full-width forms", regular, "ＡＢ", 40},
        {"ideographic space", regular, "\u3000", 20},
        {"CJK in bold", bold, "中", 20},
        {"other letters", regular, "éß", 22},
        {"combining mark joins its base", regular, "e\u0301", 11},
        {"zero-width space", regular, "\u200b", 0},
        {"emoji", regular, "😀", 24},
        {"emoji with skin tone", regular, "👍🏽", 24},
        {"ZWJ family counts once", regular, "👨‍👩‍👧", 24},
        {"flags", regular, "🇨🇳🇯🇵", 48},
        {"keycap", regular, "1️⃣", 24},
        {"text-style symbol stays text", regular, "©", 11},
        {"text symbol with VS16 is emoji", regular, "☺️", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(sizeWithAttributes(c.text, {{NSFontAttributeName, c.font}}).width, c.width);
    }
}

TEST(UIFontTest, UnknownNamesGiveNoFont) {
    EXPECT_EQ(UIFont::fontWithName("NoSuchFont-Regular", 14), nullptr);
    EXPECT_EQ(UIFont::fontWithName("", 14), nullptr);
    EXPECT_EQ(UIFont::fontWithName(".SFUIText-Nonsense", 14), nullptr);
}

TEST(UIFontTest, FontNamesLeadBackToTheSameFont) {
    const std::shared_ptr<UIFont> fonts[] = {
        UIFont::systemFontOfSize(13),
        UIFont::boldSystemFontOfSize(13),
        UIFont::systemFontOfSize(13, UIFontWeightLight),
        UIFont::systemFontOfSize(13, UIFontWeightMedium),
        UIFont::monospacedDigitSystemFontOfSize(13, UIFontWeightBold),
        UIFont::fontWithName("Courier", 13),
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font->fontName());
        const auto again = UIFont::fontWithName(font->fontName(), 13);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->isEqual(*font));
        EXPECT_EQ(again->advanceForGlyphClass(PlatformGlyphClass::DigitOne),
                  font->advanceForGlyphClass(PlatformGlyphClass::DigitOne));
        EXPECT_EQ(again->advanceForGlyphClass(PlatformGlyphClass::Lower),
                  font->advanceForGlyphClass(PlatformGlyphClass::Lower));
    }
}

TEST(UIFontTest, FontWithSizeKeepsTheFace) {
    const auto bold = UIFont::boldSystemFontOfSize(10)->fontWithSize(20);
    EXPECT_EQ(bold->fontName(), ".SFUIText-Bold");
    EXPECT_EQ(bold->pointSize(), 20);
    EXPECT_EQ(bold->advanceForGlyphClass(PlatformGlyphClass::Lower), 12);
    EXPECT_FALSE(bold->isEqual(*UIFont::boldSystemFontOfSize(10)));
    EXPECT_TRUE(bold->isEqual(*UIFont::boldSystemFontOfSize(20)));
}

TEST(UIFontTest, WeightsFromSemiboldUp) {
    EXPECT_EQ(UIFont::systemFontOfSize(20, UIFontWeightMedium)->advanceForGlyphClass(PlatformGlyphClass::Lower), 11);
    EXPECT_EQ(UIFont::systemFontOfSize(20, UIFontWeightSemibold)->advanceForGlyphClass(PlatformGlyphClass::Lower), 12);
    EXPECT_EQ(UIFont::systemFontOfSize(20, UIFontWeightBlack)->fontName(), ".SFUIText-Bold");
    EXPECT_EQ(UIFont::systemFontOfSize(20, std::nan(""))->fontName(), ".SFUIText");
}

TEST(UIFontTest, UnusableSizesBecomeZero) {
    for (CGFloat size : {-3.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        const auto font = UIFont::systemFontOfSize(size);
        EXPECT_EQ(font->pointSize(), 0);
        EXPECT_EQ(font->lineHeight(), 0);
    }
}

TEST(UIFontTest, DefaultFontIsHelveticaTwelve) {
    EXPECT_EQ(UIFont::defaultFont()->fontName(), "Helvetica");
    EXPECT_EQ(UIFont::defaultFont()->pointSize(), 12);
}

}  // namespace
