/*
 * Computes the system notification page's sizes, insets, date colour and text font when a sheet is
 * constructed. Three kinds of length are mixed here: scaled ones, scaled ones left unrounded, and
 * plain points that are the same on every screen. Check which kind a value is before changing it
 * or adding it to another.
 */
#include "General/StyleSheets/Areas/ZUNSystemNotificationStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"
#include "Platform/CoreText/UIFont.h"

namespace {

std::shared_ptr<ZUNSystemNotificationStyleSheet::SystemNotificationValues> systemNotificationStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNSystemNotificationStyleSheet::SystemNotificationValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto u = [&m](CGFloat n) { return m.unrounded(n); };
    auto hsa = [](std::string_view text, CGFloat alpha) { return colorWithHexString(text, alpha); };
    v.marginToUpArraw = s(24);
    v.avatarSize = s(80);
    v.defaultUpArrawHeight = s(128);
    // The second argument is the alpha, so the date text is drawn at 30 percent opacity.
    v.colorOfDateLabel = hsa("#101317", 0.3);
    v.marginToTextContent = s(20);
    v.topToContentView = s(44);
    v.widthOfDateLabel = s(200);
    v.vGapToUpArraw = s(48);
    v.upArrawToTitle = s(12);
    v.constantHeightExceptUpArraw = s(128);
    // Fixed points in the order top, left, bottom, right. The left inset of 26 against 3 on the
    // right pushes the image towards the right edge.
    v.upArrowImageInsets = UIEdgeInsetsMake(6, 26, 3, 3);
    v.contentTextViewExternHeight = u(48);
    // The font size is fixed when the record is built, so the font stays as it is for the life of
    // that record.
    v.contentTextFont = UIFont::systemFontOfSize(s(30));
    // The paired 0.5 and -0.5 shift the title half a point to the right and leave its width
    // unchanged.
    v.downloadOrOpenButtonTitleInsets = UIEdgeInsetsMake(0, 0.5, 0, -0.5);
    v.heightOfFootView = u(74);
    v.heightOfFootViewButton = u(28);
    return values;
}

}  // namespace

ZUNSystemNotificationStyleSheet::ZUNSystemNotificationStyleSheet()
    : systemNotification_(systemNotificationStyleSheetMakeValues(*this)) {}

ZUNSystemNotificationStyleSheet::ZUNSystemNotificationStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      systemNotification_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, systemNotificationStyleSheetMakeValues(*this))) {
}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNSystemNotificationStyleSheet, SharedValues{})
