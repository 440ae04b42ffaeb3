#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of KDLW tools: the hero header view, hero grids, the hero pickers with their picked-hero bar and
// closable hero cells. It adds these values to the base sheet's and changes none of those; its shared sheet answers
// inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling rule and
// ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_KDLW_STYLE_SHEET_VALUES(X, owner)                                                              \
    X(owner, std::shared_ptr<UIColor>, orangeColor, OrangeColor)                                           \
    X(owner, std::shared_ptr<UIColor>, purpleColor, PurpleColor)                                           \
    X(owner, std::shared_ptr<UIColor>, blueColor, BlueColor)                                               \
    X(owner, std::shared_ptr<UIColor>, greenColor, GreenColor)                                             \
    X(owner, CGFloat, heroHeaderViewColorAlpha, HeroHeaderViewColorAlpha)                                  \
    X(owner, std::shared_ptr<UIColor>, heroHeaderViewBackgroundColor, HeroHeaderViewBackgroundColor)       \
    X(owner, CGFloat, heroCollectionViewCellSize, HeroCollectionViewCellSize)                              \
    X(owner, CGFloat, heroCollectionViewCellSpacing, HeroCollectionViewCellSpacing)                        \
    X(owner, CGFloat, heroHeaderViewLabelHeightRatio, HeroHeaderViewLabelHeightRatio)                      \
    X(owner, CGFloat, heroHeaderViewBorderRadius, HeroHeaderViewBorderRadius)                              \
    X(owner, CGFloat, heroCellSelectedBorderWidth, HeroCellSelectedBorderWidth)                            \
    X(owner, CGFloat, heroCellSelectedIconSize, HeroCellSelectedIconSize)                                  \
    X(owner, CGFloat, heroCellSelectedIconMargin, HeroCellSelectedIconMargin)                              \
    X(owner, CGSize, pickHeroCompleteButtonSize, PickHeroCompleteButtonSize)                               \
    X(owner, CGFloat, pickHeroCompleteButtonLeftRightMargin, PickHeroCompleteButtonLeftRightMargin)        \
    X(owner, CGFloat, pickHeroCompleteButtonTopBottomMargin, PickHeroCompleteButtonTopBottomMargin)        \
    X(owner, CGFloat, pickHeroPlaceholderLabelLeftMargin, PickHeroPlaceholderLabelLeftMargin)              \
    X(owner, CGFloat, pickHeroBottomBarHeight, PickHeroBottomBarHeight)                                    \
    X(owner, std::shared_ptr<UIColor>, pickHeroBottomBarBackgroundColor, PickHeroBottomBarBackgroundColor) \
    X(owner, CGFloat, pickHeroBottomBarShadowSize, PickHeroBottomBarShadowSize)                            \
    X(owner, CGFloat, heroClosableCellSize, HeroClosableCellSize)                                          \
    X(owner, CGFloat, heroClosableCellInnerMargin, HeroClosableCellInnerMargin)                            \
    X(owner, CGFloat, heroClosableCellOuterMargin, HeroClosableCellOuterMargin)                            \
    X(owner, CGFloat, heroClosableCellButtonSize, HeroClosableCellButtonSize)                              \
    X(owner, CGFloat, heroClosableCellButtonMargin, HeroClosableCellButtonMargin)

class ZUNKDLWStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNKDLWStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNKDLWStyleSheet();

    struct KDLWValues {
        ZUN_KDLW_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_KDLW_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, kdlw_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNKDLWStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNKDLWStyleSheet, ZUNStyleSheet, KDLWValues, kdlw_)
    // For the shared sheets of subclasses: this class's shared values too.
    struct SharedKDLWValues {};
    ZUNKDLWStyleSheet(SharedValues shared, SharedKDLWValues);

private:
    std::shared_ptr<KDLWValues> kdlw_;
};
