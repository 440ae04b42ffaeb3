#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of photo picking: the album grid, the picked-photo bar, the empty screen and the camera cell.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_PHOTO_PICKER_STYLE_SHEET_VALUES(X, owner)                                \
    X(owner, CGFloat, albumCellSize, AlbumCellSize)                                  \
    X(owner, CGFloat, albumCellSpacing, AlbumCellSpacing)                            \
    X(owner, CGFloat, bottomBarHeight, BottomBarHeight)                              \
    X(owner, CGFloat, albumCheckButtonSize, AlbumCheckButtonSize)                    \
    X(owner, UIEdgeInsets, albumCheckButtonImageInsets, AlbumCheckButtonImageInsets) \
    X(owner, CGFloat, pickedCellWidth, PickedCellWidth)                              \
    X(owner, CGSize, emptyButtonSize, EmptyButtonSize)                               \
    X(owner, std::shared_ptr<UIColor>, cameraCellDefaultBackgroundColor, CameraCellDefaultBackgroundColor)

class ZUNPhotoPickerStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPhotoPickerStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPhotoPickerStyleSheet();

    struct PhotoPickerValues {
        ZUN_PHOTO_PICKER_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_PHOTO_PICKER_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, photoPicker_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPhotoPickerStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPhotoPickerStyleSheet, ZUNStyleSheet, PhotoPickerValues, photoPicker_)

private:
    std::shared_ptr<PhotoPickerValues> photoPicker_;
};
