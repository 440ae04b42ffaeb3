/*
 * Builds the record of ranking sizes, insets, colour and font when a sheet is constructed. Two of
 * the values are maps from a small integer key to a number, and the text font is taken from the
 * base sheet, which is complete by the time the factory runs.
 */
#include "General/StyleSheets/Areas/ZUNRankingListStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNRankingListStyleSheet::RankingListValues> rankingListStyleSheetMakeValues(
    const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNRankingListStyleSheet::RankingListValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.headerImageViewSize = s(80);
    v.innerMargin = s(12);
    v.attributeLabelTopBottomMargin = s(8);
    v.rankLabelWidth = s(50);
    v.rankValueLabelWidth = s(100);
    v.iconInnerMargin = s(8);
    v.selfRoleHeaderImageViewSize = s(150);
    v.selfRoleInnerMargin = s(24);
    v.selfNoRoleInnerMargin = s(16);
    v.selfNoRoleHeaderHeight = s(80);
    // The argument order is top, left, bottom, right, so this is 8 above and below and 28 at the
    // sides before scaling.
    v.selfNoRoleButtonContentInsets = UIEdgeInsetsMake(s(8), s(28), s(8), s(28));
    v.selfNoRoleTopBottomMargin = s(16);
    v.selfRoleTopBottomMargin = s(55);
    v.rankingListCollectionViewSectionInsets = UIEdgeInsetsMake(s(48), s(16), s(48), s(16));
    // A ratio of 3.36 makes a cell 336 wide 100 high, so it is not scaled. The cast rounds to the
    // nearest float, about 3.3599999, so a comparison with the double 3.36 would fail. All three
    // keys hold the same ratio, yet each needs its entry for a lookup to find it.
    v.rankingListCellWidthHeightRatioMap = ZUNStyleSheetNumberMap{
        {1, static_cast<float>(3.36)}, {2, static_cast<float>(3.36)}, {0, static_cast<float>(3.36)}};
    v.rankingListCellInnerSpacing = s(16);
    // Uses the same keys as the ratio map; key 1 gets the tighter spacing. A key added to one map
    // belongs in the other as well.
    v.rankingListCellLineSpacingMap = ZUNStyleSheetNumberMap{{1, s(24)}, {2, s(32)}, {0, s(32)}};
    v.rankingListCellBackgroundColor = hex(0x8EB1C6);
    v.rankingListCellTextFont = base.fontOfH4();
    return values;
}

}  // namespace

ZUNRankingListStyleSheet::ZUNRankingListStyleSheet() : rankingList_(rankingListStyleSheetMakeValues(*this)) {}

ZUNRankingListStyleSheet::ZUNRankingListStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      rankingList_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, rankingListStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNRankingListStyleSheet, SharedValues{})
