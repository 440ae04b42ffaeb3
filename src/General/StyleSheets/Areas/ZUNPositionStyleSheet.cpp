/*
 * Computes the scaled section header height when a sheet is constructed and keeps it in a record
 * of its own.
 */
#include "General/StyleSheets/Areas/ZUNPositionStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNPositionStyleSheet::PositionValues> positionStyleSheetMakeValues(const ZUNStyleSheet& /*base*/) {
    // make_shared value-initializes the record, so an entry added to the header's list macro but
    // not assigned below still compiles and just keeps its default value.
    auto values = std::make_shared<ZUNPositionStyleSheet::PositionValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    v.sectionHeaderHeight = s(115);
    return values;
}

}  // namespace

ZUNPositionStyleSheet::ZUNPositionStyleSheet() : position_(positionStyleSheetMakeValues(*this)) {}

ZUNPositionStyleSheet::ZUNPositionStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      position_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, positionStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPositionStyleSheet, SharedValues{})
