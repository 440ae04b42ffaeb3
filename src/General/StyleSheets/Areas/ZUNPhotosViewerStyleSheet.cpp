/*
 * Derives the photo wall's tile size and gap from the screen metrics when a sheet is constructed;
 * both constructors call the same factory, so a separate sheet and a shared one follow the same
 * rule.
 */
#include "General/StyleSheets/Areas/ZUNPhotosViewerStyleSheet.h"

#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNPhotosViewerStyleSheet::PhotosViewerValues> photosViewerStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNPhotosViewerStyleSheet::PhotosViewerValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    v.photosWallGridSize = s(106);
    // The quotient is not rounded: with a width of 375 and tiles of 53, 57 / 7 gives about 8.14. A
    // larger tile shrinks the gap, which turns negative once six tiles exceed the width.
    v.photosWallGridSpacing = (m.W - 6 * v.photosWallGridSize) / 7;
    return values;
}

}  // namespace

ZUNPhotosViewerStyleSheet::ZUNPhotosViewerStyleSheet() : photosViewer_(photosViewerStyleSheetMakeValues(*this)) {}

ZUNPhotosViewerStyleSheet::ZUNPhotosViewerStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      photosViewer_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, photosViewerStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPhotosViewerStyleSheet, SharedValues{})
