#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"

#include <cmath>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNGameListStyleSheet::GameListValues> gameListStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNGameListStyleSheet::GameListValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    const auto white = UIColor::whiteColor();
    const auto black = UIColor::blackColor();
    v.gameDetailBackgroundColor = white;
    v.topViewHeight = s(355);
    v.activityViewHeight = s(260);
    v.singleActivityViewHeight = s(144);
    v.essenceMinHeight = m.W * 0.5;
    v.essenceTopMargin = s(48);
    v.headerImageViewSize = s(100);
    v.headerImageTopMargin = s(60);
    v.nameLabelTopMargin = s(24);
    v.firstLineTopMargin = s(16);
    v.secondLineTopMargin = s(16);
    v.swipeViewTopBottomMargin = s(40);
    v.swipeViewInnerMargin = s(32);
    v.likeButtonWH = 71;
    v.horizontalItemHeight = s(144);
    v.horizontalItemWidth = s(448);
    v.verticalItemHeight = s(260);
    v.verticalItemWidth = s(208);
    v.type1ItemLeftMargin = std::round((m.W - v.horizontalItemWidth) * 0.5);
    v.type2ItemSpace = s(80);
    v.type2ItemLeftMargin = std::round((m.W - 2 * v.verticalItemWidth - v.type2ItemSpace) * 0.5);
    v.type3ItemSpace = s(16);
    v.type3ItemLeftMargin = std::round((m.W - 3 * v.verticalItemWidth - 2 * v.type3ItemSpace) * 0.5);
    v.descLineSpace = 5;
    v.detailLabelLeftRightMargin = s(32);
    v.detailLabelTopMargin = s(18);
    v.bottomViewHeight = s(144);
    v.bottomButtonBackgroundColor = hex(0xE8E8E8);
    v.bottomButtonTitleColor = black;
    v.bottomButtonBorderColor = black->colorWithAlphaComponent(0.1);
    v.bottomButtonInnerMargin = s(8);
    v.bottomButtonSize = CGSizeMake(s(310), s(90));
    v.topViewSeparatorColor = black->colorWithAlphaComponent(0.2);
    v.seperatorTopBottomMargin = 2;
    v.seperatorRightMargin = 8;
    v.labelSpace = 15;
    v.pageControlBottomMargin = s(20);
    v.pageControlWidth = s(120);
    v.pageControlHeight = s(32);
    v.introLabelColor = hex(0x6E6F75);
    v.selectionBottomViewBackgroundColor = UIColor::colorWithRed(229 / 255.0, 230 / 255.0, 232 / 255.0, 0.95);
    v.selectionBottomViewHeight = s(144);
    v.selectionDoneButtonBorderColor = hex(0x101317);
    v.selectionDoneButtonLeftMargin = s(26);
    v.selectionDoneButtonSize = CGSizeMake(s(146), s(64));
    v.selectionSelectedCellInnerMargin = s(0);
    v.selectionSelectedGradientLength = s(48);
    v.selectionSelectedSectionInsets = UIEdgeInsetsMake(0, base.lengthOfGlobalLeftRightMargin(), 0, 0);
    v.selectionSelectedCellSize = CGSizeMake(s(112), s(144));
    v.selectionIconSize = s(80);
    v.selectionIconLeftMargin = s(24);
    v.selectionIconRightMargin = s(16);
    v.selectionCheckedIconSize = s(36);
    v.selectionCellHeight = s(112);
    v.selectionSelectedButtonSize = CGSizeMake(s(80), s(80));
    v.selectionSelectedButtonImageSize = CGSizeMake(s(35), s(35));
    v.selectionIconCornerRadius = s(static_cast<float>(40.0 / 3.0));
    v.likedGameIconSize = 320.0 * 80.0 / 720.0;
    return values;
}

}  // namespace

ZUNGameListStyleSheet::ZUNGameListStyleSheet() : gameList_(gameListStyleSheetMakeValues(*this)) {}

ZUNGameListStyleSheet::ZUNGameListStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      gameList_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, gameListStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNGameListStyleSheet, SharedValues{})
