#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNHomepageStyleSheet::HomepageValues> homepageStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNHomepageStyleSheet::HomepageValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto fixed = [](CGFloat n) { return ZUNAreaStyleSheetMetrics::atNarrowestWidth(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    auto hsa = [](std::string_view text, CGFloat alpha) { return colorWithHexString(text, alpha); };
    const auto white = UIColor::whiteColor();
    v.heightOfBottomView = u(112);
    v.heightOfBottomButton = u(80);
    v.bottomButtonInnerMargin = s(8);
    v.colorOfLightBackground = hs("#F9F9F9");
    v.heightOfSmallestTouchArea = 44;
    v.iconSize = CGSizeMake(u(96), u(96));
    v.heightOfHeaderView = u(543);
    v.maximumHeightOfOtherHeaderView = s(624);
    v.minimumHeightOfOtherHeaderView = s(374);
    v.maxSizeOfImage = CGSizeMake(1080, 1080);
    v.uploadFailueMaskColor = hsa("#F2F2F2", 0.8);
    v.sizeOfAvatarButton = CGSizeMake(u(172), u(172));
    v.yOffsetOfDisplay = u(360);
    v.backgroundImageRate = static_cast<float>(13.0 / 15.0);
    v.mySpaceHeaderTransitionDuration = 0.25;
    v.heightForHeaderInSectionOfMySpace = fixed(24);
    v.heightForRowOfMySpace = fixed(112);
    v.avatarOutsideRoundViewWidth = u(184);
    v.avatarOutsideRoundViewBorderWidth = u(6);
    v.avatarOutsideRoundViewBorderColor = white->colorWithAlphaComponent(0.2);
    v.sizeOfDecorateAvatarImageView = CGSizeMake(u(248), u(248));
    v.sizeOfVoiceBubbleView = CGSizeMake(u(194), u(64));
    v.alphaFull = 1.0;
    v.flowerCountLabelAlpha = 0.3;
    v.iconAlpha = 0.6;
    v.flowerControlTopMargin = s(50);
    v.nicknameLabelTopMargin = u(30);
    v.unloginHeightOfHeader = s(437);
    v.fullHeightOfHeader = s(586);
    v.heightOfHeaderWhenIncompleteInformationViewHidden = s(550);
    v.avatarImageViewTrailing = 32;
    v.avatarImageViewSize = CGSizeMake(fixed(96), fixed(96));
    v.addIconButtonLeading = fixed(30);
    v.progressLayerLineWidth = u(4);
    v.voiceBubbleIconImageViewTrailing = u(15);
    v.voiceBubbleIconImageViewLeading = u(30);
    v.voicebubbleTipsLabelLeading = u(34);
    v.countTextLayerFont = u(64);
    v.descTextLayerFont = u(28);
    v.countTextLayerHeight = u(78);
    v.descTextLayerHeight = u(35);
    v.xOffsetStrokeLayer = u(49);
    v.yOfStrokeLayer = u(126);
    v.widthOfStrokeLayer = u(98);
    v.p2pFontOfTitle = fixed(34);
    v.p2pFontOfDetail = fixed(28);
    v.starColor = hs("#D0021B");
    v.heightOfAlbumRow = fixed(208);
    v.emptyGameViewButtonDisableColor = hs("#E5E5E5");
    v.emptyGameViewHeaderViewHeight = u(172);
    v.emptyGameViewHeaderViewTopSpace = u(44);
    v.addImageButtonX = (m.W - base.addButtonWidthHeight()) * 0.5;
    v.addImageButtonY = m.H - base.addButtonWidthHeight() - 10;
    v.infoCompletionRowHeight = u(112);
    return values;
}

}  // namespace

ZUNHomepageStyleSheet::ZUNHomepageStyleSheet() : homepage_(homepageStyleSheetMakeValues(*this)) {}

ZUNHomepageStyleSheet::ZUNHomepageStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      homepage_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, homepageStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNHomepageStyleSheet, SharedValues{})
