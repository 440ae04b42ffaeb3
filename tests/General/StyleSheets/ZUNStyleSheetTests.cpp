#include <gtest/gtest.h>

#include <cmath>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"

namespace {

struct StyleSheetScreenProfile {
    CGFloat width, height, scale;
};

class ZUNStyleSheetValues : public PlatformTest {};

TEST_F(ZUNStyleSheetValues, ScaledValuesAtEachScreenProfile) {
    struct Case {
        StyleSheetScreenProfile screen;
        CGFloat margin, h4, h0, cornerRadius, groupSpacing, onePixel, notificationHeight;
        CGSize shadowOffset;
        CGPoint deleteButtonOffset;
    };
    const Case cases[] = {
        {{320, 480, 2}, 14, 12, 21, 2, 11, 0.5, 84, {0, 0}, {-4, 4}},
        {{320, 568, 2}, 14, 12, 21, 2, 14, 0.5, 84, {0, 0}, {-4, 4}},
        {{375, 667, 2}, 17, 15, 25, 3, 17, 0.5, 95, {1, 1}, {-4, 4}},
        {{414, 736, 3}, 18, 16, 28, 3, 18, 2.0 / 3, 103, {1, 1}, {-5, 5}},
        {{360, 640, 3}, 16, 14, 24, 3, 16, 2.0 / 3, 92, {1, 1}, {-4, 4}},  // 2.5 rounds to 3
        {{375, 667, 1}, 17, 15, 25, 3, 17, 1, 95, {1, 1}, {-4, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height << "@" << c.screen.scale);
        PlatformDevice::setScreen(CGSizeMake(c.screen.width, c.screen.height), c.screen.scale);
        ZUNStyleSheet sheet;
        EXPECT_EQ(sheet.lengthOfGlobalLeftRightMargin(), c.margin);
        EXPECT_EQ(sheet.fontOfH4()->pointSize(), c.h4);
        EXPECT_EQ(sheet.fontOfBoldH4()->pointSize(), c.h4);
        EXPECT_TRUE(sheet.fontOfBoldH4()->isBold());
        EXPECT_EQ(sheet.fontOfH0()->pointSize(), c.h0);
        EXPECT_EQ(sheet.defaultCornerRadius(), c.cornerRadius);
        EXPECT_EQ(sheet.lengthOfVerticalGroupSpacing(), c.groupSpacing);
        EXPECT_DOUBLE_EQ(sheet.lengthOf1px(), c.onePixel);
        EXPECT_EQ(sheet.notificationHeight(), c.notificationHeight);
        EXPECT_EQ(sheet.shadowOffset(), c.shadowOffset);
        EXPECT_EQ(sheet.pickedItemViewDeleteButtonOffset(), c.deleteButtonOffset);
        EXPECT_EQ(sheet.inputTextViewPickedImageViewHeight(),
                  ZUNStyleSheet::scaledLength(120) + 2 * ZUNStyleSheet::scaledLength(32));
        // Plain points do not follow the screen.
        EXPECT_EQ(sheet.lengthOfNavigationBarHeight(), 64);
        EXPECT_EQ(sheet.minimumButtonArea(), CGSizeMake(44, 44));
        EXPECT_EQ(sheet.groupSegmentedControlHeight(), 40);
    }
}

TEST_F(ZUNStyleSheetValues, HalvesThatDoubleArithmeticLeavesBelowTheTie) {
    struct Case {
        CGFloat width, n, expected;
    };
    const Case cases[] = {
        {414, 180, 103},  // 414 / 720 × 180 is just below 103.5
        {390, 468, 253},  // just below 253.5
        {360, 5, 3},      // exactly 2.5: away from zero
        {360, -5, -3},   {320, 36, 16}, {375, 48, 25},
    };
    for (const auto& c : cases) {
        PlatformDevice::setScreen(CGSizeMake(c.width, 800), 2);
        EXPECT_EQ(ZUNStyleSheet::scaledLength(c.n), c.expected) << c.width << " × " << c.n;
    }
}

TEST_F(ZUNStyleSheetValues, ColoursAndTags) {
    ZUNStyleSheet sheet;
    auto rgb = [](const std::shared_ptr<UIColor>& color) {
        return std::vector<double>{color->red(), color->green(), color->blue(), color->alpha()};
    };
    EXPECT_EQ(rgb(sheet.colorOfBackground()), (std::vector<double>{0xF2 / 255.0, 0xF2 / 255.0, 0xF2 / 255.0, 1}));
    EXPECT_EQ(rgb(sheet.colorOfDarkText()), (std::vector<double>{16 / 255.0, 19 / 255.0, 23 / 255.0, 0.6}));
    EXPECT_EQ(rgb(sheet.solidButtonDisabledTitleColor()),
              (std::vector<double>{16 / 255.0, 19 / 255.0, 23 / 255.0, 0.2}));
    EXPECT_EQ(rgb(sheet.colorOfRedMask()), (std::vector<double>{1, 0xD9 / 255.0, 0xD9 / 255.0, 0.8}));
    EXPECT_EQ(*sheet.colorOfLighterText(), *UIColor::whiteColor());
    EXPECT_EQ(*sheet.colorOfSeperatorOnLightBackground(), *UIColor::colorWithWhite(0, 0.1));
    EXPECT_EQ(sheet.borderedButtonHighlightedBackgroundColor(), sheet.borderedButtonBorderColor());  // one object
    EXPECT_EQ(sheet.warningLengthFlowTextViewHintTextInsets(), UIEdgeInsetsMake(0, 8, 0, 8));

    const auto& tags = sheet.userHeaderTagConfig();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(rgb(tags.at("expert").color), (std::vector<double>{1, 0x71 / 255.0, 0, 1}));
    EXPECT_EQ(rgb(tags.at("on_flower_rank").color), (std::vector<double>{1, 0xB4 / 255.0, 0x5A / 255.0, 1}));
    EXPECT_TRUE(tags.count("editor"));
}

TEST_F(ZUNStyleSheetValues, MonospacedDigitsFromSystemVersionNine) {
    ZUNStyleSheet sheet;
    PlatformDevice::setSystemVersion("8.4");
    auto monospaced = UIFont::monospacedDigitSystemFontOfSize(14, UIFontWeightRegular);
    EXPECT_TRUE(sheet.monospacedDigitFontOfPreferedSize(14)->isEqual(*UIFont::systemFontOfSize(14)));
    EXPECT_FALSE(sheet.monospacedDigitFontOfPreferedSize(14)->isEqual(*monospaced));
    PlatformDevice::setSystemVersion("9.0");
    EXPECT_TRUE(sheet.monospacedDigitFontOfPreferedSize(14)->isEqual(*monospaced));
}

// The shared sheet under each screen profile: one test per profile, each in
// a process of its own, so the frozen sheet of one never reaches another.
class ZUNStyleSheetShared : public PlatformTest, public testing::WithParamInterface<StyleSheetScreenProfile> {};

TEST_P(ZUNStyleSheetShared, FreezesTheScreenAtFirstUse) {
    auto profile = GetParam();
    PlatformDevice::setScreen(CGSizeMake(profile.width, profile.height), profile.scale);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    EXPECT_EQ(sheet, ZUNStyleSheet::currentStyleSheet());
    EXPECT_EQ(sheet, ZUNStyleSheet::defaultStyleSheet());
    CGFloat margin = std::round(profile.width / 720 * 32);
    EXPECT_EQ(sheet->lengthOfGlobalLeftRightMargin(), margin);

    PlatformDevice::setScreen(CGSizeMake(profile.width * 2, profile.height), profile.scale);
    EXPECT_EQ(ZUNStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin(), margin);

    // A value written through the shared sheet is what every reader sees.
    auto red = UIColor::redColor();
    sheet->setColorOfBackground(red);
    EXPECT_EQ(ZUNStyleSheet::currentStyleSheet()->colorOfBackground(), red);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ZUNStyleSheetShared,
                         testing::Values(StyleSheetScreenProfile{320, 568, 2}, StyleSheetScreenProfile{375, 667, 2},
                                         StyleSheetScreenProfile{414, 736, 3}));

}  // namespace
