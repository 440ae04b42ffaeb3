#pragma once

#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the VMRT skill card board: five skills a row.
// It derives from ZUNVMRTStyleSheet and adds these values to its parent's; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_VMRT_SKILL_STYLE_SHEET_VALUES(X, owner)                                \
    X(owner, CGSize, sizeOfSkillItem, SizeOfSkillItem)                             \
    X(owner, CGFloat, interSpaceOfSkillItem, InterSpaceOfSkillItem)                \
    X(owner, CGSize, sizeOfPickItemView, SizeOfPickItemView)                       \
    X(owner, CGSize, sizeOfSkillSectionTitle, SizeOfSkillSectionTitle)             \
    X(owner, CGSize, sizeOfSkillItemWithPickButton, SizeOfSkillItemWithPickButton) \
    X(owner, CGFloat, heightOfSaveButtonContainerView, HeightOfSaveButtonContainerView)

class ZUNVMRTSkillStyleSheet : public ZUNVMRTStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNVMRTSkillStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNVMRTSkillStyleSheet();

    struct VMRTSkillValues {
        ZUN_VMRT_SKILL_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_VMRT_SKILL_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, vmrtSkill_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNVMRTSkillStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNVMRTSkillStyleSheet, ZUNVMRTStyleSheet, VMRTSkillValues, vmrtSkill_)

private:
    std::shared_ptr<VMRTSkillValues> vmrtSkill_;
};
