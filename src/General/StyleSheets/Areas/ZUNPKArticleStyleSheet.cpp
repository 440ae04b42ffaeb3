/*
 * Fills a new values struct with four scaled lengths and one colour for each sheet constructed;
 * the shared constructor also passes that struct to the class's record before keeping it in
 * pkArticle_.
 */
#include "General/StyleSheets/Areas/ZUNPKArticleStyleSheet.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNPKArticleStyleSheet::PKArticleValues> pkArticleStyleSheetMakeValues(const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNPKArticleStyleSheet::PKArticleValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.titleViewHeight = s(64);
    v.buttonWidth = s(264);
    v.buttonInnerMargin = s(24);
    v.sideIndicatorImageViewInnerMargin = s(16);
    // A colour needs no metrics, so the RGB number goes straight to colorWithHex: 0xDBDBDB is 219
    // in each channel, a light grey.
    v.buttonSelectedBackgroundColor = hex(0xDBDBDB);
    return values;
}

}  // namespace

ZUNPKArticleStyleSheet::ZUNPKArticleStyleSheet() : pkArticle_(pkArticleStyleSheetMakeValues(*this)) {}

ZUNPKArticleStyleSheet::ZUNPKArticleStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      pkArticle_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, pkArticleStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPKArticleStyleSheet, SharedValues{})
