/*
 * Computes the values common to the KDLW sheets: fixed colours, sizes scaled to the screen, and
 * backgrounds derived from the base sheet. The record is built in the constructor and can be held
 * by several sheets at once, since subclasses' shared sheets point at the same one; a change made
 * through one of them would show in all.
 */
#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

// Reads colours from base, which works during construction because the ZUNStyleSheet part is
// complete before kdlw_ is initialised.
std::shared_ptr<ZUNKDLWStyleSheet::KDLWValues> kdlwStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNKDLWStyleSheet::KDLWValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.orangeColor = hex(0xFF9100);
    v.purpleColor = hex(0xB400FF);
    v.blueColor = hex(0x2979FF);
    v.greenColor = hex(0x00C853);
    v.heroHeaderViewColorAlpha = static_cast<float>(0.9);
    v.heroHeaderViewBackgroundColor = base.colorOfSectionTitleBackground();
    v.heroCollectionViewCellSize = s(178);
    v.heroCollectionViewCellSpacing = s(24);
    // A fraction, not a length, so it is not scaled: 22 / 89 is about 0.247, which makes 44 of a
    // height of 178.
    v.heroHeaderViewLabelHeightRatio = static_cast<float>(22.0 / 89.0);
    v.heroHeaderViewBorderRadius = s(8);
    v.heroCellSelectedBorderWidth = s(4);
    v.heroCellSelectedIconSize = s(40);
    v.heroCellSelectedIconMargin = s(8);
    v.pickHeroCompleteButtonSize = CGSizeMake(s(120), s(56));
    v.pickHeroCompleteButtonLeftRightMargin = s(32);
    v.pickHeroCompleteButtonTopBottomMargin = s(72);
    v.pickHeroPlaceholderLabelLeftMargin = s(16);
    v.pickHeroBottomBarHeight = s(200);
    v.pickHeroBottomBarBackgroundColor = base.colorOfSectionTitleBackground()->colorWithAlphaComponent(0.95);
    v.pickHeroBottomBarShadowSize = s(2);
    v.heroClosableCellSize = s(140);
    v.heroClosableCellInnerMargin = s(16);
    v.heroClosableCellOuterMargin = s(16);
    v.heroClosableCellButtonSize = s(36);
    v.heroClosableCellButtonMargin = s(5);
    return values;
}

}  // namespace

ZUNKDLWStyleSheet::ZUNKDLWStyleSheet() : kdlw_(kdlwStyleSheetMakeValues(*this)) {}

ZUNKDLWStyleSheet::ZUNKDLWStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared), kdlw_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, kdlwStyleSheetMakeValues(*this))) {}

// Copies the pointer, not the values, from this class's current shared sheet, so no second record
// is built.
ZUNKDLWStyleSheet::ZUNKDLWStyleSheet(SharedValues shared, SharedKDLWValues)
    : ZUNStyleSheet(shared), kdlw_(currentStyleSheet()->kdlw_) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNKDLWStyleSheet, SharedValues{})
