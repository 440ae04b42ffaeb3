/*
 * Computes the zone pages' sizes and title colour when a sheet is constructed, and holds them in
 * one record behind the accessors. Every length is scaled, even the thin ones such as the slider
 * and the icon border, so their proportions follow the screen. The values do not depend on the
 * base sheet.
 */
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNSpecialAreaStyleSheet::SpecialAreaValues> specialAreaStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNSpecialAreaStyleSheet::SpecialAreaValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    v.heightOfRoleListCell = s(180);
    v.sizeOfSpecialAreaListIcon = CGSizeMake(s(130), s(130));
    v.sizeOfSpecialAreaListButton = CGSizeMake(s(142), s(52));
    v.colorOfSpecialAreaTitle = hs("#2e383b");
    v.specialAreaHeadIconBetweenGap = s(70);
    v.heightOfSpecialAreaListHead = s(306);
    v.heightOfSpecialAreaListSectionHead = s(90);
    v.heightOfSlider = s(4);
    // The first term equals heightOfSpecialAreaListSectionHead and the second adds 10. Each is
    // scaled alone, so if scaling rounds, the sum can differ slightly from s(100).
    v.heightOfSpecialAreaNavigation = s(90) + s(10);
    v.heightOfEntranceItem = s(112);
    v.heightOfSpecialAreaBanner = s(400);
    // Equal sides keep the icon square; change both together.
    v.specialAreaGameIconSize = CGSizeMake(s(136), s(136));
    v.specialAreaGameIconToTop = s(92);
    v.specialAreaGameIconToLeading = s(28);
    v.specialAreaGameIconBorderWidth = s(4);
    v.specialAreaGameListSize = CGSizeMake(s(160), s(44));
    v.specialAreaEntranceToTop = s(68);
    // The icon's height is the same scaled 112 as heightOfEntranceItem, so it takes the item's
    // full height. Raising only this number would make the icon taller than its item.
    v.specialAreaEntranceItemIconSize = CGSizeMake(s(120), s(112));
    return values;
}

}  // namespace

ZUNSpecialAreaStyleSheet::ZUNSpecialAreaStyleSheet() : specialArea_(specialAreaStyleSheetMakeValues(*this)) {}

ZUNSpecialAreaStyleSheet::ZUNSpecialAreaStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      specialArea_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, specialAreaStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNSpecialAreaStyleSheet, SharedValues{})
