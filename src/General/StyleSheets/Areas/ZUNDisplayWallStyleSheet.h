#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of display walls: the activity page, the wall-photo lists and their cells, and the past activities
// (fixed points, except imageHeight). It adds these values to the base sheet's and changes none of those; its shared
// sheet answers inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling
// rule and ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_DISPLAY_WALL_STYLE_SHEET_VALUES(X, owner)                                  \
    X(owner, CGFloat, statusBarHeight, StatusBarHeight)                                \
    X(owner, std::shared_ptr<UIFont>, descriptionLabelFont, DescriptionLabelFont)      \
    X(owner, CGFloat, displayCellMargin, DisplayCellMargin)                            \
    X(owner, CGFloat, descriptionLabelMargin, DescriptionLabelMargin)                  \
    X(owner, CGFloat, imageHeight, ImageHeight)                                        \
    X(owner, CGFloat, haveDescOtherPartHeight, HaveDescOtherPartHeight)                \
    X(owner, CGFloat, noDescOtherPartHeight, NoDescOtherPartHeight)                    \
    X(owner, CGFloat, pastActivityCellMargin, PastActivityCellMargin)                  \
    X(owner, CGFloat, pastActivityCollectionMargin, PastActivityCollectionMargin)      \
    X(owner, CGFloat, pastActivityCollectionSpace, PastActivityCollectionSpace)        \
    X(owner, CGFloat, refreshTriggerOffset, RefreshTriggerOffset)                      \
    X(owner, CGFloat, ringLoadingWH, RingLoadingWH)                                    \
    X(owner, CGFloat, ringLoadingCircleWidth, RingLoadingCircleWidth)                  \
    X(owner, std::shared_ptr<UIColor>, ringLoadingCircleColor, RingLoadingCircleColor) \
    X(owner, CGFloat, ringLoadingColorPercent, RingLoadingColorPercent)                \
    X(owner, CGFloat, ringLoadingTopMargin, RingLoadingTopMargin)                      \
    X(owner, CGFloat, imageProgressWidth, ImageProgressWidth)                          \
    X(owner, CGFloat, imageProgressHeight, ImageProgressHeight)                        \
    X(owner, CGFloat, imageProgressTopMargin, ImageProgressTopMargin)                  \
    X(owner, CGFloat, detailLineSpace, DetailLineSpace)                                \
    X(owner, CGFloat, otherPartHeight, OtherPartHeight)                                \
    X(owner, CGFloat, displayCellMarginVertical, DisplayCellMarginVertical)            \
    X(owner, CGFloat, labelMargin, LabelMargin)                                        \
    X(owner, CGFloat, operationSeperatorHeight, OperationSeperatorHeight)              \
    X(owner, CGFloat, operationSeperatorBottomMargin, OperationSeperatorBottomMargin)  \
    X(owner, CGFloat, operationButtonHeight, OperationButtonHeight)                    \
    X(owner, CGFloat, progressViewHeight, ProgressViewHeight)

class ZUNDisplayWallStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNDisplayWallStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNDisplayWallStyleSheet();

    struct DisplayWallValues {
        ZUN_DISPLAY_WALL_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_DISPLAY_WALL_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, displayWall_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNDisplayWallStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNDisplayWallStyleSheet, ZUNStyleSheet, DisplayWallValues, displayWall_)

private:
    std::shared_ptr<DisplayWallValues> displayWall_;
};
