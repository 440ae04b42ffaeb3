/*
 * Turns the design numbers of the verification page into a values struct, once for each sheet
 * constructed. The metrics object is made in that same call and the results are stored as plain
 * numbers, so later metrics do not alter the lengths of an existing sheet.
 */
#include "General/StyleSheets/Areas/ZUNPersonAuthenticationStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIColor.h"

namespace {

std::shared_ptr<ZUNPersonAuthenticationStyleSheet::PersonAuthenticationValues> personAuthenticationStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNPersonAuthenticationStyleSheet::PersonAuthenticationValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto hs = [](std::string_view text) { return colorWithHexString(text); };
    auto hsa = [](std::string_view text, CGFloat alpha) { return colorWithHexString(text, alpha); };
    const auto white = UIColor::whiteColor();
    v.avatarSize = CGSizeMake(u(184), u(184));
    v.bordthWidth = u(6);
    v.medalToAvatarOffset = u(6);
    v.medalSize = CGSizeMake(u(46), u(46));
    v.colorOfBorderForAuthentication = white;
    v.colorOfBorderForApply = hs("#A36600");
    v.heightOfHead = u(300);
    v.heightOfBottomView = u(112);
    v.titleToBottomViewOffset = u(21);
    v.avatarOffsetToCenterY = u(24);
    v.titleToIconOffset = u(16);
    v.sizeOfIcon = CGSizeMake(u(80), u(80));
    // This margin and the size below go through s, while every other length here goes through u.
    // The 80 here and the 80 in sizeOfIcon can therefore come out as different lengths.
    v.marginToLeftSuperView = s(80);
    v.sizeOfIconWithLabelSize = CGSizeMake(s(128), s(177));
    v.colorOfItemTitle = hs("#2E383B");
    // The 0.4 is the alpha, given apart from the hex digits, which stand for red 74, green 144 and
    // blue 226.
    v.colorPrefixView = hsa("#4A90E2", 0.4);
    v.heightOfFooterView = u(144);
    return values;
}

}  // namespace

ZUNPersonAuthenticationStyleSheet::ZUNPersonAuthenticationStyleSheet()
    : personAuthentication_(personAuthenticationStyleSheetMakeValues(*this)) {}

ZUNPersonAuthenticationStyleSheet::ZUNPersonAuthenticationStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      personAuthentication_(
          ZUNStyleSheetKeepSharedRecord(sharedRecord_, personAuthenticationStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPersonAuthenticationStyleSheet, SharedValues{})
