#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of KDLW line-ups: the line-up cells, lists and detail page (fixed points).
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_KDLW_LINEUP_STYLE_SHEET_VALUES(X, owner)                              \
    X(owner, CGFloat, bigLikeButtonWidthHeight, BigLikeButtonWidthHeight)         \
    X(owner, CGFloat, likeButtonBottomMargin, LikeButtonBottomMargin)             \
    X(owner, CGFloat, detailCellAppend, DetailCellAppend)                         \
    X(owner, CGFloat, headerHeightAppend, HeaderHeightAppend)                     \
    X(owner, std::shared_ptr<UIFont>, descriptionLabelFont, DescriptionLabelFont) \
    X(owner, CGFloat, descriptionLineSpacing, DescriptionLineSpacing)             \
    X(owner, CGFloat, descriptionLabelMargin, DescriptionLabelMargin)             \
    X(owner, CGFloat, displayCellMargin, DisplayCellMargin)                       \
    X(owner, CGFloat, lineupLRMargin, LineupLRMargin)                             \
    X(owner, CGFloat, systemPendingHeight, SystemPendingHeight)                   \
    X(owner, CGFloat, userPendingHeight, UserPendingHeight)                       \
    X(owner, CGFloat, headerViewHeight, HeaderViewHeight)                         \
    X(owner, CGFloat, bottomViewHeight, BottomViewHeight)                         \
    X(owner, CGFloat, operationSeperatorHeight, OperationSeperatorHeight)

class ZUNKDLWLineupStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNKDLWLineupStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNKDLWLineupStyleSheet();

    struct KDLWLineupValues {
        ZUN_KDLW_LINEUP_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_KDLW_LINEUP_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, kdlwLineup_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNKDLWLineupStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNKDLWLineupStyleSheet, ZUNStyleSheet, KDLWLineupValues, kdlwLineup_)

private:
    std::shared_ptr<KDLWLineupValues> kdlwLineup_;
};
