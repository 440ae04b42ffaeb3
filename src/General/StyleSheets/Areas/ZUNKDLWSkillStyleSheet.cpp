/*
 * Computes the skill-block sizes from screen metrics when a sheet is constructed and keeps them in
 * one record. The parent's values live in a separate record, which a default-constructed sheet
 * computes for itself and a shared sheet takes from the parent class's shared sheet.
 */
#include "General/StyleSheets/Areas/ZUNKDLWSkillStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNKDLWSkillStyleSheet::KDLWSkillValues> kdlwSkillStyleSheetMakeValues(
    const ZUNKDLWStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNKDLWSkillStyleSheet::KDLWSkillValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.skillViewHeaderSize = s(120);
    v.skillViewTopBottomMargin = s(24);
    // Width and height are scaled one by one, as is each margin, so a new size must go through s
    // as well to stay in proportion.
    v.skillViewTitleLabelSize = CGSizeMake(s(70), s(30));
    v.skillViewTitleLabelBackgroundColor = hex(0xE5E6E8);
    v.skillViewInfoLabelRightMargin = s(40);
    v.skillViewHeaderRightMargin = s(24);
    v.skillViewTitleLabelOuterMargin = s(16);
    v.skillViewTitleLabelInnerMargin = s(10);
    v.skillViewNameLabelSize = CGSizeMake(s(130), s(28));
    return values;
}

}  // namespace

ZUNKDLWSkillStyleSheet::ZUNKDLWSkillStyleSheet() : kdlwSkill_(kdlwSkillStyleSheetMakeValues(*this)) {}

ZUNKDLWSkillStyleSheet::ZUNKDLWSkillStyleSheet(SharedValues shared)
    : ZUNKDLWStyleSheet(shared, SharedKDLWValues{}),
      kdlwSkill_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, kdlwSkillStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNKDLWSkillStyleSheet, SharedValues{})
