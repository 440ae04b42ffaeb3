/*
 * Declares a sheet that stacks line-up values on the PRXE values of its parent. A single macro
 * list holds one row per value, with its type, field name and capitalised name, and is expanded
 * twice: into the fields of PRXEGCValues and into accessors that go through prxeGC_. The
 * constructors fill the struct, so the accessors can be used as soon as a sheet exists. The
 * line-up struct and the parent's PRXE struct are separate objects, and the constructor used
 * decides whether they are shared with other sheets.
 */
#pragma once

#include "General/StyleSheets/Areas/ZUNPRXEStyleSheet.h"
#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of PRXE line-ups: line-up records, cells and detail page, the formation view, the PRXE header views,
// the attribute view, the army configuration, and the VMRT build list record and detail page (fonts and some lengths
// unrounded). It derives from ZUNPRXEStyleSheet and adds these values to its parent's; its shared sheet answers
// inherited values with the objects of the sheet that declares them. See ZUNStyleSheet.h for the scaling rule and
// ZUNAreaStyleSheet.h for how area sheets share their values.
#define ZUN_PRXEGC_STYLE_SHEET_VALUES(X, owner)                                                            \
    X(owner, std::shared_ptr<UIColor>, outsideBorderColor, OutsideBorderColor)                             \
    X(owner, std::shared_ptr<UIColor>, insideBorderColor, InsideBorderColor)                               \
    X(owner, std::shared_ptr<UIColor>, heroBackgroundColor, HeroBackgroundColor)                           \
    X(owner, std::shared_ptr<UIColor>, titleLabelColor, TitleLabelColor)                                   \
    X(owner, std::shared_ptr<UIColor>, titleColor, TitleColor)                                             \
    X(owner, std::shared_ptr<UIColor>, highlightColorOfCell, HighlightColorOfCell)                         \
    X(owner, std::shared_ptr<UIColor>, heroFormViewHighlightBorderColor, HeroFormViewHighlightBorderColor) \
    X(owner, std::shared_ptr<UIFont>, descriptionLabelFont, DescriptionLabelFont)                          \
    X(owner, std::shared_ptr<UIFont>, listTitleLabelFont, ListTitleLabelFont)                              \
    X(owner, std::shared_ptr<UIFont>, detailTitleLabelFont, DetailTitleLabelFont)                          \
    X(owner, CGFloat, heroHeaderViewLabelHeightRatio, HeroHeaderViewLabelHeightRatio)                      \
    X(owner, CGFloat, heroHeaderViewBorderRadius, HeroHeaderViewBorderRadius)                              \
    X(owner, CGFloat, campLabelWidth, CampLabelWidth)                                                      \
    X(owner, CGFloat, bigLikeButtonWidthHeight, BigLikeButtonWidthHeight)                                  \
    X(owner, CGFloat, likeButtonBottomMargin, LikeButtonBottomMargin)                                      \
    X(owner, CGFloat, headerHeightAppend, HeaderHeightAppend)                                              \
    X(owner, CGFloat, systemPendingHeight, SystemPendingHeight)                                            \
    X(owner, CGFloat, userPendingHeight, UserPendingHeight)                                                \
    X(owner, CGFloat, descriptionLineSpacing, DescriptionLineSpacing)                                      \
    X(owner, CGFloat, cornerOfView, CornerOfView)                                                          \
    X(owner, CGFloat, lengthOfHorizontalSpacing0, LengthOfHorizontalSpacing0)                              \
    X(owner, CGFloat, closeButtonToTop, CloseButtonToTop)                                                  \
    X(owner, CGFloat, minWidthOfButton, MinWidthOfButton)                                                  \
    X(owner, CGFloat, borderOfSkillCell, BorderOfSkillCell)                                                \
    X(owner, CGFloat, heroFormViewHighlightBorderWidth, HeroFormViewHighlightBorderWidth)                  \
    X(owner, CGFloat, skillImageViewToTop, SkillImageViewToTop)                                            \
    X(owner, CGFloat, heroImageViewToCampLabel, HeroImageViewToCampLabel)                                  \
    X(owner, CGFloat, skillImageViewToHeroImageView, SkillImageViewToHeroImageView)                        \
    X(owner, CGFloat, skillImageViewBetween, SkillImageViewBetween)                                        \
    X(owner, CGFloat, keyLabelToTop, KeyLabelToTop)                                                        \
    X(owner, CGFloat, heightBetweenKeyLabels, HeightBetweenKeyLabels)                                      \
    X(owner, CGFloat, keyLabelWidth, KeyLabelWidth)                                                        \
    X(owner, CGFloat, animateToBlurryHeaderImage, AnimateToBlurryHeaderImage)                              \
    X(owner, std::int64_t, MaxRow, MaxRow)                                                                 \
    X(owner, std::int64_t, MaxColum, MaxColum)                                                             \
    X(owner, CGFloat, longpressMinimumPressDuration, LongpressMinimumPressDuration)                        \
    X(owner, CGFloat, resendAndCancelViewTrailing, ResendAndCancelViewTrailing)                            \
    X(owner, CGFloat, resendAndCancelViewWidth, ResendAndCancelViewWidth)                                  \
    X(owner, CGFloat, resendAndCancelViewHeight, ResendAndCancelViewHeight)                                \
    X(owner, CGFloat, resendAndCancelViewTop, ResendAndCancelViewTop)                                      \
    X(owner, CGSize, bottomButtonSize, BottomButtonSize)                                                   \
    X(owner, CGSize, armConfigCellSize, ArmConfigCellSize)                                                 \
    X(owner, CGSize, armConfigSingleLabelSize, ArmConfigSingleLabelSize)                                   \
    X(owner, CGFloat, widthOfArmConfigHeroView, WidthOfArmConfigHeroView)                                  \
    X(owner, UIEdgeInsets, defaultButtonImageEdge, DefaultButtonImageEdge)                                 \
    X(owner, CGFloat, skillIconImageToTop, SkillIconImageToTop)                                            \
    X(owner, CGFloat, skillIconImageLeading, SkillIconImageLeading)                                        \
    X(owner, CGFloat, skillIconImageTrailing, SkillIconImageTrailing)                                      \
    X(owner, CGFloat, nameLabelToTop, NameLabelToTop)                                                      \
    X(owner, CGFloat, defaultXCenterOffset, DefaultXCenterOffset)                                          \
    X(owner, CGFloat, defaultYCenterOffset, DefaultYCenterOffset)                                          \
    X(owner, CGFloat, defaultButtonWidth, DefaultButtonWidth)                                              \
    X(owner, CGFloat, heightOfPlayerHeader, HeightOfPlayerHeader)                                          \
    X(owner, CGFloat, heightOfAvatarView, HeightOfAvatarView)                                              \
    X(owner, CGFloat, heightOfOperationView, HeightOfOperationView)                                        \
    X(owner, CGFloat, yOffsetOfTopLineView, YOffsetOfTopLineView)                                          \
    X(owner, CGFloat, yOffsetOfTimeLabel, YOffsetOfTimeLabel)

// A sheet of this class can stand wherever a ZUNPRXEStyleSheet is expected, and the parent's
// accessors keep working because the parent part holds its values in its own prxe_. That member is
// private, so code here reaches values such as generalCellSize only through the inherited
// accessors. The two lists have no name in common; a row here that reused a parent name would take
// the place of the parent's accessor for callers that hold this type.
class ZUNPRXEGCStyleSheet : public ZUNPRXEStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNPRXEGCStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNPRXEGCStyleSheet();

    // Plain data with no link back to the sheet that made it, so several sheets can hold one
    // instance. Colours and fonts are shared_ptr fields, so copying the struct copies the pointers
    // and not the objects behind them. It has to be public because the function that fills it is
    // not a member of the class.
    struct PRXEGCValues {
        // The ~ only fills the owner slot, since a field declaration has no object to go through.
        // Values are assigned by name, so moving a row changes the layout but not the values,
        // while renaming or deleting one breaks the build at its assignment.
        ZUN_PRXEGC_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    // The same list with prxeGC_ as owner, so fields and accessors cannot drift apart. MaxRow and
    // MaxColum pass one spelling for both names because their field names already start with a
    // capital; they are also the only integer rows.
    ZUN_PRXEGC_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, prxeGC_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNPRXEGCStyleSheet(SharedValues shared);
    // The second argument names the direct base class, here ZUNPRXEStyleSheet and not
    // ZUNStyleSheet, so a change of base class needs a change here as well.
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNPRXEGCStyleSheet, ZUNPRXEStyleSheet, PRXEGCValues, prxeGC_)

private:
    // Both constructors set this after the parent part is built. A shared sheet's struct is also
    // passed to the class's shared record, and a field changed in it through one holder is seen by
    // the others.
    std::shared_ptr<PRXEGCValues> prxeGC_;
};
