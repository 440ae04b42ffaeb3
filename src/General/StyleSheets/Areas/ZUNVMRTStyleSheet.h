#pragma once

#include "General/StyleSheets/ZUNAreaStyleSheet.h"

// The style sheet of VMRT tools: the build list cell and record, the card views of the publish and detail pages, the
// skill detail page and the talent chooser. It adds these values to the base sheet's and changes none of those; its
// shared sheet answers inherited values with the objects of the sheet that
// declares them. See ZUNStyleSheet.h for the scaling rule and ZUNAreaStyleSheet.h
// for how area sheets share their values.
#define ZUN_VMRT_STYLE_SHEET_VALUES(X, owner)                                                             \
    X(owner, CGFloat, cornerRadiusOfIconAndTextView, CornerRadiusOfIconAndTextView)                       \
    X(owner, CGFloat, borderWidthOfIconAndTextView, BorderWidthOfIconAndTextView)                         \
    X(owner, std::shared_ptr<UIColor>, colorOfIconAndTextView, ColorOfIconAndTextView)                    \
    X(owner, CGSize, sizeOfIconForIconAndTextView, SizeOfIconForIconAndTextView)                          \
    X(owner, CGFloat, titleLabelToTopInTitleAndContentView, TitleLabelToTopInTitleAndContentView)         \
    X(owner, std::shared_ptr<UIColor>, colorOfModifyButtonTitle, ColorOfModifyButtonTitle)                \
    X(owner, CGFloat, seperatorLineViewToTop, SeperatorLineViewToTop)                                     \
    X(owner, CGFloat, seperatorLineViewHeight, SeperatorLineViewHeight)                                   \
    X(owner, std::shared_ptr<UIColor>, colorOfSeperatorLineView, ColorOfSeperatorLineView)                \
    X(owner, std::shared_ptr<UIColor>, iconCountLabelBackgroundColor, IconCountLabelBackgroundColor)      \
    X(owner, CGFloat, heightOfPlayerHeader, HeightOfPlayerHeader)                                         \
    X(owner, CGFloat, heightOfAvatarView, HeightOfAvatarView)                                             \
    X(owner, CGFloat, heightOfOperationView, HeightOfOperationView)                                       \
    X(owner, std::shared_ptr<UIColor>, titleLabelColor, TitleLabelColor)                                  \
    X(owner, std::shared_ptr<UIFont>, descriptionLabelFont, DescriptionLabelFont)                         \
    X(owner, std::shared_ptr<UIFont>, detailTitleLabelFont, DetailTitleLabelFont)                         \
    X(owner, CGFloat, longpressMinimumPressDuration, LongpressMinimumPressDuration)                       \
    X(owner, CGFloat, resendAndCancelViewTrailing, ResendAndCancelViewTrailing)                           \
    X(owner, CGFloat, resendAndCancelViewWidth, ResendAndCancelViewWidth)                                 \
    X(owner, CGFloat, resendAndCancelViewHeight, ResendAndCancelViewHeight)                               \
    X(owner, CGFloat, resendAndCancelViewTop, ResendAndCancelViewTop)                                     \
    X(owner, CGFloat, contentViewToLeading, ContentViewToLeading)                                         \
    X(owner, CGSize, sizeOfSkillIcon, SizeOfSkillIcon)                                                    \
    X(owner, CGFloat, skillTitleLabelCornerRadius, SkillTitleLabelCornerRadius)                           \
    X(owner, std::shared_ptr<UIColor>, skillTitleLabelBackgroundColor, SkillTitleLabelBackgroundColor)    \
    X(owner, CGFloat, heightOfSkillsViewInList, HeightOfSkillsViewInList)                                 \
    X(owner, CGFloat, heightOfTalentChooseTopView, HeightOfTalentChooseTopView)                           \
    X(owner, CGFloat, heightOfTalentChosseBottomButton, HeightOfTalentChosseBottomButton)                 \
    X(owner, CGFloat, talentChooseLevelItemToleading, TalentChooseLevelItemToleading)                     \
    X(owner, CGFloat, talentChooselevelItemGap, TalentChooselevelItemGap)                                 \
    X(owner, CGFloat, talentChooseLevelItemTop, TalentChooseLevelItemTop)                                 \
    X(owner, CGFloat, borderOfTalentChooseItemTableView, BorderOfTalentChooseItemTableView)               \
    X(owner, CGSize, sizeOfAddButton, SizeOfAddButton)                                                    \
    X(owner, CGFloat, talentChooseItemtableViewToTop, TalentChooseItemtableViewToTop)                     \
    X(owner, CGFloat, heightOfTitleNameLabelInListCell, HeightOfTitleNameLabelInListCell)                 \
    X(owner, CGFloat, headerHeightAppend, HeaderHeightAppend)                                             \
    X(owner, CGFloat, heightOfUnexpendViewWithShowExpendButton, HeightOfUnexpendViewWithShowExpendButton) \
    X(owner, std::int64_t, defaultNumberOfUnexpendLine, DefaultNumberOfUnexpendLine)

class ZUNVMRTStyleSheet : public ZUNStyleSheet {
public:
    // The shared sheet of this class; defaultStyleSheet is the same object.
    ZUN_STYLE_SHEET_SHARED_SHEET(ZUNVMRTStyleSheet)

    // A sheet of its own, computed from the current screen; shares nothing.
    ZUNVMRTStyleSheet();

    struct VMRTValues {
        ZUN_VMRT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_FIELD, ~)
    };
    ZUN_VMRT_STYLE_SHEET_VALUES(ZUN_AREA_STYLE_SHEET_ACCESSORS, vmrt_)

protected:
    // For shared sheets: the shared values of every ancestor, values of its own.
    explicit ZUNVMRTStyleSheet(SharedValues shared);
    ZUN_AREA_STYLE_SHEET_SHARED_RECORD(ZUNVMRTStyleSheet, ZUNStyleSheet, VMRTValues, vmrt_)
    // For the shared sheets of subclasses: this class's shared values too.
    struct SharedVMRTValues {};
    ZUNVMRTStyleSheet(SharedValues shared, SharedVMRTValues);

private:
    std::shared_ptr<VMRTValues> vmrt_;
};
