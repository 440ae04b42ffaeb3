/*
 * Builds the hero-formation values once per sheet and holds them behind a shared pointer, the
 * owner named to the generated accessors. Both constructors run the same builder; they differ in
 * where the parent's values come from and in whether the new record passes through
 * ZUNStyleSheetKeepSharedRecord.
 */
#include "General/StyleSheets/Areas/ZUNKDLWHeroFormStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNKDLWHeroFormStyleSheet::KDLWHeroFormValues> kdlwHeroFormStyleSheetMakeValues(
    const ZUNKDLWStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNKDLWHeroFormStyleSheet::KDLWHeroFormValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hexa = [](std::uint32_t rgb, CGFloat alpha) { return colorWithHex(rgb, alpha); };
    v.heroFormViewTitleMargin = s(32);
    v.heroFormViewTopMagin = s(95);
    v.heroFormViewLeftRightMargin = s(32);
    v.heroFormViewCellSize = s(200);
    v.heroFormViewInnerMargin = s(28);
    v.heroFormViewHighlightBorderWidth = s(10);
    // Black at one tenth opacity, so what lies under the border still shows through.
    v.heroFormViewHighlightBorderColor = hexa(0x000000, 0.1);
    v.uploadTextFieldLeftRightMargin = s(32);
    v.uploadTextFieldTopBottomMargin = s(48);
    v.heroFormViewDisplayCellSize = s(150);
    v.heroFormViewDisplayInnerMargin = s(8);
    return values;
}

}  // namespace

ZUNKDLWHeroFormStyleSheet::ZUNKDLWHeroFormStyleSheet() : kdlwHeroForm_(kdlwHeroFormStyleSheetMakeValues(*this)) {}

// The SharedKDLWValues tag makes the parent take the record of its own shared sheet; passing
// shared alone would select the parent constructor that builds another one.
ZUNKDLWHeroFormStyleSheet::ZUNKDLWHeroFormStyleSheet(SharedValues shared)
    : ZUNKDLWStyleSheet(shared, SharedKDLWValues{}),
      kdlwHeroForm_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, kdlwHeroFormStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNKDLWHeroFormStyleSheet, SharedValues{})
