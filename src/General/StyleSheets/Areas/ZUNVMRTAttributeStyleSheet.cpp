/*
 * Turns four design measures into lengths for the current screen width and keeps them in one
 * record behind the getters generated in the header. A sheet made on its own owns that record,
 * while the shared sheet moves it into the class's static slot.
 */
#include "General/StyleSheets/Areas/ZUNVMRTAttributeStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNVMRTAttributeStyleSheet::VMRTAttributeValues> vmrtAttributeStyleSheetMakeValues(
    const ZUNVMRTStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNVMRTAttributeStyleSheet::VMRTAttributeValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    v.squareItemSize = CGSizeMake(s(208), s(80));
    v.levelInputCellSzie = CGSizeMake(s(240), s(80));
    v.saveButtonHeight = s(90);
    v.sectionHeaderSize = CGSizeMake(s(608), s(30));
    return values;
}

}  // namespace

ZUNVMRTAttributeStyleSheet::ZUNVMRTAttributeStyleSheet() : vmrtAttribute_(vmrtAttributeStyleSheetMakeValues(*this)) {}

// SharedVMRTValues selects the parent constructor that reuses the parent's shared record instead
// of computing another.
ZUNVMRTAttributeStyleSheet::ZUNVMRTAttributeStyleSheet(SharedValues shared)
    : ZUNVMRTStyleSheet(shared, SharedVMRTValues{}),
      vmrtAttribute_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, vmrtAttributeStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNVMRTAttributeStyleSheet, SharedValues{})
