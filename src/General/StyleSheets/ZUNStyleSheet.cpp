/*
 * Computes the base colours, fonts and lengths that area sheets inherit, and converts lengths from
 * a 720-unit-wide design to the main screen. One maker fills a whole record; the constructors
 * differ in whether a sheet keeps a record of its own, copies the pointer to the shared one, or
 * places a new one in the static slot. Area sheets may read this record while building theirs, so
 * it has to be complete before they start. Lengths are worked out once, and a later change of
 * screen size leaves a finished record as it was.
 */
#include "General/StyleSheets/ZUNStyleSheet.h"

#include <cmath>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSComparisonResult.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// Keys each badge's colour and image by tag name. The images are looked up here, so making a base
// record includes three image lookups.
ZUNStyleSheetTagConfig styleSheetTagConfig() {
    auto tag = [](std::uint32_t hex, const char* image) {
        return ZUNStyleSheetUserTag{colorWithHex(hex), UIImage::imageNamed(image)};
    };
    return {
        {"editor", tag(0x00C0FF, "badge_editor_small")},
        {"expert", tag(0xFF7100, "badge_master_small")},
        {"on_flower_rank", tag(0xFFB45A, "badge_champion_small")},
    };
}

// Fields are filled from top to bottom and a few read ones set earlier, so those must keep their
// order: a colour pointer used before its assignment is still null.
std::shared_ptr<ZUNStyleSheetValues> styleSheetMakeBaseValues() {
    auto values = std::make_shared<ZUNStyleSheetValues>();
    auto& v = *values;
    CGRect screen = UIScreen::mainScreen()->bounds();
    auto s = [](CGFloat n) { return ZUNStyleSheet::scaledLength(n); };
    CGFloat onePixel = ZUNStyleSheet::onePixelLength();
    auto white = UIColor::whiteColor();
    auto black = UIColor::blackColor();
    v.colorOfDefaultSeparator = UIColor::colorWithRed(0.783922, 0.780392, 0.8, 1);
    v.colorOfDisplayHeadRed = colorWithHex(0xFE4C48);
    v.colorOfTopLevelNavigationBackground = colorWithHex(0x272C2F);
    v.colorOfGrayButtonBorder = colorWithHex(0xCECECE);
    v.colorOfSecondLevelNavigationBackground = colorWithHex(0xEDEDED);
    v.colorOfSelectedSecondLevelNavigationBackground = colorWithHex(0xFAFAFA);
    v.colorOfBackground = colorWithHex(0xF2F2F2);
    v.colorOfSectionTitleBackground = colorWithHex(0xE5E6E8);
    v.colorOfListOrCardBackground = colorWithHex(0xFAFAFA);
    v.colorOfHighlightedMaskOnLightBackground = colorWithHex(0xCCCCCC, 0.4);
    v.colorOfHighlightedSectionHeader = colorWithHex(0xCCCCCC, 0.6);
    v.colorOfHighlightedMaskOnDarkBackground = black->colorWithAlphaComponent(0.4);
    v.colorOfSeperatorOnDarkBackground = white->colorWithAlphaComponent(0.1);
    v.colorOfSeperatorOnLightBackground = black->colorWithAlphaComponent(0.1);
    v.colorOfBlueTint = colorWithHex(0x5591DE);
    v.colorOfSlightBlueTint = colorWithHex(0xA5C8F1);
    v.colorOfGreenTint = colorWithHex(0x19AD33);
    v.colorOfRedTint = colorWithHex(0xFF4C48);
    v.colorOfSlightRedTint = colorWithHex(0xF1A5A5);
    v.colorOfOrangeTint = colorWithHex(0xFA893B);
    v.colorOfGrayTint = colorWithHex(0x4C565C);
    v.colorOfLighterText = white;
    v.colorOfLessLightText = white->colorWithAlphaComponent(0.3);
    v.colorOfLightText = white->colorWithAlphaComponent(0.6);
    v.colorOfDarkerText = colorWithHex(0x101317);
    v.colorOfDarkText = colorWithHex(0x101317, 0.6);
    v.colorOfLessDarkText = colorWithHex(0x101317, 0.3);
    v.colorOfShadowText = UIColor::colorWithWhite(0, 0.2);
    v.colorOfVisitedLightText = white->colorWithAlphaComponent(0.6);
    v.colorOfVisitedDarkText = black->colorWithAlphaComponent(0.6);
    v.colorOfOrange = colorWithHex(0xDE8B55);
    v.lengthOfGlobalLeftRightMargin = s(32);
    v.lengthOfHorizontalSpacing1 = s(24);
    v.lengthOfHorizontalSpacing2 = s(16);
    v.lengthOfHorizontalSpacing3 = s(12);
    v.lengthOfHorizontalSpacing4 = s(8);
    // Only the height decides between the two: at 320 points wide, a 480-point-tall screen gets 11
    // and a 568-point one 14.
    v.lengthOfVerticalGroupSpacing = screen.size.height <= 480 ? s(24) : s(32);
    v.lengthOfVerticalSpacing1 = s(24);
    v.lengthOfVerticalSpacing2 = s(16);
    v.lengthOfVerticalSpacing3 = s(12);
    v.lengthOfVerticalSpacing4 = s(8);
    // Font sizes are rounded to whole points, so neighbouring steps can meet: at 320 points wide
    // H4 and H5 both come to 12, while at 375 they are 15 and 14.
    v.fontOfH0 = UIFont::systemFontOfSize(s(48));
    v.fontOfH1 = UIFont::systemFontOfSize(s(40));
    v.fontOfH2 = UIFont::systemFontOfSize(s(36));
    v.fontOfH3 = UIFont::systemFontOfSize(s(32));
    v.fontOfH4 = UIFont::systemFontOfSize(s(28));
    v.fontOfH5 = UIFont::systemFontOfSize(s(26));
    v.fontOfH6 = UIFont::systemFontOfSize(s(24));
    v.fontOfH7 = UIFont::systemFontOfSize(s(22));
    v.fontOfH8 = UIFont::systemFontOfSize(s(20));
    v.fontOfBoldH1 = UIFont::boldSystemFontOfSize(s(40));
    v.fontOfBoldH2 = UIFont::boldSystemFontOfSize(s(36));
    v.fontOfBoldH3 = UIFont::boldSystemFontOfSize(s(32));
    v.fontOfBoldH4 = UIFont::boldSystemFontOfSize(s(28));
    v.fontOfBoldH5 = UIFont::boldSystemFontOfSize(s(26));
    v.fontOfBoldH6 = UIFont::boldSystemFontOfSize(s(24));
    v.fontOfBoldH7 = UIFont::boldSystemFontOfSize(s(22));
    v.fontOfBoldH8 = UIFont::boldSystemFontOfSize(s(20));
    v.lengthOfRoundedLabelCornerRadius = s(16);
    v.textFieldHeight = s(80);
    v.textFieldPadding = UIEdgeInsetsMake(s(16), 0, s(16), 0);
    v.currentSectionBackgroundColor = white;
    v.currentSectionTextColor = black;
    v.sectionSegmentedTextColor = white;
    // A bare length is in points and does not follow the screen: this is 40 everywhere, where
    // s(40) would be 18 at 320 points wide.
    v.groupSegmentedControlHeight = 40;
    v.textFieldUnderlineWidth = s(4);
    v.sectionSegmentedControlSize = CGSizeMake(s(468), s(66));
    v.sectionSegmentedControlCornerRadius = s(8);
    v.menuButtonWidth = s(160);
    v.dropdownMenuItemHeight = s(90);
    v.dropdownMenuMaskColor = black->colorWithAlphaComponent(0.5);
    v.dropdownMenuItemLeftRightMargin = s(32);
    v.dropdownMenuItemIconSize = s(34);
    v.solidButtonDisabledBackgroundColor = UIColor::colorWithWhite(0, 0.1);
    // colorWithAlphaComponent replaces the alpha instead of multiplying it, so the result has
    // alpha 0.2 whatever the dark text has. colorOfDarkText must already be set, since it is
    // dereferenced here.
    v.solidButtonDisabledTitleColor = v.colorOfDarkText->colorWithAlphaComponent(0.2);
    v.buttonCornerRadius = s(8);
    v.hollowButtonBorderColorAlpha = 0.5;
    v.hollowButtonHighlightedBackgroundColorAlpha = 0.1;
    v.hollowButtonDisableTextColorAlpha = 0.3;
    v.mediaEntryControlhighlightedColor = black->colorWithAlphaComponent(0.5);
    v.mediaEntryControlVideoIndicatorImageSize = 48;
    v.defaultPlaceholderBlackBackgroundColor = black->colorWithAlphaComponent(0.1);
    v.defaultPlaceholderBlackForegroundColor = colorWithHex(0x9B9B9B, 0.4);
    v.defaultPlaceholderLightBackgroundColor = colorWithHex(0xE6E6E6);
    v.defaultPlaceholderLightForegroundColor = colorWithHex(0xD1D1D1);
    v.borderedButtonTitleColor = colorWithHex(0x2BA4E2);
    v.borderedButtonBorderColor = colorWithHex(0x2BA4E2, 0.3);
    v.borderedButtonBorderCornerRadius = 4;
    v.borderedButtonBorderWidth = 1;
    // Both fields hold the same UIColor object until one of them is set to another.
    v.borderedButtonHighlightedBackgroundColor = v.borderedButtonBorderColor;
    v.lengthOf1px = onePixel;
    v.shadowOffset = CGSizeMake(s(1), s(1));
    v.navigationBackArrowColor = white;
    v.tabBarTextColor = colorWithHex(0xFFFFFF, 0.5);
    v.tabBarSelectedTextColor = colorWithHex(0xFF4C48);
    v.tabBarBackgroundColor = colorWithHex(0x101317);
    v.tabBarShadowColor = white->colorWithAlphaComponent(0.1);
    v.colorOfWhiteMask = white->colorWithAlphaComponent(0.7);
    v.colorOfBlackMask = black->colorWithAlphaComponent(0.5);
    v.topSegmentedControlMinimumWidth = s(280);
    v.topSegmentedControlTitlePadding = s(16);
    v.valueOfBlurryBackgroundAlpha = 0.85;
    v.lengthOfNavigationBarHeight = 64;
    v.infiniteScrollingViewHeight = 60;
    v.userHeaderImageViewSize = s(80);
    v.userHeaderImageViewMaximumSize = s(120);
    v.userHeaderImageViewRightMargin = s(24);
    v.userHeaderImageViewInnerMargin = s(6);
    v.userHeaderTagConfig = styleSheetTagConfig();
    v.userHeaderImageViewBorderWidth = 1;
    v.plainButtonDisabledAlpha = 0.4;
    v.plainButtonHighlightedAlpha = 0.5;
    v.inputTextViewSeperatorLineColor = black->colorWithAlphaComponent(0.5);
    v.inputTextViewToolbarHeight = 44;
    // Each part is rounded before adding: at 320 points wide this is 53 + 2 × 14 = 81, whereas
    // s(184) would give 82.
    v.inputTextViewPickedImageViewHeight = s(120) + 2 * s(32);
    v.viewCountViewInnerMargin = s(12);
    v.viewCountViewSize = CGSizeMake(s(32), s(22));
    v.defaultIconCornerRadius = 9;
    v.topBarHeight = 64;
    v.addButtonWidthHeight = 60;
    v.addButtonBottomMargin = 15;
    v.addButtonShowDuration = 0.2;
    v.addButtonDismissDuration = 0.3;
    v.zunTabControlHeight = 40;
    v.newsBadgeViewHeight = s(32);
    v.newsBadgeViewMargin = s(12);
    v.newsBadgeViewDotSize = s(16);
    v.warningLengthFlowTextViewHintCornerRadius = 6;
    v.warningLengthFlowTextViewHintTextInsets = UIEdgeInsetsMake(0, 8, 0, 8);
    v.warningLengthFlowTextViewHintBackgroundColor = UIColor::colorWithRed(0.7, 0.7, 0.7, 0.8);
    v.leftBackgroundGradientStartColor = colorWithHexString("#FBE5D8");
    v.leftBackgroundGradientEndColor = colorWithHexString("#B8A3E6");
    v.rightBackgroundGradientStartColor = colorWithHexString("#FF7B7D");
    v.rightBackgroundGradientEndColor = colorWithHexString("#6CB1FF");
    v.tableViewDefaultPlainHeaderViewHeight = s(54);
    // The 20 is added in points after scaling: 64 + 20 = 84 at 320 points wide.
    v.notificationHeight = s(144) + 20;
    v.notificationCloseButtonWidth = s(96);
    v.notificationDefaultItemActionButtonSize = CGSizeMake(s(124), s(56));
    v.pickedItemViewDeleteButtonSize = s(80);
    v.pickedItemViewDeleteButtonIconSize = s(35);
    v.pickedItemViewGradientLength = s(48);
    v.pickedItemViewGradientLengthMore = s(60);
    // Components run from 0 to 1. Dividing by 255.0 keeps the fraction; with an integer 255 the
    // three would be 0.
    v.pickedItemViewBackgroundColor = UIColor::colorWithRed(229 / 255.0, 230 / 255.0, 232 / 255.0, 0.95);
    v.pickedItemViewDoneButtonSize = CGSizeMake(s(146), s(64));
    // Negative lengths round like positive ones, so the offsets stay mirror images: -4 and 4 at
    // 320 points wide.
    v.pickedItemViewDeleteButtonOffset = CGPointMake(s(-8), s(8));
    v.colorOfRedMask = colorWithHexString("#FFD9D9", 0.8);
    v.transitionDuration = 0.1;
    v.bigActionButtonSize = s(138);
    v.gapBetweenLikeButtonAndBookmarkButton = s(64);
    v.titledToastCornerRadius = s(10);
    v.titledToastBackgroundColor = black->colorWithAlphaComponent(0.8);
    v.defaultAnimationDuration = 0.25;
    // Fixed points, so the touch area does not shrink with the width; s(44) would be 20 at 320
    // points wide.
    v.minimumButtonArea = CGSizeMake(44, 44);
    v.defaultCornerRadius = s(5);
    v.gapBetweenContentViewAndCloseButton = s(64);
    return values;
}

}  // namespace

// Halves round away from zero, and the width is read from the screen at each call. Small lengths
// can vanish: one unit gives 0 at 320 points wide and 1 at 360.
CGFloat ZUNStyleSheet::scaledLength(CGFloat n) {
    CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    return std::round((width / 720.0) * n);
}

// Keeps the fraction that scaledLength rounds off: 28 units at 320 points wide are 12.44 here and
// 12 there.
CGFloat ZUNStyleSheet::designLength(CGFloat n) {
    return UIScreen::mainScreen()->bounds().size.width * n / 720;
}

CGFloat ZUNStyleSheet::onePixelLength() {
    CGFloat scale = UIScreen::mainScreen()->scale();
    CGFloat length = 1 / scale;
    // At scale 2 the length is 0.5 point, one device pixel. At scale 3 it is 2/3 point, two device
    // pixels.
    return scale == 3 ? length * 2 : length;
}

ZUNStyleSheet::ZUNStyleSheet() : values_(styleSheetMakeBaseValues()) {}

// Copies the pointer, not the values, so sheets built this way read and write the one base record.
// The base's own shared sheet cannot be built like this, because it would ask for itself while
// under construction.
ZUNStyleSheet::ZUNStyleSheet(SharedValues) : values_(currentStyleSheet()->values_) {}

// Breaks that circle by computing the record itself and moving it into the static slot, where
// values_ then points.
ZUNStyleSheet::ZUNStyleSheet(OwnSharedValues)
    : values_(ZUNStyleSheetKeepSharedRecord(sharedValuesRecord_, styleSheetMakeBaseValues())) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNStyleSheet, OwnSharedValues{})

std::shared_ptr<UIFont> ZUNStyleSheet::monospacedDigitFontOfPreferedSize(CGFloat size) const {
    // Systems before 9.0 lack the monospaced digit font, so they get the plain system font, whose
    // digits may differ in width. The size is used as given, in points.
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return UIFont::systemFontOfSize(size);
    return UIFont::monospacedDigitSystemFontOfSize(size, UIFontWeightRegular);
}
