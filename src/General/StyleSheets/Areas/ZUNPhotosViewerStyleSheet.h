#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the photo wall grid: six tiles and seven equal gaps fill the width.
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_PHOTOS_VIEWER_STYLE_SHEET_VALUES(X, owner)        \
    X(owner, CGFloat, photosWallGridSize, PhotosWallGridSize) \
    X(owner, CGFloat, photosWallGridSpacing, PhotosWallGridSpacing)

class ZUNPhotosViewerStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPhotosViewerStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPhotosViewerStyleSheet();

    struct PhotosViewerValues {
        ZUN_PHOTOS_VIEWER_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_PHOTOS_VIEWER_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, photosViewer_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPhotosViewerStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPhotosViewerStyleSheet, ZUNStyleSheet, PhotosViewerValues, photosViewer_)

private:
    std::shared_ptr<PhotosViewerValues> photosViewer_;
};
