/*
 * Computes the sizes of my-message rows from screen metrics, with nothing taken from the base
 * sheet. They are worked out when the sheet is constructed and not again on reading.
 */
#include "General/StyleSheets/Areas/ZUNMyMessageStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNMyMessageStyleSheet::MyMessageValues> myMessageStyleSheetMakeValues(const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNMyMessageStyleSheet::MyMessageValues>();
    auto& v = *values;
    // Metrics are made afresh for each record; s refers to this local object, so it must not
    // outlive the function.
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    v.avartaImageSize = CGSizeMake(s(80), s(80));
    v.behaviorLabelWidth = s(100);
    v.publishDateLabelWidth = s(200);
    v.upArrowButtonHeight = s(128);
    v.upArrowButtonVerticalMarginOnTop = s(20);
    v.imageSize = CGSizeMake(s(160), s(160));
    v.imageCountLabelHeight = s(36);
    v.upArrowButtonLeading = s(20);
    return values;
}

}  // namespace

ZUNMyMessageStyleSheet::ZUNMyMessageStyleSheet() : myMessage_(myMessageStyleSheetMakeValues(*this)) {}

// Uses the same builder as the default constructor, but hands the record to
// ZUNStyleSheetKeepSharedRecord first.
ZUNMyMessageStyleSheet::ZUNMyMessageStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      myMessage_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, myMessageStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNMyMessageStyleSheet, SharedValues{})
