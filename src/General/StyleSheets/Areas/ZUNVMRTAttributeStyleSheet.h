#pragma once

#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the VMRT basic-attribute picker.
// It derives from ZUNVMRTStyleSheet and adds these values to its parent's; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_VMRT_ATTRIBUTE_STYLE_SHEET_VALUES(X, owner)      \
    X(owner, CGSize, squareItemSize, SquareItemSize)         \
    X(owner, CGSize, levelInputCellSzie, LevelInputCellSzie) \
    X(owner, CGFloat, saveButtonHeight, SaveButtonHeight)    \
    X(owner, CGSize, sectionHeaderSize, SectionHeaderSize)

class ZUNVMRTAttributeStyleSheet : public ZUNVMRTStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNVMRTAttributeStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNVMRTAttributeStyleSheet();

    struct VMRTAttributeValues {
        ZUN_VMRT_ATTRIBUTE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_VMRT_ATTRIBUTE_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, vmrtAttribute_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNVMRTAttributeStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNVMRTAttributeStyleSheet, ZUNVMRTStyleSheet, VMRTAttributeValues,
                                       vmrtAttribute_)

private:
    std::shared_ptr<VMRTAttributeValues> vmrtAttribute_;
};
