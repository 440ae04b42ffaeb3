#include "General/StyleSheets/Areas/ZUNGameForumStyleSheet.h"

#include <cmath>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNGameForumStyleSheet::GameForumValues> gameForumStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNGameForumStyleSheet::GameForumValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    const bool small = m.isShortScreen();
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto fixed = [](CGFloat n) { return ZUNAreaStyleSheetMetrics::atNarrowestWidth(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    const auto white = UIColor::whiteColor();
    const auto black = UIColor::blackColor();
    v.postTitleTextViewHeight = small ? s(115) : s(140);
    v.postContentTextViewMinimumHeight = v.postTitleTextViewHeight;
    v.postPickedImageSize = s(120);
    v.postPickedImageRightMargin =
        std::floor(m.W - 5 * v.postPickedImageSize - 2 * base.lengthOfGlobalLeftRightMargin()) * 0.25;
    v.postFlowerRewardControlHeight = s(112);
    v.postToolBarHeight = s(112);
    v.postToolBarButtonWidth = s(88);
    v.postRewardFlowerButtonSize = CGSizeMake(s(320), s(80));
    v.flowerCountMutiplicationFormatString = "%ld";
    v.postCellImageSize = CGSizeMake(s(214), s(160));
    v.postImageCountLabelCornerRadius = s(8);
    v.postImageCountLabelMinimumSize = CGSizeMake(s(96), s(42));
    v.postImageCountLabelBackgroundColor = black->colorWithAlphaComponent(0.6);
    v.postLoadingIndicatorViewBackgroundClor = white->colorWithAlphaComponent(0.7);
    v.topPostCellTagTitles = std::vector<std::string>{"顶", "精", "赏"};
    v.topPostCellTagBackgroundColors =
        std::vector<std::shared_ptr<UIColor>>{hex(0xFF4C48), hex(0xFF9100), hex(0xFF607D)};
    v.topPostCellTagSize = s(36);
    v.topPostCellTagCornerRadius = s(4);
    v.topPostCellTitleTopMargin = s(28);
    v.postCapacityLevelUserHeaderBorderColor = hex(0x59C6B1);
    v.gameForumBannerHeight = s(256);
    v.gameForumTabControlHeight = s(96);
    v.gameForumTabButtonSize = CGSizeMake(s(122), s(48));
    v.postButtonSize = s(138);
    v.postDetailUserHeaderControlHeight = s(128);
    v.postDetailClipTagSize = CGSizeMake(s(84), s(48));
    v.postDetailMaximumWHRatio = 4;
    v.postDetailMinimumWHRatio = 0.5;
    v.postFlowerRewardAcceptedCommentTipHeight = s(80);
    v.countOfMaxGameForumList = 40;
    v.gameForumListBaseHeight = 80;
    v.gameForumListIconSize = CGSizeMake(fixed(130), fixed(130));
    v.imageToCellTop = fixed(24);
    v.imageToCellLeading = fixed(32);
    v.threadBetweenLabels = fixed(13);
    v.cellTitleLabelToCommentLabel = 4;
    v.gapBetweenThreadsAndCommentLabel = fixed(40);
    v.gameForumListCellTitleFontPoint = fixed(36);
    v.gameForumListCellThreadFontPoint = fixed(32);
    v.gameForumListCellCommentFontPoint = fixed(28);
    return values;
}

}  // namespace

ZUNGameForumStyleSheet::ZUNGameForumStyleSheet() : gameForum_(gameForumStyleSheetMakeValues(*this)) {}

ZUNGameForumStyleSheet::ZUNGameForumStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      gameForum_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, gameForumStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNGameForumStyleSheet, SharedValues{})
