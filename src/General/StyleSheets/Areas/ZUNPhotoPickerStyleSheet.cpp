/*
 * Computes the photo picking sizes and one colour when a sheet is constructed, and keeps them in a
 * record that the accessors read.
 */
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"

#include <cmath>

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/StyleSheets/ZUNAreaStyleSheetMetrics.h"

namespace {

std::shared_ptr<ZUNPhotoPickerStyleSheet::PhotoPickerValues> photoPickerStyleSheetMakeValues(
    const ZUNStyleSheet& /*base*/) {
    auto values = std::make_shared<ZUNPhotoPickerStyleSheet::PhotoPickerValues>();
    auto& v = *values;
    const ZUNAreaStyleSheetMetrics m;
    auto s = [&m](CGFloat n) { return m.scaled(n); };
    auto hex = [](std::uint32_t rgb) { return colorWithHex(rgb); };
    v.albumCellSize = s(176);
    // Four cells leave three gaps, with none at the outer edges. Flooring keeps the row within the
    // width: with a width of 375 and cells of 88, 23 / 3 gives 7 and the row takes 373.
    v.albumCellSpacing = std::floor((m.W - 4 * v.albumCellSize) / 3);
    v.bottomBarHeight = s(168);
    v.albumCheckButtonSize = 44;
    // The opposite signs move the image 9 points up and 9 right without resizing it. Like the 44
    // above, these are fixed points and do not scale.
    v.albumCheckButtonImageInsets = UIEdgeInsetsMake(-9, 9, 9, -9);
    v.pickedCellWidth = s(120);
    v.emptyButtonSize = CGSizeMake(s(160), s(64));
    v.cameraCellDefaultBackgroundColor = hex(0x6A6B6E);
    return values;
}

}  // namespace

ZUNPhotoPickerStyleSheet::ZUNPhotoPickerStyleSheet() : photoPicker_(photoPickerStyleSheetMakeValues(*this)) {}

ZUNPhotoPickerStyleSheet::ZUNPhotoPickerStyleSheet(SharedValues shared)
    : ZUNStyleSheet(shared),
      photoPicker_(ZUNStyleSheetKeepSharedRecord(sharedRecord_, photoPickerStyleSheetMakeValues(*this))) {}

ZUN_STYLE_SHEET_SHARED_SHEET_STORAGE(ZUNPhotoPickerStyleSheet, SharedValues{})
