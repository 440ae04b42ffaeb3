#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of the flower exchange views (diamonds).
// It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_DIAMOND_STYLE_SHEET_VALUES(X, owner)                     \
    X(owner, CGFloat, yToMiddleViewTop, YToMiddleViewTop)            \
    X(owner, CGFloat, sliderToTop, SliderToTop)                      \
    X(owner, CGFloat, sliderLeading, SliderLeading)                  \
    X(owner, CGFloat, heightOfSlider, HeightOfSlider)                \
    X(owner, CGFloat, widthOfSlider, WidthOfSlider)                  \
    X(owner, CGFloat, heightOfTrack, HeightOfTrack)                  \
    X(owner, std::shared_ptr<UIColor>, minTrackColor, MinTrackColor) \
    X(owner, std::shared_ptr<UIColor>, maxTrackColor, MaxTrackColor) \
    X(owner, CGFloat, widthOfTrackGap, WidthOfTrackGap)              \
    X(owner, CGFloat, heightLoadingView, HeightLoadingView)          \
    X(owner, CGFloat, widthOfDigitLabelView, WidthOfDigitLabelView)  \
    X(owner, CGFloat, minWidthOfTouchArea, MinWidthOfTouchArea)      \
    X(owner, CGFloat, visiableFlowerHeight, VisiableFlowerHeight)    \
    X(owner, std::shared_ptr<UIColor>, colorOfRedDigit, ColorOfRedDigit)

class ZUNDiamondStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNDiamondStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNDiamondStyleSheet();

    struct DiamondValues {
        ZUN_DIAMOND_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_DIAMOND_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, diamond_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNDiamondStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNDiamondStyleSheet, ZUNStyleSheet, DiamondValues, diamond_)

private:
    std::shared_ptr<DiamondValues> diamond_;
};
