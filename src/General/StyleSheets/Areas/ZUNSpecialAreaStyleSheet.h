#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of zones: the zone root page, its header and role view, the entrance views, the role list and the
// zone list with its recent-games head and search. It adds these values to the base sheet's and changes none of those;
// its shared sheet answers inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for
// the scaling rule and ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_SPECIAL_AREA_STYLE_SHEET_VALUES(X, owner)                                         \
    X(owner, CGFloat, heightOfRoleListCell, HeightOfRoleListCell)                             \
    X(owner, CGSize, sizeOfSpecialAreaListIcon, SizeOfSpecialAreaListIcon)                    \
    X(owner, CGSize, sizeOfSpecialAreaListButton, SizeOfSpecialAreaListButton)                \
    X(owner, std::shared_ptr<UIColor>, colorOfSpecialAreaTitle, ColorOfSpecialAreaTitle)      \
    X(owner, CGFloat, specialAreaHeadIconBetweenGap, SpecialAreaHeadIconBetweenGap)           \
    X(owner, CGFloat, heightOfSpecialAreaListHead, HeightOfSpecialAreaListHead)               \
    X(owner, CGFloat, heightOfSpecialAreaListSectionHead, HeightOfSpecialAreaListSectionHead) \
    X(owner, CGFloat, heightOfSlider, HeightOfSlider)                                         \
    X(owner, CGFloat, heightOfSpecialAreaNavigation, HeightOfSpecialAreaNavigation)           \
    X(owner, CGFloat, heightOfEntranceItem, HeightOfEntranceItem)                             \
    X(owner, CGFloat, heightOfSpecialAreaBanner, HeightOfSpecialAreaBanner)                   \
    X(owner, CGSize, specialAreaGameIconSize, SpecialAreaGameIconSize)                        \
    X(owner, CGFloat, specialAreaGameIconToTop, SpecialAreaGameIconToTop)                     \
    X(owner, CGFloat, specialAreaGameIconToLeading, SpecialAreaGameIconToLeading)             \
    X(owner, CGFloat, specialAreaGameIconBorderWidth, SpecialAreaGameIconBorderWidth)         \
    X(owner, CGSize, specialAreaGameListSize, SpecialAreaGameListSize)                        \
    X(owner, CGFloat, specialAreaEntranceToTop, SpecialAreaEntranceToTop)                     \
    X(owner, CGSize, specialAreaEntranceItemIconSize, SpecialAreaEntranceItemIconSize)

class ZUNSpecialAreaStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNSpecialAreaStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNSpecialAreaStyleSheet();

    struct SpecialAreaValues {
        ZUN_SPECIAL_AREA_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_SPECIAL_AREA_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, specialArea_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNSpecialAreaStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNSpecialAreaStyleSheet, ZUNStyleSheet, SpecialAreaValues, specialArea_)

private:
    std::shared_ptr<SpecialAreaValues> specialArea_;
};
