/*
 * Computes the one size this sheet adds to its game simulator parent, and hands the record either
 * to a single separate sheet or to the static slot of the class.
 */
#include "General/StyleSheets/Areas/ZUNVMRTSimulatorPublishStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNVMRTSimulatorPublishStyleSheet::VMRTSimulatorPublishValues> vmrtSimulatorPublishStyleSheetMakeValues(
    const ZUNGameSimulatorStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNVMRTSimulatorPublishStyleSheet::VMRTSimulatorPublishValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    // At a 320-point width the two sides round separately to 292 and 50.
    v.sizeOfPickItemView = CGSizeMake(s(656), s(112));
    return values;
}

}  // namespace

ZUNVMRTSimulatorPublishStyleSheet::ZUNVMRTSimulatorPublishStyleSheet()
    : vmrtSimulatorPublish_(vmrtSimulatorPublishStyleSheetMakeValues(*this)) {}

// The parent is built first, so the maker can be given *this as a finished parent sheet.
ZUNVMRTSimulatorPublishStyleSheet::ZUNVMRTSimulatorPublishStyleSheet(SharedValues shared)
    : ZUNGameSimulatorStyleSheet(shared, SharedGameSimulatorValues{}),
      vmrtSimulatorPublish_(
          ZUNStyleSheetKeepSharedRecord(sharedRecord_, vmrtSimulatorPublishStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNVMRTSimulatorPublishStyleSheet, SharedValues{})
