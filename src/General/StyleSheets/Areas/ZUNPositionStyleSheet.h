#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of region selection.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_POSITION_STYLE_SHEET_VALUES(X, owner) X(owner, CGFloat, sectionHeaderHeight, SectionHeaderHeight)

class ZUNPositionStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPositionStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPositionStyleSheet();

    struct PositionValues {
        ZUN_POSITION_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_POSITION_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, position_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPositionStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPositionStyleSheet, ZUNStyleSheet, PositionValues, position_)

private:
    std::shared_ptr<PositionValues> position_;
};
