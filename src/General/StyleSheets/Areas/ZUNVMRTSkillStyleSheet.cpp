/*
 * Works out the sizes of the skill board, mostly from scaled design units, plus two heights that
 * are sums of parts, one of them drawing on an inherited spacing.
 */
#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNVMRTSkillStyleSheet::VMRTSkillValues> vmrtSkillStyleSheetMakeValues(const ZUNVMRTStyleSheet& base) {
    auto values = std::make_shared<ZUNVMRTSkillStyleSheet::VMRTSkillValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    v.sizeOfSkillItem = CGSizeMake(s(112), s(146));
    v.interSpaceOfSkillItem = s(12);
    v.sizeOfPickItemView = CGSizeMake(25, 25);
    v.sizeOfSkillSectionTitle = CGSizeMake(s(608), s(30));
    // Must follow the two sizes it reads, which start as zero. At 320 points wide its height is 65
    // + 25 + 1 = 91.
    v.sizeOfSkillItemWithPickButton =
        CGSizeMake(v.sizeOfSkillItem.width, v.sizeOfSkillItem.height + v.sizeOfPickItemView.height + 1);
    // At 320 points wide, with the base spacing unchanged, this is 40 + 2 × 11 = 62.
    v.heightOfSaveButtonContainerView = s(90) + 2 * base.lengthOfVerticalSpacing1();
    return values;
}

}  // namespace

ZUNVMRTSkillStyleSheet::ZUNVMRTSkillStyleSheet() : vmrtSkill_(vmrtSkillStyleSheetMakeValues(*this)) {}

ZUNVMRTSkillStyleSheet::ZUNVMRTSkillStyleSheet(SharedValues shared)
    : ZUNVMRTStyleSheet(shared, SharedVMRTValues{}),
      vmrtSkill_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, vmrtSkillStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNVMRTSkillStyleSheet, SharedValues{})
