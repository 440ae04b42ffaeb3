/*
 * Builds the display wall record and stores it in displayWall_ from either constructor. Nearly all
 * values are literals that ignore the screen; the image height alone follows the metrics' m.W.
 * Since the builder reads nothing from the base sheet, changes to inherited values do not reach
 * this record.
 */
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

std::shared_ptr<ZUNDisplayWallStyleSheet::DisplayWallValues> displayWallStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNDisplayWallStyleSheet::DisplayWallValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    const auto white = UIColor::whiteColor();
    v.statusBarHeight = 20;
    // A constant 28 * 320 / 720, about 12.4 points, whatever the screen.
    v.descriptionLabelFont = UIFont::systemFontOfSize(28.0 * 320.0 / 720.0);
    v.displayCellMargin = 7;
    v.descriptionLabelMargin = 14;
    // Needs displayCellMargin set first. What is left between the two margins is multiplied by 395
    // / 688: for an m.W of 320, (320 - 14) / 688 * 395 is about 175.7, left unrounded.
    v.imageHeight = (m.W - 2 * v.displayCellMargin) / 688.0 * 395.0;
    v.haveDescOtherPartHeight = 138;
    v.noDescOtherPartHeight = 110;
    v.pastActivityCellMargin = 7;
    v.pastActivityCollectionMargin = 7;
    v.pastActivityCollectionSpace = 12;
    v.refreshTriggerOffset = 80;
    v.ringLoadingWH = 20;
    v.ringLoadingCircleWidth = 2;
    v.ringLoadingCircleColor = white;
    v.ringLoadingColorPercent = 0.125;
    v.ringLoadingTopMargin = 42;
    v.imageProgressWidth = 39;
    v.imageProgressHeight = 28;
    v.imageProgressTopMargin = 40;
    v.detailLineSpace = 10;
    v.otherPartHeight = 95;
    v.displayCellMarginVertical = 11;
    v.labelMargin = 14;
    v.operationSeperatorHeight = 22;
    v.operationSeperatorBottomMargin = 10;
    v.operationButtonHeight = 42;
    v.progressViewHeight = 3;
    return values;
}

}  // namespace

ZUNDisplayWallStyleSheet::ZUNDisplayWallStyleSheet() : displayWall_(displayWallStyleSheetMakeValues(*this)) {}

ZUNDisplayWallStyleSheet::ZUNDisplayWallStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      displayWall_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, displayWallStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNDisplayWallStyleSheet, SharedValues{})
