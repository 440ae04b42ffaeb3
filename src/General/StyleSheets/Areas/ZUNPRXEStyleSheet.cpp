/*
 * Fills the PRXE values and offers three ways to construct a sheet around them: a sheet of its
 * own, the shared sheet, and the parent part of a subclass's shared sheet. The first two compute a
 * new struct; the third takes over an existing one.
 */
#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNPRXEStyleSheet::PRXEValues> prxeStyleSheetMakeValues(const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNPRXEStyleSheet::PRXEValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.generalCellSize = s(200);
    v.generalCellButtonHeight = s(56);
    v.generalCellNameHeight = s(48);
    v.skillIconSize = s(120);
    v.skillTitleFarLeading = s(272);
    v.skillTitleLabelCornerRadius = s(10);
    v.skillTitleLabelSize = CGSizeMake(s(120), s(32));
    v.skillTitleLabelBackgroundColor = hex(0xE5E6E8);
    return values;
}

}  // namespace

ZUNPRXEStyleSheet::ZUNPRXEStyleSheet() : prxe_(prxeStyleSheetMakeValues(*this)) {}

ZUNPRXEStyleSheet::ZUNPRXEStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared), prxe_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, prxeStyleSheetMakeValues(*this))) {}

// Copying the pointer makes the subclass's sheet and the shared PRXE sheet hold one struct.
// Computing values here instead would give the subclass separate colour objects.
ZUNPRXEStyleSheet::ZUNPRXEStyleSheet(SharedValues shared, SharedPRXEValues)
    : ZUNStyleSheet(shared), prxe_(currentStyleSheet()->prxe_) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPRXEStyleSheet, SharedValues{})
