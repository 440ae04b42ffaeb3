/*
 * Computes the share dialog's layout numbers and border colour when a sheet is constructed. The
 * lengths all go through the screen metrics, while the colour is parsed from text. Both
 * constructors call the one factory, so a change to a number there reaches separate and shared
 * sheets alike.
 */
#include "General/StyleSheets/Areas/ZUNShareContentStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNShareContentStyleSheet::ShareContentValues> shareContentStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNShareContentStyleSheet::ShareContentValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    v.leftOrRightMarginOfContentView = s(48);
    v.yOfTitleSeperatorLine = s(80);
    v.heightOfButton = s(96);
    v.heightOfContainerView = s(198);
    v.heightOfTextView = s(110);
    v.topOrBottomMarginOfTitleLabel = s(28);
    v.marginBetweenIconAndTitle = s(20);
    v.preferWidthOfTitleLabel = s(430);
    v.leftMarginOfPlaceholderLabel = s(17);
    v.topMarginOfPlaceholderLabel = s(13);
    v.widthOfPlaceholderLabel = s(198);
    v.colorOfTextViewBorder = hs("#d9d9d9");
    // Both sides are the same scaled 110, which keeps the image square. heightOfTextView is also
    // s(110), so the two heights match only as long as both numbers change together.
    v.sizeOfAvartaImageView = CGSizeMake(s(110), s(110));
    return values;
}

}  // namespace

ZUNShareContentStyleSheet::ZUNShareContentStyleSheet() : shareContent_(shareContentStyleSheetMakeValues(*this)) {}

// The record is an argument, so a new one is computed on each run of this constructor, before
// ZUNStyleSheetKeepSharedRecord is entered.
ZUNShareContentStyleSheet::ZUNShareContentStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      shareContent_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, shareContentStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNShareContentStyleSheet, SharedValues{})
