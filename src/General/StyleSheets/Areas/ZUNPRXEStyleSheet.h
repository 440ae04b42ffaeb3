#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of PRXE tools: general cards, tactic rows, the databases' empty labels and search bars, and the VMRT
// key labels. It adds these values to the base sheet's and changes none of those; its shared sheet answers inherited
// values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling rule and
// ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_PRXE_STYLE_SHEET_VALUES(X, owner)                                   \
    X(owner, CGFloat, generalCellSize, GeneralCellSize)                         \
    X(owner, CGFloat, generalCellButtonHeight, GeneralCellButtonHeight)         \
    X(owner, CGFloat, generalCellNameHeight, GeneralCellNameHeight)             \
    X(owner, CGFloat, skillIconSize, SkillIconSize)                             \
    X(owner, CGFloat, skillTitleFarLeading, SkillTitleFarLeading)               \
    X(owner, CGFloat, skillTitleLabelCornerRadius, SkillTitleLabelCornerRadius) \
    X(owner, CGSize, skillTitleLabelSize, SkillTitleLabelSize)                  \
    X(owner, std::shared_ptr<UIColor>, skillTitleLabelBackgroundColor, SkillTitleLabelBackgroundColor)

class ZUNPRXEStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPRXEStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPRXEStyleSheet();

    struct PRXEValues {
        ZUN_PRXE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_PRXE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, prxe_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPRXEStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPRXEStyleSheet, ZUNStyleSheet, PRXEValues, prxe_)
    // For the shared sheets of subclasses: this class's shared values too.
    struct SharedPRXEValues {};
    ZUNPRXEStyleSheet(SharedValues shared, SharedPRXEValues);

private:
    std::shared_ptr<PRXEValues> prxe_;
};
