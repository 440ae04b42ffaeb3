#pragma once

#include "General/StyleSheets/Areas/ZUNKDLWStyleSheet.h"
#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of KDLW hero formations: the formation grid, the formation page and the upload page.
// It derives from ZUNKDLWStyleSheet and adds these values to its parent's; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_KDLW_HERO_FORM_STYLE_SHEET_VALUES(X, owner)                                                    \
    X(owner, CGFloat, heroFormViewTitleMargin, HeroFormViewTitleMargin)                                    \
    X(owner, CGFloat, heroFormViewTopMagin, HeroFormViewTopMagin)                                          \
    X(owner, CGFloat, heroFormViewLeftRightMargin, HeroFormViewLeftRightMargin)                            \
    X(owner, CGFloat, heroFormViewCellSize, HeroFormViewCellSize)                                          \
    X(owner, CGFloat, heroFormViewInnerMargin, HeroFormViewInnerMargin)                                    \
    X(owner, CGFloat, heroFormViewHighlightBorderWidth, HeroFormViewHighlightBorderWidth)                  \
    X(owner, std::shared_ptr<UIColor>, heroFormViewHighlightBorderColor, HeroFormViewHighlightBorderColor) \
    X(owner, CGFloat, uploadTextFieldLeftRightMargin, UploadTextFieldLeftRightMargin)                      \
    X(owner, CGFloat, uploadTextFieldTopBottomMargin, UploadTextFieldTopBottomMargin)                      \
    X(owner, CGFloat, heroFormViewDisplayCellSize, HeroFormViewDisplayCellSize)                            \
    X(owner, CGFloat, heroFormViewDisplayInnerMargin, HeroFormViewDisplayInnerMargin)

class ZUNKDLWHeroFormStyleSheet : public ZUNKDLWStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNKDLWHeroFormStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNKDLWHeroFormStyleSheet();

    struct KDLWHeroFormValues {
        ZUN_KDLW_HERO_FORM_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_KDLW_HERO_FORM_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, kdlwHeroForm_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNKDLWHeroFormStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNKDLWHeroFormStyleSheet, ZUNKDLWStyleSheet, KDLWHeroFormValues, kdlwHeroForm_)

private:
    std::shared_ptr<KDLWHeroFormValues> kdlwHeroForm_;
};
