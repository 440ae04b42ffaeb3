/*
 * Builds the record of discovery values and stores it in discovery_ from either constructor. The
 * builder takes the partly built sheet as its base, so it may read inherited values but not the
 * discovery accessors, whose record does not exist yet. The values are worked out once, at
 * construction, from the metrics and the base sheet's left and right margin.
 */
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNDiscoveryStyleSheet::DiscoveryValues> discoveryStyleSheetMakeValues(const ZUNStyleSheet& base) {
    auto values = std::make_shared<ZUNDiscoveryStyleSheet::DiscoveryValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    const auto black = UIColor::blackColor();
    v.sectionTitleViewBackgroundEdgeSize = CGSizeMake(s(4), s(6));
    v.sectionTitleViewForegroundEdgeSize = CGSizeMake(s(24), s(42));
    v.sectionTitleViewBackgroundMaskColor = black->colorWithAlphaComponent(0.3);
    v.sectionTitleViewTextPadding = s(16);
    v.seeMoreViewInnerMargin = s(16);
    v.gameBannerImageViewMargin = s(24);
    v.seeMoreViewHeight = s(96);
    // About 2.43, width over height. The cast rounds the quotient to float precision, so it does
    // not equal the double 656.0 / 270.0 exactly.
    v.bannerImageViewWidthHeightRatio = static_cast<float>(656.0 / 270.0);
    v.sectionForegroundColors = ZUNStyleSheetColorMap{
        {"gift", hex(0x7B8CC9)},      {"activity", hex(0x7BC9C3)},       {"expert", hex(0xB87BC9)},
        {"treasure", hex(0xCE7A7A)},  {"video", hex(0xCB937A)},          {"article", hex(0xCEAA82)},
        {"encounter", hex(0xFF6488)}, {"present-flower", hex(0xC47BC9)},
    };
    v.itemHorizontalInnerMargin = s(24);
    v.itemVerticalInnerMargin = s(16);
    v.itemIconImageViewSize = CGSizeMake(s(100), s(100));
    v.itemIconImageViewRightMargin = s(16);
    v.bannerImageViewMaskColor = black->colorWithAlphaComponent(0.3);
    v.gameBannerGradientMaskStartColor = black->colorWithAlphaComponent(0.8);
    v.gameBannerGradientMaskHeight = s(222);
    v.articleImageViewSize = CGSizeMake(s(214), s(162));
    v.gameBannerActivityGiftInnerMargin = s(16);
    v.activityEntrySize = CGSizeMake(m.W, s(270) + s(16) + base.lengthOfGlobalLeftRightMargin() + s(24));
    // Reads v.itemVerticalInnerMargin, so that assignment has to stay above this one. The
    // inherited margin counts twice here, but once in activityEntrySize.
    v.treasureSize =
        CGSizeMake(m.W, s(270) + 2 * base.lengthOfGlobalLeftRightMargin() + s(32) + v.itemVerticalInnerMargin);
    v.bannerViewTitleInnerMargin = s(10);
    // No shadow colour: a reader of this value has to cope with null.
    v.viewCountViewShadowColor = nullptr;
    v.viewCountViewShadowOffset = 0;
    return values;
}

}  // namespace

ZUNDiscoveryStyleSheet::ZUNDiscoveryStyleSheet() : discovery_(discoveryStyleSheetMakeValues(*this)) {}

ZUNDiscoveryStyleSheet::ZUNDiscoveryStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      discovery_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, discoveryStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNDiscoveryStyleSheet, SharedValues{})
