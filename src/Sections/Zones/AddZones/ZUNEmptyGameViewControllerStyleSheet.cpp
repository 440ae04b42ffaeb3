#include "Sections/Zones/AddZones/ZUNEmptyGameViewControllerStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Controls/UIDevice+ZUNEnhance.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"

ZUNEmptyGameViewControllerStyleSheet ZUNEmptyGameViewControllerStyleSheet::darkStyleSheet() {
    const auto css = ZUNStyleSheet::currentStyleSheet();
    ZUNEmptyGameViewControllerStyleSheet sheet;
    sheet.bottomBackgroundColor = colorWithHexString("161A1E");
    sheet.backgroundColor = css->colorOfTopLevelNavigationBackground();
    sheet.selectedBackgroundColor = css->colorOfDarkerText()->colorWithAlphaComponent(0.1);
    sheet.separatorColor = css->colorOfSeperatorOnDarkBackground();
    sheet.textColor = css->colorOfLighterText();
    sheet.lightTextColor = css->colorOfLightText();
    sheet.headerViewImage = UIImage::imageNamed("ic_game_big");
    sheet.buttonDisableColor = css->colorOfTopLevelNavigationBackground();
    sheet.buttonDisableTextColor = css->colorOfLessLightText();
    sheet.unselectedCircleBackgroundColor = UIColor::clearColor();
    sheet.unselectedCircleBorderColor = UIColor::colorWithWhite(1, 0.5);
    const bool small = isIPhone4Or4S();
    sheet.headerViewHeight = ZUNStyleSheet::designLength(small ? 167 : 198);
    sheet.headerViewTopSpace = ZUNStyleSheet::designLength(small ? 58 : 80);
    return sheet;
}

ZUNEmptyGameViewControllerStyleSheet ZUNEmptyGameViewControllerStyleSheet::lightStyleSheet() {
    const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    ZUNEmptyGameViewControllerStyleSheet sheet;
    sheet.bottomBackgroundColor = css->colorOfBackground();
    sheet.backgroundColor = css->colorOfBackground();
    sheet.selectedBackgroundColor = css->colorOfHighlightedMaskOnLightBackground();
    sheet.separatorColor = css->colorOfSeperatorOnLightBackground();
    sheet.textColor = css->colorOfDarkerText();
    sheet.lightTextColor = css->colorOfDarkText();
    sheet.headerViewImage = UIImage::imageNamed("ic_game_light_big");
    sheet.buttonDisableColor = css->emptyGameViewButtonDisableColor();
    sheet.buttonDisableTextColor = css->colorOfLessDarkText();
    sheet.unselectedCircleBackgroundColor = css->colorOfHighlightedMaskOnLightBackground();
    sheet.unselectedCircleBorderColor = css->colorOfSeperatorOnLightBackground();
    sheet.headerViewHeight = css->emptyGameViewHeaderViewHeight();
    sheet.headerViewTopSpace = css->emptyGameViewHeaderViewTopSpace();
    return sheet;
}
