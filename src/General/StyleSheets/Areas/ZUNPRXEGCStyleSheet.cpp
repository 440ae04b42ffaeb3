/*
 * Supplies the line-up values on top of those ZUNPRXEStyleSheet already holds. One function fills
 * a new struct from literals and the metrics, and each constructor stores the result in prxeGC_.
 * The constructors differ in the parent part: the public one lets the parent compute its own PRXE
 * values, while the protected one makes the parent take the struct of the current shared PRXE
 * sheet.
 */
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"

namespace {

std::shared_ptr<ZUNPRXEGCStyleSheet::PRXEGCValues> prxeGCStyleSheetMakeValues(const ZUNPRXEStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNPRXEGCStyleSheet::PRXEGCValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto hexa = [](std::uint32_t rgb, CGFloat alpha) { return colorWithHex(rgb, alpha); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    const auto black = UIColor::blackColor();
    v.outsideBorderColor = hs("#f5a623");
    // This line and the next call into outsideBorderColor, so that field must be assigned first;
    // until then its pointer is null.
    v.insideBorderColor = v.outsideBorderColor->colorWithAlphaComponent(0.6);
    v.heroBackgroundColor = v.outsideBorderColor->colorWithAlphaComponent(0.89);
    v.titleLabelColor = hs("#262626");
    v.titleColor = hs("#1a1e26");
    v.highlightColorOfCell = black->colorWithAlphaComponent(0.3);
    v.heroFormViewHighlightBorderColor = hexa(0x000000, 0.1);
    v.descriptionLabelFont = UIFont::systemFontOfSize(u(28));
    v.listTitleLabelFont = UIFont::systemFontOfSize(u(32));
    v.detailTitleLabelFont = UIFont::systemFontOfSize(u(36));
    // A plain ratio, about 0.2472, so it takes no scaling: a height of 178 gives a label height of
    // 44. The cast rounds it to single precision before it is stored as a CGFloat.
    v.heroHeaderViewLabelHeightRatio = static_cast<float>(44.0 / 178.0);
    v.heroHeaderViewBorderRadius = s(8);
    v.campLabelWidth = u(48);
    v.bigLikeButtonWidthHeight = s(138);
    // Bare numbers such as this 25 skip s and u, so they stay the same whatever the metrics hold.
    v.likeButtonBottomMargin = 25;
    v.headerHeightAppend = u(69);
    // Each part goes through u on its own. The inputs add up to 96 + 24 + 24 + 37 + 96 = 277 here
    // and to 128 + 76 + 24 + 37 + 96 = 361 in the next line.
    v.systemPendingHeight = u(96) + u(24) + u(24) + u(37) + u(96);
    v.userPendingHeight = u(128) + u(76) + u(24) + u(37) + u(96);
    v.descriptionLineSpacing = 10;
    v.cornerOfView = u(4);
    v.lengthOfHorizontalSpacing0 = u(40);
    v.closeButtonToTop = u(64);
    v.minWidthOfButton = 40;
    v.borderOfSkillCell = u(2);
    v.heroFormViewHighlightBorderWidth = s(10);
    v.skillImageViewToTop = u(23);
    v.heroImageViewToCampLabel = s(18);
    v.skillImageViewToHeroImageView = s(16);
    v.skillImageViewBetween = s(8);
    v.keyLabelToTop = u(36);
    v.heightBetweenKeyLabels = u(25);
    v.keyLabelWidth = u(120);
    v.animateToBlurryHeaderImage = 0.3;
    v.MaxRow = 3;
    v.MaxColum = 4;
    v.longpressMinimumPressDuration = 0.15;
    v.resendAndCancelViewTrailing = 11;
    v.resendAndCancelViewWidth = s(225);
    v.resendAndCancelViewHeight = 30;
    v.resendAndCancelViewTop = 14;
    v.bottomButtonSize = CGSizeMake(u(656), u(90));
    v.armConfigCellSize = CGSizeMake(m.W, u(88));
    v.armConfigSingleLabelSize = CGSizeMake(u(200), u(48));
    v.widthOfArmConfigHeroView = u(136);
    // The order is top, left, bottom, right; the negative top and right values push those two
    // edges outwards by 18.
    v.defaultButtonImageEdge = UIEdgeInsetsMake(-18, 0, 0, -18);
    v.skillIconImageToTop = u(30);
    v.skillIconImageLeading = u(14);
    v.skillIconImageTrailing = u(14);
    v.nameLabelToTop = u(22);
    v.defaultXCenterOffset = u(21.5);
    v.defaultYCenterOffset = u(33.5);
    v.defaultButtonWidth = 20;
    v.heightOfPlayerHeader = s(128);
    v.heightOfAvatarView = s(80);
    v.heightOfOperationView = s(96);
    v.yOffsetOfTopLineView = s(96);
    v.yOffsetOfTimeLabel = s(34);
    return values;
}

}  // namespace

ZUNPRXEGCStyleSheet::ZUNPRXEGCStyleSheet() : prxeGC_(prxeGCStyleSheetMakeValues(*this)) {}

ZUNPRXEGCStyleSheet::ZUNPRXEGCStyleSheet(SharedValues shared)
    : ZUNPRXEStyleSheet(shared, SharedPRXEValues{}),
      prxeGC_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, prxeGCStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPRXEGCStyleSheet, SharedValues{})
