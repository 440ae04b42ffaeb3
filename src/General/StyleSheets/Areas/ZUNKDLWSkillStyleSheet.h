#pragma once

#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of KDLW skills: the skill view block.
// It derives from ZUNKDLWStyleSheet and adds these values to its parent's; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_KDLW_SKILL_STYLE_SHEET_VALUES(X, owner)                                                            \
    X(owner, CGFloat, skillViewHeaderSize, SkillViewHeaderSize)                                                \
    X(owner, CGFloat, skillViewTopBottomMargin, SkillViewTopBottomMargin)                                      \
    X(owner, CGSize, skillViewTitleLabelSize, SkillViewTitleLabelSize)                                         \
    X(owner, std::shared_ptr<UIColor>, skillViewTitleLabelBackgroundColor, SkillViewTitleLabelBackgroundColor) \
    X(owner, CGFloat, skillViewInfoLabelRightMargin, SkillViewInfoLabelRightMargin)                            \
    X(owner, CGFloat, skillViewHeaderRightMargin, SkillViewHeaderRightMargin)                                  \
    X(owner, CGFloat, skillViewTitleLabelOuterMargin, SkillViewTitleLabelOuterMargin)                          \
    X(owner, CGFloat, skillViewTitleLabelInnerMargin, SkillViewTitleLabelInnerMargin)                          \
    X(owner, CGSize, skillViewNameLabelSize, SkillViewNameLabelSize)

class ZUNKDLWSkillStyleSheet : public ZUNKDLWStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNKDLWSkillStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNKDLWSkillStyleSheet();

    struct KDLWSkillValues {
        ZUN_KDLW_SKILL_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_KDLW_SKILL_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, kdlwSkill_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNKDLWSkillStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNKDLWSkillStyleSheet, ZUNKDLWStyleSheet, KDLWSkillValues, kdlwSkill_)

private:
    std::shared_ptr<KDLWSkillValues> kdlwSkill_;
};
