/*
 * Fills one record of line-up sizes, plus a font, for each sheet constructed. Unlike the other
 * area sheets here, it uses no screen metrics and reads nothing from the base sheet, so the
 * numbers are the same on every screen.
 */
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIFont.h"

namespace {

std::shared_ptr<ZUNKDLWLineupStyleSheet::KDLWLineupValues> kdlwLineupStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNKDLWLineupStyleSheet::KDLWLineupValues>();
    auto& v = *values;
    v.bigLikeButtonWidthHeight = 60;
    v.likeButtonBottomMargin = 25;
    v.detailCellAppend = 9;
    v.headerHeightAppend = 45;
    // The operands are floating point on purpose: 112.0 / 9.0 is about 12.44, while integer
    // division would cut it to 12.
    v.descriptionLabelFont = UIFont::systemFontOfSize(112.0 / 9.0);
    v.descriptionLineSpacing = 10;
    v.descriptionLabelMargin = 14;
    v.displayCellMargin = 7;
    v.lineupLRMargin = 55;
    v.systemPendingHeight = 135;
    v.userPendingHeight = 180;
    v.headerViewHeight = 58;
    v.bottomViewHeight = 42;
    v.operationSeperatorHeight = 22;
    return values;
}

}  // namespace

ZUNKDLWLineupStyleSheet::ZUNKDLWLineupStyleSheet() : kdlwLineup_(kdlwLineupStyleSheetMakeValues(*this)) {}

// The base part is built first, then the new record goes through ZUNStyleSheetKeepSharedRecord
// before this sheet holds it.
ZUNKDLWLineupStyleSheet::ZUNKDLWLineupStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      kdlwLineup_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, kdlwLineupStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNKDLWLineupStyleSheet, SharedValues{})
